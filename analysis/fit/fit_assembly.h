// The result of a fit from the trial chosen: each level's values and errors
// in the run's units, the parameters' correlation in the order reported, the
// background in physical units, the model on every data point, and the
// warnings its values raise.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

TFitResult Assemble(const TTrial& trial, const std::vector<TFitData>& curves,
                    const TFitSettings& settings);

}  // namespace tscsim::fit
