// The model's curves: 1,000 points from 200 K to 450 K of one level of each
// kinetics heated at 2 K/min (OTOR below, above and at R = 1), of the Gaussian and the
// exponential distribution, and of a first-order level and the Gaussian distribution under a
// heating record of 1,000 rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/simulation.h"

namespace tscsim::bench {
namespace {

std::vector<double> CurveTemperatures() {
  std::vector<double> temperatures;
  for (int i = 0; i < 1000; ++i) temperatures.push_back(200 + 0.25 * i);
  return temperatures;
}

void TimeModelCurve(benchmark::State& state, const TTrapLevel& level, const THeating& heating) {
  // Built before the loop, so that only LevelCurrents is timed; DoNotOptimize keeps the compiler
  // from dropping the unused result.
  const std::vector<double> temperatures = CurveTemperatures();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LevelCurrents(level, heating, temperatures));
  }
  state.counters["points"] = static_cast<double>(temperatures.size());
}

// The same heating as Linear, given as rows: 0.25 K every 7.5 s is 1/30 K/s. The loop includes i =
// 1000, so the rows end at 7500 s and 450 K, past the last curve temperature of 449.75 K.
THeating LinearRecord() {
  std::vector<double> times, temperatures;
  for (int i = 0; i <= 1000; ++i) {
    times.push_back(i * 7.5);
    temperatures.push_back(200 + 0.25 * i);
  }
  return RecordedHeating(times, temperatures);
}

// The rate is in K/s: 2 K/min / 60 = 1/30.
const THeating Linear = LinearHeating(200, 1.0 / 30);

BENCHMARK_CAPTURE(TimeModelCurve, first, TTrapLevel{TKinetics::First, 0.8, 1e8, 1e13}, Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, second, TTrapLevel{TKinetics::Second, 0.8, 1e8, 1e13}, Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, general, TTrapLevel{TKinetics::General, 0.8, 1e8, 1e13, 1.5},
                  Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, mixed, TTrapLevel{TKinetics::Mixed, 0.8, 1e8, 1e13, 1, 0.5},
                  Linear)
    ->Unit(benchmark::kMillisecond);
// The values are positional: 1 and 0 only fill the places that the general and mixed cases set, so
// that 0.05 lands in the seventh.
BENCHMARK_CAPTURE(TimeModelCurve, gaussian,
                  TTrapLevel{TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, 0.05}, Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, exponential,
                  TTrapLevel{TKinetics::Exponential, 0.8, 1e8, 1e13, 1, 0, 0.05}, Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, otor_r0_5_f0_5,
                  TTrapLevel{TKinetics::Otor, 0.8, 1e8, 1e13, 1, 0, 0, 0.5, 0.5}, Linear)
    ->Unit(benchmark::kMillisecond);
// The ninth value, given as 0.5 in the case above, is left to its default here.
BENCHMARK_CAPTURE(TimeModelCurve, otor_r10,
                  TTrapLevel{TKinetics::Otor, 0.8, 1e8, 1e13, 1, 0, 0, 10}, Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, otor_r1, TTrapLevel{TKinetics::Otor, 0.8, 1e8, 1e13, 1, 0, 0, 1},
                  Linear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, first_hyperbolic, TTrapLevel{TKinetics::First, 0.8, 1e8, 1e13},
                  HyperbolicHeating(200, 1.0 / 30))
    ->Unit(benchmark::kMillisecond);
// The macro puts its arguments inside a function that calls TimeModelCurve, so the record is built
// on each such call, but ahead of the timed loop.
BENCHMARK_CAPTURE(TimeModelCurve, first_record, TTrapLevel{TKinetics::First, 0.8, 1e8, 1e13},
                  LinearRecord())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeModelCurve, gaussian_record,
                  TTrapLevel{TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, 0.05}, LinearRecord())
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tscsim::bench
