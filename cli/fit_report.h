// The text of a fit's result: each parameter with its error, then the figure
// of merit.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {

// value and error as text: the error to two significant digits, the value to
// the same decimal place (at least two significant digits, at most 15), in the
// listing's number style ("1.23E-12") with the given decimal separator.
struct TValueText {
  std::string Value, Error;
};
TValueText FormatWithError(double value, double error, char decimalSeparator);

// "energy = V ± E eV", "frequency = V ± E Hz", "density = V ± E cm-2" per
// level (with several levels each line begins with the level's number), then
// "FOM = V %".
std::vector<std::string> FormatFitReport(const TFitResult& fit, char decimalSeparator);

}  // namespace tscsim
