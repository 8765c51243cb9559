// A measured TSC curve as a text file: two columns, temperature in K and
// current in A, one point per line.
#pragma once

#include <string>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"

namespace tscsim {

// A data file that cannot be read as a curve; the message names the line and
// what is wrong with it.
class EDataError : public Exception {
 public:
  using Exception::Exception;
};

// Reads the text of a data file. Columns are separated by blanks, tabs,
// semicolons or commas (not commas when the decimal separator is a comma);
// "#" starts a comment up to the end of the line; blank lines are skipped; the
// first line with text may be a header of names. Numbers are read with the
// decimal separator as the run's fields are. Temperatures must be above zero
// and rise from line to line, currents must be finite. Throws EDataError.
std::vector<TCurvePoint> ReadMeasuredCurve(const std::string& text, char decimalSeparator);

}  // namespace tscsim
