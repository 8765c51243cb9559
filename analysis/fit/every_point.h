// A trial fitted on the means of a long curve's points taken to every point
// measured: its model weighed there, or solved on to the minimum there.
#pragma once

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// The trial's count and background on measured's points, from the trial's
// parameters, each point weighted as its mean was where the noise follows
// the signal: with solve, solved to the end (weighted again from its model,
// as a trial is); without, the cost and BIC there of the trial's parameters. No solution where the
// solver cannot start. Throws EFitCancelled.
TTrial OnEveryPoint(const TProblem& measured, const TTrial& onMeans, EWeights weights,
                    bool absolute, bool solve);

}  // namespace tscsim::fit
