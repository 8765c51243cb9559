/*
 * Evaluates one first-order level under a constant heating rate and links its peak temperature to
 * its frequency both ways: in closed form for the frequency, by bisection for the temperature. The
 * functions share no state.
 */
#include "model/first_order.h"

#include <cmath>

#include "core/extended_precision.h"
#include "model/temperature_integral.h"

namespace tscsim {

long double TrappedCharge(const TPhysicalConstants& constants, long double densityPerCm2,
                          long double areaMm2) {
  return constants.ElementaryCharge * (densityPerCm2 / SquareMetresPerSquareCentimetre) *
         (areaMm2 * SquareMetresPerSquareMillimetre);
}

long double LogFirstOrderCurrent(long double theta, long double logFrequency, long double logCharge,
                                 long double beta, long double startTemperature, long double t) {
  TFloatEnvironmentGuard environment;
  long double depletion = 0;  // (nu / beta) J
  if (t > startTemperature) {
    // The three factors are joined as one exponent, so a huge nu and a tiny J need not be formed
    // separately.
    depletion = std::exp(logFrequency - std::log(beta) +
                         LogTemperatureIntegral(theta, startTemperature, t));
  }
  return logCharge + logFrequency - theta / t - depletion;
}

long double LogFirstOrderFrequency(long double theta, long double peakTemperature,
                                   long double beta) {
  const long double x = theta / peakTemperature;
  // theta 9283.6 K, Tm 378 K, beta 1/30 K/s: x = 24.560, the logarithm is -6.135, the sum 18.425.
  return std::log(beta * x / peakTemperature) + x;
}

long double FirstOrderPeakTemperature(long double theta, long double frequency, long double beta) {
  TFloatEnvironmentGuard environment;
  // Written as a negation so that NaN is refused too.
  if (!(theta > 0 && beta > 0 && frequency > 0) || !std::isfinite(theta * beta * frequency)) {
    return 0;
  }
  // g(T) = ln(beta theta) - 2 ln T - ln nu + theta / T falls with T; bisect its zero.
  const long double constant = std::log(beta * theta) - std::log(frequency);
  const auto g = [&](long double t) { return constant - 2 * std::log(t) + theta / t; };
  long double low = 1e-6L, high = 1e9L;
  if (!(g(low) > 0 && g(high) < 0)) return 0;
  while (high - low > 1e-11L) {
    const long double middle = (low + high) / 2;
    // Near 1e9 K neighbouring long doubles can lie further apart than 1e-11, so the midpoint
    // rounds onto an end and the width test alone would loop forever.
    if (middle <= low || middle >= high) break;
    (g(middle) > 0 ? low : high) = middle;
  }
  return (low + high) / 2;
}

}  // namespace tscsim
