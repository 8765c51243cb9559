// The command line's words for the fit's warnings and extra parameters, and
// a warning added to a result as kind and text.
#pragma once

#include <string>

#include "analysis/curve_fit.h"

namespace tscsim::fit {

// "order b", "mixing alpha", "width sigma".
std::string ExtraName(EExtraParameter which);

// Adds a warning to the result, as a kind and as the command line's text.
void Warn(TFitResult& result, const TFitWarning& warning);

}  // namespace tscsim::fit
