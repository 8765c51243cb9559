// The runs that the benchmarks time, and what is known about each before it
// is timed: its parameters and the arguments of its exponentials.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/run_parameters.h"

namespace tscsim::bench {

struct TBenchRun {
  std::string name;
  TInputTexts texts;
};

// The end temperature of the shortened restarting run at step 0.0001.
inline constexpr const char* RestartingEstimateEnd = "220";

// The default run and the default run with integration steps 0.001 and 0.0001.
const std::vector<TBenchRun>& BenchRuns();

TRunParameters ParametersOf(const TInputTexts& texts);

// The arguments that a carried run hands to exp, in order (computed once).
const std::vector<double>& RunExpArguments(const std::string& runName);

// How many exponentials a run evaluates, carried or restarting: only the grid
// is walked, no exponential is computed.
double CountExpEvaluations(const TRunParameters& params, bool restarting);

}  // namespace tscsim::bench
