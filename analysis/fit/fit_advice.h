// What the residuals of the chosen fit and the plausibility of its numbers
// say, as warnings; where the residuals show a shape, the fits they may point
// to are made first, and the one clearly best by BIC named with its gain.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"
#include "analysis/fit/start_peaks.h"

namespace tscsim::fit {

// Adds the warnings of the residuals and of plausibility to result, the
// assembled fit of best (base: the problem before levels were fitted).
void AddResidualAdvice(TFitResult& result, const TProblem& base, const TTrial& best,
                       const std::vector<TFitData>& curves, const TFitSettings& settings,
                       const std::vector<TStartPeak>& peaks);

}  // namespace tscsim::fit
