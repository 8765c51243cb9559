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

}  // namespace tscsim
