// Writing a real number as the listing and the peak fields show it: a general
// form with 15 significant digits, fixed notation from 0.0001 up to below
// 10^15, scientific otherwise.
#pragma once

#include <string>

namespace tscsim {

// With '.' as decimalSeparator:
//   0, -0              -> "0"          0.05            -> "0.05"
//   1e13               -> "10000000000000"
//   1e15               -> "1E15"       1234567890123456 -> "1.23456789012346E15"
//   0.0001             -> "0.0001"     0.00001          -> "1E-5"
//   1.5e-12            -> "1.5E-12"    -2.5e-11         -> "-2.5E-11"
//   9.999999999999999e-5 -> "0.0001"   (rounding brings it into fixed notation)
//   0.2848101265822785 (45/158) -> "0.284810126582279"
//                         (rounded to 18 digits first, then to 15; a single
//                          rounding to 15 digits would end in 8)
//   +inf -> "INF"   -inf -> "-INF"   NaN -> "NAN"
std::string FormatReal(double value, char decimalSeparator);

}  // namespace tscsim
