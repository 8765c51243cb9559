// The best of several starts of a fit, solved two at a time, and when one
// solution needs no other start.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// A solution that needs no second start: converged, off the bounds, and its
// residuals alternate like noise (z above -2). Another minimum could then
// only fit the noise better; a misplaced or missing level leaves long runs.
bool Clear(const TSolution& solution);

// The best of several starts. Of one level, a clear first solution is taken
// alone; else the second start follows, and then the others two at a time,
// until all so far agree on the cost and the best stays off the bounds: they
// agree when their chi2 differ by less than 0.01 in units of the residual
// variance, where the parameters differ by a tenth of their errors at most.
// Of more levels, the starts go two at a time until two reach the best.
// Levels that overlap have minima apart that agreeing starts may all miss:
// with everyStart, of two levels or more every start is solved, two at a
// time. The threads change the time, never the result.
TSolution SolveFromStarts(const TProblem& problem, const std::vector<std::vector<double>>& starts,
                          bool everyStart = false);

}  // namespace tscsim::fit
