// One trap level emptying by first-order kinetics while heated at a constant
// rate beta (K/s):
//   I(T) = Q nu exp(-theta/T - (nu/beta) J(T)),  J(T) = integral from To to T of exp(-theta/T')
//   dT',
// with Q = q Nt S the charge the filled level holds and theta = E/k.
#pragma once

#include "model/constants.h"

namespace tscsim {

// Q = q Nt S in C from Nt in cm-2 and S in mm2:
//   SI constants, Nt 1e13 cm-2, S 1 mm2 -> 1.602176634e-8 C.
long double TrappedCharge(const TPhysicalConstants& constants, long double densityPerCm2,
                          long double areaMm2);

// ln I(T) in ln A from ln Q and ln nu, computed in logarithms throughout so
// that no intermediate leaves the extended range; -inf where the level is
// practically empty. For theta > 0, beta > 0, 0 < startTemperature <= t.
long double LogFirstOrderCurrent(long double theta, long double logFrequency, long double logCharge,
                                 long double beta, long double startTemperature, long double t);

// The frequency that puts the peak at peakTemperature, from the peak condition
//   beta theta / Tm^2 = nu exp(-theta/Tm),
// as ln nu: theta 9283.6 K, Tm 378 K, beta 1/30 K/s -> ln nu 18.42 (nu 1e8 Hz).
long double LogFirstOrderFrequency(long double theta, long double peakTemperature,
                                   long double beta);

// The peak temperature Tm of the same condition, to 1e-9 K; 0 unless theta, nu
// and beta are positive and finite and the peak lies between 1e-6 K and 1e9 K.
long double FirstOrderPeakTemperature(long double theta, long double frequency, long double beta);

}  // namespace tscsim
