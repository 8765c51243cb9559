// Curves as CSV text: a header of the parameters and units in "#" lines, a
// line of column names, then one line per point. Fields are separated by
// commas, by semicolons when the decimal separator is a comma; numbers are
// written as the listing writes them. Files of this form are read back by
// tscsim-cli fit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "core/curve.h"
#include "core/run_parameters.h"

namespace tscsim {

// A run's curve; integralName says how the integral was taken.
std::string FormatRunCsv(const TRunParameters& params, const std::string& integralName,
                         const std::vector<TCurvePoint>& points, char decimalSeparator);

// One curve of a fit: the data, the fitted current, the residual (data -
// fit), each level's current and the background.
std::string FormatFitCsv(const TFitResult& fit, std::size_t curveIndex,
                         const std::vector<TCurvePoint>& data, char decimalSeparator);

}  // namespace tscsim
