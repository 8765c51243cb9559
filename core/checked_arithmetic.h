// Extended-precision arithmetic that raises the floating-point faults of the
// calculation at the operation that causes them: division by zero, invalid
// operations (0/0, 0 x inf, inf - inf) and overflow, of an extended result or
// of a value rounded to double. Underflow and inexact results stay silent.
// The calculation never carries a NaN (the operation that would make one
// raises), so a NaN result always means an invalid operation here.
#pragma once

#include <cmath>

#include "core/errors.h"

namespace tscsim::checked {

inline long double Check(long double result, long double a, long double b) {
  if (std::isnan(result)) throw EInvalidOp();
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
  return result;
}

inline long double Add(long double a, long double b) {
  return Check(a + b, a, b);
}
inline long double Sub(long double a, long double b) {
  return Check(a - b, a, b);
}
inline long double Mul(long double a, long double b) {
  return Check(a * b, a, b);
}

inline long double Div(long double a, long double b) {
  if (b == 0 && a != 0 && std::isfinite(a)) throw EZeroDivide();
  return Check(a / b, a, b);  // 0/0 and inf/inf give NaN: invalid
}

// Rounds to double; a finite value beyond the largest double overflows.
inline double ToDouble(long double v) {
  const double d = static_cast<double>(v);
  if (std::isinf(d) && std::isfinite(v)) throw EOverflow();
  return d;
}

}  // namespace tscsim::checked
