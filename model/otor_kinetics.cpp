#include "model/otor_kinetics.h"

#include <cmath>

#include "model/lambert_w.h"

namespace tscsim {

namespace {

// Beyond this ln X, (1) is e^y = X/c to the last bit of the extended range.
constexpr long double LargeLog = 1000;

// y = -ln u from the Lambert W closed form of (1), x = X.
long double ClosedFormDepletion(long double c, long double d, long double x) {
  if (d == 0) return std::log1p(x / c);
  if (c == 0) return x;  // R -> 0 reached through underflow: first order
  if (d > 0) {
    // e^y = (d/c) omega(t), t = ln z = ln(c/d) + (c + x)/d
    const long double logRatio = std::log(c / d);
    return std::log(WrightOmega(logRatio + (c + x) / d)) - logRatio;
  }
  // z = -(c/|d|) exp(-(c + x)/|d|) < 0; e^y = (|d|/c) (-W-1(z))
  const long double logRatio = std::log(c / -d);
  const long double logMinusZ = std::fmin(-1.0L, logRatio - (c + x) / -d);
  return std::log(-LambertWm1OfNegExp(logMinusZ)) - logRatio;
}

}  // namespace

long double OtorLogTrappedFraction(const TOtorShape& shape, long double logDepletion) {
  const long double c = static_cast<long double>(shape.Retrapping) / shape.Filling;
  const long double d = 1 - static_cast<long double>(shape.Retrapping);
  if (std::isnan(logDepletion)) return logDepletion;
  if (logDepletion == -INFINITY) return 0;
  if (logDepletion > LargeLog) return c > 0 ? std::log(c) - logDepletion : -std::exp(logDepletion);
  const long double x = std::exp(logDepletion);
  long double y = ClosedFormDepletion(c, d, x);
  // One Halley step on g(y) = c (e^y - 1) + d y - x: g' = c e^y + d, g'' = c e^y.
  const long double ey = std::exp(y);
  const long double g = c * std::expm1(y) + d * y - x;
  const long double slope = c * ey + d, curvature = c * ey;
  if (slope > 0) y -= g / slope / (1 - g * curvature / (2 * slope * slope));
  return -y;
}

long double OtorLogReleaseFactor(const TOtorShape& shape, long double logFraction) {
  const long double r = shape.Retrapping, f = shape.Filling;
  // d u + c in a form without cancellation: as it stands for R <= 1 (both
  // terms positive); for R > 1 as 1 + R (1 - F)/F + (R - 1)(1 - u).
  const long double denominator =
      r <= 1 ? (1 - r) * std::exp(logFraction) + r / f
             : 1 + r * (1 - static_cast<long double>(f)) / f - (r - 1) * std::expm1(logFraction);
  return 2 * logFraction - std::log(denominator);
}

}  // namespace tscsim
