// The names of the fit's extra parameters in its parameter names, and a
// warning added to a result.
#pragma once

#include <string>

#include "analysis/curve_fit.h"

namespace tscsim::fit {

// "order b", "mixing alpha", "width sigma".
std::string ExtraName(EExtraParameter which);

// Adds a warning to the result, as a kind with its values.
void Warn(TFitResult& result, const TFitWarning& warning);

}  // namespace tscsim::fit
