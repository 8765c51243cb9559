// The params= keyword of tscsim.fit, in the manner of lmfit's Parameters:
// per level, starting values, bounds and fixed parameters, read into the
// fit's level constraints.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim::python {

// None, or one entry per level (None or a mapping of parameter names to a
// number, the start, or a mapping or object with value, min, max, vary):
//   [{"energy": {"value": 0.9, "min": 0.8, "max": 1.0}},
//    {"energy": {"value": 1.1, "vary": False}, "density": 2e13}]
// Throws EOptionError naming the entry: params[1]["energy"]["min"] ...
std::vector<TLevelConstraints> ReadLevelParameters(const pybind11::handle& params);

// Throws EOptionError, "params: level 1: ...", for constraints of the
// settings that no data can meet (a minimum above its maximum and the like).
void CheckLevelParameters(const TFitSettings& settings);

}  // namespace tscsim::python
