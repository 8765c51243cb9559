// One start of the fit solved by GSL's trust-region least squares
// (multifit_nlinear) on the problem's residuals and analytic Jacobian.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// The solution from the parameters start (bounded values); an empty Z where
// the solver cannot start, the cost is not finite, or the fit was cancelled.
TSolution Solve(const TProblem& problem, const std::vector<double>& start);

}  // namespace tscsim::fit
