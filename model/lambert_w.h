// The Lambert W function in extended precision: the real solutions w of
// w e^w = x, the principal branch W0 (w >= -1, x >= -1/e) and the lower
// branch W-1 (w <= -1, -1/e <= x < 0). The OTOR kinetics need them for
// arguments far beyond the floating-point range, so each branch is also
// given from the logarithm of |x|:
//   WrightOmega(t)          = W0(e^t),   the w with w + ln w = t, any real t;
//   LambertWm1OfNegExp(l)   = W-1(-e^l), the w with ln(-w) + w = l, l <= -1.
// Halley's iteration from an asymptotic or series start, to the last bits of
// a long double.
#pragma once

namespace tscsim {

long double WrightOmega(long double t);
long double LambertWm1OfNegExp(long double logMinusX);

// W0(x) for x >= -1/e and W-1(x) for -1/e <= x < 0; NaN outside.
long double LambertW0(long double x);
long double LambertWm1(long double x);

}  // namespace tscsim
