#include "model/lambert_w.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tscsim {

namespace {

constexpr long double Epsilon = std::numeric_limits<long double>::epsilon();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr int MaxSteps = 30;
// Halley's step cubes the error: a step below this relative size leaves an
// error below the last bit, and the iteration stops without a further step.
constexpr long double LastStep = 1e-7L;
// 1/e to the last bit of a long double.
constexpr long double InverseE = 0.367879441171442321595523770161460867L;

// Start for w + ln w = t: e^t (w small), Winitzki's approximation of W0(e^t)
// in the middle, t - ln t + ln t / t beyond.
long double OmegaStart(long double t) {
  if (t < -2) return std::exp(t);
  if (t > 3) {
    const long double lt = std::log(t);
    return t - lt + lt / t;
  }
  const long double l = std::log1p(std::exp(t));
  return l * (1 - std::log1p(l) / (2 + l));
}

// Start for p - ln p = tau, p >= 1 (p = -W-1): the series about the branch
// point p = 1, tau = 1, then tau + ln tau + ln tau / tau.
long double LowerBranchStart(long double tau) {
  if (tau < 2) {
    const long double r = std::sqrt(2 * (tau - 1));
    return 1 + r + r * r / 3 + r * r * r / 36;
  }
  const long double lt = std::log(tau);
  return tau + lt + lt / tau;
}

}  // namespace

long double WrightOmega(long double t) {
  if (std::isnan(t)) return t;
  if (t == INFINITY) return t;
  if (t == -INFINITY) return 0;
  long double w = OmegaStart(t);
  if (w == 0) return w;  // e^t below the range
  // g(w) = w + ln w - t, g' = (w + 1)/w, g'' = -1/w^2.
  for (int k = 0; k < MaxSteps; ++k) {
    const long double g = w + std::log(w) - t;
    const long double step = g * w / (w + 1) / (1 + g / (2 * (w + 1) * (w + 1)));
    w -= step;
    if (std::fabs(step) <= LastStep * w) break;
  }
  return w;
}

long double LambertWm1OfNegExp(long double logMinusX) {
  if (std::isnan(logMinusX) || logMinusX > -1) return NaN;
  if (logMinusX == -INFINITY) return -INFINITY;
  const long double tau = -logMinusX;
  if (tau == 1) return -1;
  long double p = LowerBranchStart(tau);
  // h(p) = p - ln p - tau, h' = (p - 1)/p, h'' = 1/p^2.
  for (int k = 0; k < MaxSteps; ++k) {
    const long double h = p - std::log(p) - tau;
    const long double slope = (p - 1) / p;
    if (slope == 0) break;
    const long double step = h / slope / (1 - h / (2 * (p - 1) * (p - 1)));
    p -= step;
    if (p < 1) p = 1 + Epsilon;
    if (std::fabs(step) <= LastStep * p) break;
  }
  return -p;
}

long double LambertW0(long double x) {
  if (std::isnan(x) || x < -InverseE) return NaN;
  if (x == 0) return 0;
  if (x > 0) return WrightOmega(std::log(x));
  // -1/e <= x < 0: Halley on w e^w - x from the branch-point series.
  const long double r = std::sqrt(std::max(0.0L, 2 * (1 + std::exp(1.0L) * x)));
  long double w = x > -0.25L ? x * (1 - x) : -1 + r - r * r / 3 + 11 * r * r * r / 72;
  for (int k = 0; k < MaxSteps; ++k) {
    const long double e = std::exp(w);
    const long double f = w * e - x;
    if (w + 1 == 0) break;
    const long double step = f / (e * (w + 1) - (w + 2) * f / (2 * w + 2));
    w -= step;
    if (w < -1) w = -1;
    if (std::fabs(step) <= LastStep * std::fabs(w)) break;
  }
  return w;
}

long double LambertWm1(long double x) {
  if (std::isnan(x) || x < -InverseE || x >= 0) return NaN;
  // ln(-x) may round above -1 at x = -1/e.
  return LambertWm1OfNegExp(std::min(-1.0L, std::log(-x)));
}

}  // namespace tscsim
