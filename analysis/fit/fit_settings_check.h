// The settings and data of a fit checked before it starts, and the kinetics
// each level is fitted with.
#pragma once

#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim::fit {

// One choice for every level, or one per level.
std::vector<TKineticsChoice> KineticsChoices(const TFitSettings& settings);

// Throws EFitError for settings out of range, too few points, data beyond
// the heating or without a current above zero.
void CheckSettings(const std::vector<TFitData>& curves, const TFitSettings& settings);

}  // namespace tscsim::fit
