// Where a fitted level's own current peaks on a curve, and how high.
#pragma once

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// The highest of a coarse grid over twice the data's span, then of a fine
// grid (a hundredth of the coarse step) between the coarse neighbours of that
// point, refined by the parabola through the three highest points. A level's
// current has one maximum, so the fine grid holds it.
void LevelPeak(const TLevelValues& values, const TCurveData& curve, double* temperature,
               double* current, const TLevelKinetics& kinetics);

}  // namespace tscsim::fit
