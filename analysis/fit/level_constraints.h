// The settings' starting values, bounds and fixed parameters of a fit's
// levels: checked before the fit, then laid over the fit's own bounds and
// starts in the solver's parameters (ln of the density, ln R).
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// Throws EFitError for constraints that no data can meet: not one per level,
// a minimum not below its maximum, a value outside them, a fixed parameter
// without a value, a shape parameter the level's kinetics does not fit.
void CheckLevelConstraints(const TFitSettings& settings,
                           const std::vector<TKineticsChoice>& choices);

// The constrained parameters' bounds replaced by the constraints' (a fixed
// one held at its value). Throws EFitError where they reach beyond the fit's
// own bounds, which the problem holds.
void ConstrainBounds(TProblem& problem);

// A start's constrained values set to the constraints' values; extrasOnly:
// only the shape parameters.
void ConstrainStart(const TProblem& problem, std::vector<double>& p, bool extrasOnly = false);

}  // namespace tscsim::fit
