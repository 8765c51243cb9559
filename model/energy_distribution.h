// First-order levels whose activation energies spread as a normal
// distribution, all with one frequency s (disordered semiconductors, dipole
// relaxation in polymers):
//   -du/dt(T) = integral over E' > 0 of N(E'; E, sigma) s exp(-E'/kT) exp(-s G(E', T)) dE'.
// At each temperature the logarithm of the integrand is concave in E' (the
// normal density, the Boltzmann factor linear, -s G convex in E'), so it has
// one maximum. That maximum is bracketed (at or above E - sigma^2/kT, where the
// normal density and the Boltzmann factor balance) and found by golden
// section; the range is widened on each side until the integrand has fallen to
// e^-80 of its maximum (by concavity the part left outside is below e^-80 times
// the integral's width over 80, i.e. nothing in extended precision) and the
// rest is integrated by adaptive Gauss-Kronrod to a relative error estimate of
// 1e-12. Energies at or below E/1000 are left out: such a distribution has no
// physical meaning, and with sigma <= E/8 they hold less than e^-30 of it.
#pragma once

#include "model/constants.h"
#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

// The relative error that the quadrature over the energies aims at.
inline constexpr long double EnergyQuadratureTolerance = 1e-12L;

// ln(-du/dt) in ln(1/s) at temperature t for a Gaussian level (Energy the mean,
// Sigma the width, both in eV); NaN outside the heating's range. In the
// caller's floating-point environment, as LogReleaseRate.
long double LogGaussianReleaseRate(const TTrapLevel& level, const THeating& heating, long double t,
                                   const TPhysicalConstants& constants);

}  // namespace tscsim
