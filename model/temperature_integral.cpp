#include "model/temperature_integral.h"

#include <cmath>
#include <limits>

#include "core/extended_precision.h"

namespace tscsim {

namespace {

constexpr long double EulerGamma = 0.577215664901532860606512090082402431L;
constexpr long double Epsilon = std::numeric_limits<long double>::epsilon();
constexpr int MaxIterations = 1000;

// Below this argument the power series, above it the continued fraction.
constexpr long double SeriesLimit = 1.0L;

// E_n(x) for n = 1, 2 and 0 < x <= SeriesLimit, from the power series
//   E_n(x) = (-x)^(n-1)/(n-1)! (psi(n) - ln x) - sum_{k != n-1} (-x)^k / ((k-n+1) k!).
long double SeriesExpIntegral(int n, long double x) {
  long double sum = n == 1 ? -std::log(x) - EulerGamma : 1.0L;  // the k = 0 term for n = 2
  long double factor = 1.0L;                                    // (-x)^k / k!
  for (int k = 1; k < MaxIterations; ++k) {
    factor *= -x / k;
    long double term;
    if (k == n - 1) {
      // psi(2) = 1 - gamma
      term = -factor * (-std::log(x) + 1.0L - EulerGamma);
    } else {
      term = factor / (k - n + 1);
    }
    sum -= term;
    if (std::fabs(term) < std::fabs(sum) * Epsilon / 4) break;
  }
  return sum;
}

// The number of terms after which the continued fraction of e^x E_n(x),
// evaluated forwards by the modified Lentz method, no longer changes.
int ContinuedFractionTerms(int n, long double x) {
  constexpr long double Tiny = std::numeric_limits<long double>::min() * 1e10L;
  long double b = x + n;
  long double c = 1.0L / Tiny;
  long double d = 1.0L / b;
  int i = 1;
  for (; i < MaxIterations; ++i) {
    const long double a = -static_cast<long double>(i) * (n - 1 + i);
    b += 2.0L;
    d = 1.0L / (a * d + b);
    c = b + a / c;
    if (std::fabs(c * d - 1.0L) < Epsilon / 4) break;
  }
  return i;
}

// e^x E_n(x) for x > SeriesLimit from the continued fraction
//   E_n(x) = e^-x (1/(x+n-) 1*n/(x+n+2-) 2(n+1)/(x+n+4-) ...),
// which yields the scaled value directly, without cancellation. The forward
// Lentz pass only finds the length; the value is taken backwards from the
// tail, which keeps the rounding errors of the many terms near 1 (x near 1)
// from adding up.
long double ContinuedFractionScaled(int n, long double x) {
  const int terms = ContinuedFractionTerms(n, x);
  long double tail = 0;
  for (int i = terms + terms / 4 + 4; i >= 1; --i) {
    const long double a = -static_cast<long double>(i) * (n - 1 + i);
    tail = a / (x + n + 2 * i + tail);
  }
  return 1.0L / (x + n + tail);
}

}  // namespace

long double ScaledExpIntegralE1(long double x) {
  if (x <= SeriesLimit) return std::exp(x) * SeriesExpIntegral(1, x);
  return ContinuedFractionScaled(1, x);
}

long double ScaledExpIntegralE2(long double x) {
  if (x <= SeriesLimit) return std::exp(x) * SeriesExpIntegral(2, x);
  return ContinuedFractionScaled(2, x);
}

namespace {

// J = e^-x B with x = theta/T and B = T S(x) - To S(xo) e^-(xo - x), S(x) = e^x E2(x);
// xo >= x, so the factor e^-(xo - x) cannot overflow.
struct TScaledIntegral {
  long double X = 0;
  long double Bracket = 0;
};

TScaledIntegral ScaledTemperatureIntegral(long double theta, long double startTemperature,
                                          long double temperature) {
  const long double x = theta / temperature;
  const long double xo = theta / startTemperature;
  return {x, temperature * ScaledExpIntegralE2(x) -
                 startTemperature * ScaledExpIntegralE2(xo) * std::exp(x - xo)};
}

}  // namespace

long double TemperatureIntegral(long double theta, long double startTemperature,
                                long double temperature) {
  TFloatEnvironmentGuard environment;
  const TScaledIntegral j = ScaledTemperatureIntegral(theta, startTemperature, temperature);
  return j.Bracket * std::exp(-j.X);
}

long double LogTemperatureIntegral(long double theta, long double startTemperature,
                                   long double temperature) {
  TFloatEnvironmentGuard environment;
  const TScaledIntegral j = ScaledTemperatureIntegral(theta, startTemperature, temperature);
  return std::log(j.Bracket) - j.X;
}

TTemperatureIntegralSlope::TTemperatureIntegralSlope(long double theta,
                                                     long double startTemperature)
    : theta_(theta), start_(startTemperature), xo_(theta / startTemperature) {
  startE2_ = ScaledExpIntegralE2(xo_);
  startE1_ = (1 - startE2_) / xo_;
  startExp_ = std::exp(-xo_);
}

TIntegralSlope TTemperatureIntegralSlope::Bracket(long double temperature, long double* x,
                                                  bool* scaled) const {
  *x = theta_ / temperature;
  const long double e2 = ScaledExpIntegralE2(*x);
  const long double e1 = (1 - e2) / *x;
  // J = e^-x B and E1(x) - E1(xo) = e^-x D, both with the start's term scaled
  // by e^-(xo - x) <= 1, a quotient of the two exponentials while e^-x is in range.
  const long double ex = std::exp(-*x);
  const long double lower = ex > 0 ? startExp_ / ex : std::exp(*x - xo_);
  const long double bracket = temperature * e2 - start_ * startE2_ * lower;
  const long double difference = e1 - startE1_ * lower;
  *scaled = !(ex > 0);
  return {*scaled ? bracket : bracket * ex, -difference / bracket};
}

TLogIntegralSlope TTemperatureIntegralSlope::At(long double temperature) const {
  if (!(temperature > start_)) {
    return {-std::numeric_limits<long double>::infinity(), -1 / start_};
  }
  long double x = 0;
  bool scaled = false;
  const TIntegralSlope j = Bracket(temperature, &x, &scaled);
  return {scaled ? std::log(j.Value) - x : std::log(j.Value), j.SlopeInTheta};
}

TIntegralSlope TTemperatureIntegralSlope::ValueAt(long double temperature) const {
  if (!(temperature > start_)) return {0, -1 / start_};
  long double x = 0;
  bool scaled = false;
  const TIntegralSlope j = Bracket(temperature, &x, &scaled);
  return {scaled ? 0 : j.Value, j.SlopeInTheta};
}

}  // namespace tscsim
