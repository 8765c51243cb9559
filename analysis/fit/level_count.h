// The number of levels and the background of a fit: a count asked for
// alone, made sure of where doubt remains, or every count the data can hold
// compared by BIC among fits whose levels are all determined; with a table
// of what was tried.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"
#include "analysis/fit/start_peaks.h"

namespace tscsim::fit {

struct TModelChoice {
  TTrial Best;  // no solution where no start converged
  std::vector<TModelTried> Tried;
};

// Over each background the settings name (every kind for Auto), the count
// asked for or, for Levels 0, the count chosen by BIC: on a long curve, the
// count and background chosen on means of its points, then solved on every
// point. Throws EFitCancelled.
TModelChoice ChooseModel(const TProblem& base, const TFitSettings& settings,
                         const std::vector<TStartPeak>& peaks);

}  // namespace tscsim::fit
