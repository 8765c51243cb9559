// The temperature integral of a thermally activated rate in closed form,
//   J(T) = integral from To to T of exp(-theta/T') dT' = T E2(theta/T) - To E2(theta/To),
// with theta = E/k the activation temperature, evaluated in extended precision
// through the scaled exponential integrals e^x E1(x) and e^x E2(x), so that
// nothing underflows where the current does not. Written in theta so that the
// caller's constants decide E/k: 0.8 eV -> theta 9283.6 K (SI).
#pragma once

namespace tscsim {

// e^x E1(x) and e^x E2(x) for x > 0, accurate to a few units in the last
// place of a long double.
long double ScaledExpIntegralE1(long double x);
long double ScaledExpIntegralE2(long double x);

// J(T) for theta > 0 (K) and 0 < startTemperature <= temperature. Written as
// e^(-x) * B with x = theta / T, so B stays of the order of T/x.
long double TemperatureIntegral(long double theta, long double startTemperature,
                                long double temperature);

// ln J(T), for arguments where J itself would leave the extended range; -inf
// when temperature equals startTemperature.
long double LogTemperatureIntegral(long double theta, long double startTemperature,
                                   long double temperature);

// ln J together with its slope in theta,
//   d ln J / d theta = -(E1(x) - E1(xo)) / J,
// since dJ/dtheta = -integral from To to T of exp(-theta/T') / T' dT'
// = -(E1(theta/T) - E1(theta/To)). Both from one e^x E2(x) per temperature
// (e^x E1 = (1 - e^x E2) / x); the start's terms are taken once per theta.
// At the start itself: ln J = -inf and the slope's limit -1/To.
//   theta 9283.6 K, To 200 K, T 378 K -> ln J = -19.18, slope -2.5e-3 1/K.
struct TIntegralSlope {
  long double Value = 0;         // J (K), or B where J = e^-x B
  long double SlopeInTheta = 0;  // d ln J / d theta, 1/K
};

struct TLogIntegralSlope {
  long double Log = 0;           // ln J
  long double SlopeInTheta = 0;  // d ln J / d theta, 1/K
};

class TTemperatureIntegralSlope {
 public:
  TTemperatureIntegralSlope(long double theta, long double startTemperature);

  // For startTemperature <= temperature. In the caller's floating-point
  // environment: a fit takes it at every point of every iteration.
  TLogIntegralSlope At(long double temperature) const;
  // J itself (0 where it leaves the extended range) with the same slope:
  // without the logarithm, for a first-order depletion (nu/beta) J.
  TIntegralSlope ValueAt(long double temperature) const;

 private:
  // J and the slope; B (J = e^-x B) with *scaled where e^-x underflows.
  TIntegralSlope Bracket(long double temperature, long double* x, bool* scaled) const;

  long double theta_, start_, xo_;
  long double startE2_, startE1_;  // e^xo E2(xo), e^xo E1(xo)
  long double startExp_;           // e^-xo
};

}  // namespace tscsim
