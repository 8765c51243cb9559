// A warning added to a result.
#pragma once

#include "analysis/curve_fit.h"

namespace tscsim::fit {

// Adds a warning to the result, as a kind with its values.
void Warn(TFitResult& result, const TFitWarning& warning);

}  // namespace tscsim::fit
