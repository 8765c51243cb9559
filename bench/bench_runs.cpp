/*
 * Supplies the benchmarks with their runs and with the exponentials each run needs. The run's name
 * ties it together: it selects the texts, which become parameters, from which the arguments are
 * collected. Runs and arguments are built on first use and then kept, so callers may hold the
 * references.
 */
#include "bench/bench_runs.h"

#include <map>

#include "core/checked_arithmetic.h"
#include "core/extended_precision.h"
#include "tests/core/run_exp_arguments.h"

namespace tscsim::bench {

const std::vector<TBenchRun>& BenchRuns() {
  static const std::vector<TBenchRun> runs = [] {
    std::vector<TBenchRun> r;
    for (const char* step : {"0.05", "0.001", "0.0001"}) {
      TInputTexts texts = DefaultInputTexts;
      texts[7] = step;
      r.push_back({std::string("step ") + step, texts});
    }
    return r;
  }();
  return runs;
}

TRunParameters ParametersOf(const TInputTexts& texts) {
  return ReadParameters(texts, '.');
}

// runName must be one of the names in BenchRuns.
const std::vector<double>& RunExpArguments(const std::string& runName) {
  static std::map<std::string, std::vector<double>> cache;
  auto found = cache.find(runName);
  if (found == cache.end()) {
    for (const TBenchRun& run : BenchRuns()) {
      if (run.name == runName) {
        found =
            cache.emplace(runName, CollectRunExpArguments(ParametersOf(run.texts)).Arguments).first;
      }
    }
  }
  return found->second;
}

// From 100 to 101 at interval 1 and step 0.5, the points take 1 and 2 new grid terms, plus 3 each:
// 9 carried, but 4 + 6 = 10 restarting.
double CountExpEvaluations(const TRunParameters& p, bool restarting) {
  using namespace checked;
  TFloatEnvironmentGuard environment;
  double evaluations = 0;
  double grid = p.StartTemperature;
  double gridTerms = 0;
  for (double t = p.StartTemperature; t <= p.EndTemperature;
       t = ToDouble(Add(p.TemperatureInterval, t))) {
    const double termsBefore = gridTerms;
    while (grid <= t) {
      grid = ToDouble(Add(p.IntegrationStep, grid));
      ++gridTerms;
    }
    evaluations += (restarting ? gridTerms : gridTerms - termsBefore) + 3;
  }
  return evaluations;
}

}  // namespace tscsim::bench
