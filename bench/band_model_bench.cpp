// A band model of two traps and one centre through irradiation (20 s), a
// pause (30 s) and a linear heating from 250 K to 450 K at 2 K/s, 221 output
// points, at the solver's tolerances (relative 1e-10); bench/band_model_scipy.py
// solves the same system with scipy's Radau for scripts/bench to set beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/band_run.h"

namespace tscsim::bench {
namespace {

TBandModel TwoTrapsOneCentre() {
  TBandModel model;
  model.Traps.push_back({0.9, 1e11, 1e10, 0, 1e-8});
  model.Traps.push_back({1.1, 1e12, 2e10, 0, 3e-9});
  model.Centres.push_back({1e11, 0, 1e-7});
  model.Conduction = {10, 1e4, 2};
  TBandStep irradiate;
  irradiate.Kind = TBandStepKind::Irradiate;
  irradiate.Temperature = 250;
  irradiate.Time = 20;
  irradiate.PairRate = 1e8;
  TBandStep pause;
  pause.Kind = TBandStepKind::Pause;
  pause.Temperature = 250;
  pause.Time = 30;
  TBandStep heat;
  heat.Kind = TBandStepKind::Heat;
  heat.Heating = LinearHeating(250, 2);
  heat.EndTemperature = 450;
  heat.Points = 200;
  model.Steps = {irradiate, pause, heat};
  return model;
}

void band_model(benchmark::State& state) {
  const TBandModel model = TwoTrapsOneCentre();
  std::size_t points = 0;
  for (auto _ : state) {
    const std::vector<TBandPoint> run = RunBandModel(model);
    points = run.size();
    benchmark::DoNotOptimize(run.data());
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(band_model)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tscsim::bench
