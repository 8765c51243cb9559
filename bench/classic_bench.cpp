// The classic analyses of a long curve, as an instrument logging at 10 Hz
// records one: a first-order peak in 20,000 points from 200 to 400 K with
// noise at signal-to-noise 30; and the smoothing they all start from, alone,
// on 20,000 and 200,000 points.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "analysis/bucci_fieschi.h"
#include "analysis/curve_smoothing.h"
#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "analysis/released_charge.h"
#include "tests/analysis/synthetic_curves.h"

namespace tscsim::bench {
namespace {

constexpr double Rate = 1.0 / 30;  // K/s

// A grid of n points has n - 1 gaps, so 20,000 points lie 200 / 19,999, or about 0.010001 K,
// apart.
std::vector<TCurvePoint> LongCurve(std::size_t n) {
  const TSyntheticLevel level{0.8, 1e8, Rate, 1e-8};
  std::vector<TCurvePoint> points = FirstOrderCurve(level, 200, 400, 200.0 / (n - 1));
  // The number of points that come out of the stepping may depend on rounding at the end
  // temperature; this fixes it at n.
  points.resize(n);
  double top = 0;
  for (const TCurvePoint& p : points) top = std::max(top, p.Current);
  // A fixed seed gives the same noise at every start, so timings of different runs of the program
  // are of the same curve. The noise is scaled by the peak found before any was added.
  std::mt19937_64 rng(1);
  std::normal_distribution<double> noise(0, top / 30);
  for (TCurvePoint& p : points) p.Current += noise(rng);
  return points;
}

// Both curves are built at the first call, whichever is asked for, and then shared by reference.
// Any n other than 20,000 gets the long one.
const std::vector<TCurvePoint>& Curve(std::size_t n) {
  static const std::vector<TCurvePoint> short_ = LongCurve(20000), long_ = LongCurve(200000);
  return n == 20000 ? short_ : long_;
}

void InitialRiseOf(benchmark::State& state) {
  // DoNotOptimize keeps the compiler from dropping an analysis whose result is not read.
  for (auto _ : state) benchmark::DoNotOptimize(InitialRise(Curve(20000)));
}

void BucciOf(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        BucciFieschi(Curve(20000), {.HeatingRate = Rate, .Low = {}, .High = {}}));
}

void PeakShapeOf(benchmark::State& state) {
  for (auto _ : state) {
    // The analysis is given the same heating rate that the curve was made with.
    benchmark::DoNotOptimize(FindPeakShapes(Curve(20000), SIConstants.BoltzmannEv(), Rate, {}));
  }
}

void ChargeOf(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ReleasedCharge(Curve(20000), {.HeatingRate = Rate, .Area = {}, .PolarisingField = {}}));
}

// The weights once, then applied to the same curve, at the analyses' window.
void Smoothing(benchmark::State& state) {
  const std::vector<TCurvePoint>& points = Curve(static_cast<std::size_t>(state.range(0)));
  // Found before the loop, so that the choice of the window is not part of the time.
  const std::size_t halfWindow = SmoothingHalfWindow(points);
  for (auto _ : state) benchmark::DoNotOptimize(SmoothCurve(points, halfWindow));
  state.counters["half_window"] = static_cast<double>(halfWindow);
}

void ApplySmoothing(benchmark::State& state) {
  const std::vector<TCurvePoint>& points = Curve(static_cast<std::size_t>(state.range(0)));
  // Built outside the loop: only Apply is timed here, whereas Smoothing times the whole of
  // SmoothCurve.
  const TSmoother smoother(points, SmoothingHalfWindow(points));
  for (auto _ : state) benchmark::DoNotOptimize(smoother.Apply(points));
}

// These four take no Arg, so the number of points is written into the name by hand.
BENCHMARK(InitialRiseOf)->Name("classic/initial-rise/20000")->Unit(benchmark::kMillisecond);
BENCHMARK(BucciOf)->Name("classic/bucci/20000")->Unit(benchmark::kMillisecond);
BENCHMARK(PeakShapeOf)->Name("classic/peak-shape/20000")->Unit(benchmark::kMillisecond);
BENCHMARK(ChargeOf)->Name("classic/charge/20000")->Unit(benchmark::kMillisecond);
// The library appends each Arg to the name, giving the "classic/smoothing/20000" and
// "classic/smoothing/200000" that bench_main.cpp looks up.
BENCHMARK(Smoothing)
    ->Name("classic/smoothing")
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ApplySmoothing)
    ->Name("classic/smoothing applied")
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tscsim::bench
