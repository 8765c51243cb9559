// The temperature integral of the current in closed form,
//   J(T) = integral from To to T of exp(-E/kT') dT' = T E2(E/kT) - To E2(E/kTo),
// evaluated in extended precision through the scaled exponential integrals
// e^x E1(x) and e^x E2(x), so that nothing underflows where the current does
// not.
#pragma once

namespace tscsim {

// e^x E1(x) and e^x E2(x) for x > 0, accurate to a few units in the last
// place of a long double.
long double ScaledExpIntegralE1(long double x);
long double ScaledExpIntegralE2(long double x);

// The exact integral of exp(-energy / (k T')) over T' from startTemperature
// to temperature, for energy > 0 (J), k the Boltzmann constant of the
// calculation and 0 < startTemperature <= temperature. Written as
// e^(-x) * B with x = energy / (k T), so B stays of the order of T/x.
long double ExactTemperatureIntegral(long double energy, long double startTemperature,
                                     long double temperature);

// The natural logarithm of the same integral, for arguments where the
// integral itself would leave the extended range; -inf when temperature
// equals startTemperature.
long double LogExactTemperatureIntegral(long double energy, long double startTemperature,
                                        long double temperature);

}  // namespace tscsim
