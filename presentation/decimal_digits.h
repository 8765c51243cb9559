// The decimal digits of a double, and their rounding, shared by the listing's
// number format and the chart's axis labels.
#pragma once

#include <cstddef>
#include <string>

namespace tscsim {

// A magnitude as d1.d2d3... x 10^Exponent.
struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

// The first `count` significant digits of magnitude >= 0, correctly rounded
// (ties to even); count 767 gives every digit of a double exactly:
//   (1234.5, 3) -> {"123", 3}      (0.05, 2) -> {"50", -2}
TDecimalDigits SignificantDigits(double magnitude, int count);

// Rounds the digits to `count` digits, half away from zero on the digits
// given, and drops trailing zeros:
//   ({"123456", 0}, 4) -> {"1235", 0}   ({"99996", 2}, 4) -> {"1", 3}
void RoundDigitsHalfUp(TDecimalDigits& digits, std::size_t count);

// Adds one unit in the last place of a string of decimal digits; true when
// the carry runs out of the front ("999" becomes "000").
bool IncrementDigits(std::string& digits);

// "NAN", "INF" or "-INF".
std::string NonFiniteText(double value);

}  // namespace tscsim
