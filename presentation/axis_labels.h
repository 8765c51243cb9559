// The texts of the chart's axis labels: the left axis in the form "0.####E+00",
// the bottom axis in the form "#,##0.###". Both round on the exact decimal
// value of the double, so a tick such as 2.0000000000000002e-11 reads "2E-11".
#pragma once

#include <string>
#include <string_view>

namespace tscsim {

// Five significant digits, a sixth digit of 5 or more rounding up (away from
// zero), trailing zeros dropped, exponent with a sign and at least two digits.
// With '.' as decimalSeparator:
//   1.5e-12 -> "1.5E-12"        2e-11 -> "2E-11"       1.234567e-10 -> "1.2346E-10"
//   9.999996e-12 -> "1E-11"     350000 -> "3.5E+05"    0 -> "0E+00"
//   -2.5e-11 -> "-2.5E-11"      +inf -> "INF"  -inf -> "-INF"  NaN -> "NAN"
std::string FormatLeftAxisLabel(double value, char decimalSeparator);

// Rounded to three decimals (half away from zero), the integer part grouped by
// three with thousandsSeparator (UTF-8, may be several bytes), decimals only
// when they are not all zero, without trailing zeros. A value that rounds to
// zero is "0", without a sign. With "," and '.':
//   250 -> "250"   1234.5 -> "1,234.5"   12.3456 -> "12.346"   0.0004 -> "0"
std::string FormatBottomAxisLabel(double value, char decimalSeparator,
                                  std::string_view thousandsSeparator);

}  // namespace tscsim
