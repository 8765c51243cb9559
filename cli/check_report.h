// The text of a curve's self-check: one line "NAME: VALUE UNIT" per value.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_check.h"

namespace tscsim {

// Lines in UTF-8 without line breaks; numbers as the listing writes them with
// the given decimal separator, "n/a" where the curve cannot give a value.
std::vector<std::string> FormatCheckReport(const TCurveCheck& check, char decimalSeparator);

}  // namespace tscsim
