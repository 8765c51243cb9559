// A fitted value and its standard error written as a reader expects them:
// the error to two significant digits and the value to the same decimal
// place, so that no digit is shown that the data do not hold. Files keep
// every digit; this is for what people read (the window, the copied table).
#pragma once

#include <string>

namespace tscsim {

struct TValueWithError {
  std::string Value, Error;
};

// 0.930490123, 9.65392e-06 -> {"0.9304901", "0.0000097"};
// 97390612.3, 1.2e6        -> {"9.74e+07", "1.2e+06"};
// 0.8, 2.3                 -> {"0.8", "2.3"}  (an error beyond the value).
// Fixed notation for values from 1e-4 to below 1e6, scientific otherwise.
// Where the error says nothing (0, negative, not finite) the value keeps six
// significant digits and the error is empty.
TValueWithError RoundedToError(double value, double error);

// "0.9304901 ± 0.0000097", or the value alone where the error says nothing.
std::string ValueAndError(double value, double error);

}  // namespace tscsim
