// Whole runs: the carried sum against the restarting loop and against the
// floor, the same exponentials evaluated alone; and the default run with its
// listing texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_runs.h"
#include "core/curve.h"
#include "core/exp.h"
#include "core/extended_precision.h"
#include "core/run_calculation.h"
#include "presentation/listing.h"

namespace tscsim::bench {
namespace {

const TMathErrorReport NoReport = [](const std::string&) {};

void TimeCurve(benchmark::State& state, const TInputTexts& texts, bool restarting) {
  const TRunParameters params = ParametersOf(texts);
  double sink = 0;
  const TPointHandler onPoint = [&](const TCurvePoint& point, const TCurvePeak& peak) {
    sink += point.Current + peak.PeakCurrent;
  };
  for (auto _ : state) {
    if (restarting)
      ComputeCurveRestarting(params, onPoint, NoReport);
    else
      ComputeCurve(params, onPoint, NoReport);
  }
  benchmark::DoNotOptimize(sink);
}

// The exponentials of the carried run alone, through the same exp.
void TimeFloor(benchmark::State& state, const std::string& runName) {
  const std::vector<double>& xs = RunExpArguments(runName);
  TFloatEnvironmentGuard environment;
  for (auto _ : state) {
    for (double x : xs) benchmark::DoNotOptimize(exp(x, NoReport));
  }
  state.counters["calls"] = static_cast<double>(xs.size());
}

// A view that keeps the listing lines, as the listing box does, and drops
// the rest.
class TListingView final : public TRunView {
 public:
  void ClearListing() override { lines_.clear(); }
  void AddListingLine(const std::string& line) override { lines_.push_back(line); }
  void ClearCurve() override {}
  void AddCurvePoint(const TCurvePoint&) override {}
  void ShowPeak(const TCurvePeak&) override {}
  void ResetProgress() override {}
  void FillProgress() override {}
  void ShowError(const std::string&) override {}
  std::size_t LineCount() const { return lines_.size(); }

 private:
  std::vector<std::string> lines_;
};

void TimeRunWithListing(benchmark::State& state, const TInputTexts& texts) {
  const TListingTexts listing('.');
  const TRunEnvironment environment{'.', listing, NoReport};
  TListingView view;
  for (auto _ : state) RunCalculation(view, texts, environment);
  state.counters["lines"] = static_cast<double>(view.LineCount());
}

[[maybe_unused]] const bool registered = [] {
  for (const TBenchRun& run : BenchRuns()) {
    const std::string prefix = "run/" + run.name + "/";
    benchmark::RegisterBenchmark((prefix + "carried").c_str(), TimeCurve, run.texts, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "floor").c_str(), TimeFloor, run.name)
        ->Unit(benchmark::kMillisecond);
    if (run.name == "step 0.05") {
      benchmark::RegisterBenchmark((prefix + "listing").c_str(), TimeRunWithListing, run.texts)
          ->Unit(benchmark::kMillisecond);
    }
    if (run.name == "step 0.0001") {
      // Restarting over the whole range would take minutes: time it up to
      // 220 K and scale by the number of exponentials.
      TInputTexts shorter = run.texts;
      shorter[4] = RestartingEstimateEnd;
      benchmark::RegisterBenchmark((prefix + "restarting to 220 K").c_str(), TimeCurve, shorter,
                                   true)
          ->Unit(benchmark::kMillisecond);
    } else {
      benchmark::RegisterBenchmark((prefix + "restarting").c_str(), TimeCurve, run.texts, true)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace tscsim::bench
