// First-order levels whose activation energies spread as a normal
// distribution, all with one frequency s (disordered semiconductors, dipole
// relaxation in polymers):
//   -du/dt(T) = integral over E' > E/1000 of N(E'; E, sigma) s exp(-E'/kT) exp(-s G(E', T)) dE',
// G the time integral along the heating (model/heating.h). Energies at or
// below E/1000 are left out: such a distribution has no physical meaning.
//
// The integral is the trapezoidal rule on the grid E' = E + j h, one grid for
// the whole curve, with
//   h = min(sigma, k To) / 8,   To the heating's start,
// and this step needs no check, for the integrand f is entire in E'. By
// Poisson's summation the error of the sum is f's Fourier transform at
// 2 pi n / h, n != 0, which for f analytic in the strip |Im E'| < a is at most
//   2 M(a) / (exp(2 pi a / h) - 1),  M(a) = sup over |y| < a of integral of |f(x + iy)| dx
// (L. N. Trefethen, J. A. C. Weideman, SIAM Review 56 (2014) 385, Thm 5.1).
// In that strip the normal density grows by at most exp(a^2 / 2 sigma^2), the
// Boltzmann factor keeps its modulus, and since the heating never ran below To,
//   Re G(x + iy) = integral of exp(-x / kT(t)) cos(y / kT(t)) dt >= cos(a / k To) G(x)
// for a < pi k To / 2: the depletion factor stays below exp(-rho s G(x)),
// rho = cos(a / k To) > 0. That weaker depletion moves the integrand up by at
// most kT ln(1/rho) in E', so with x* where the integrand sits
//   relative error <= 2 exp(a^2/2 sigma^2 - 2 pi a/h) / rho * exp(kT ln(1/rho) (x* - E)/sigma^2).
// With a = k To (rho = cos 1) and sigma >= k To: exp(-50.3 + 1.1) about the
// peak, and in the high tail, at 1e-30 of the peak ((x* - E) = 11.7 sigma)
// and T = 2.25 To, still below 1e-13 for the worst sigma = k To with a = 0.9 k To;
// for sigma < k To the Gaussian's own term, exp(-2 pi^2 sigma^2 / h^2) = e^-1263,
// dominates a better bound still. The reference of
// tests/model/energy_distribution_test.cpp agrees to within 1e-14.
//
// The sum at each temperature starts at the maximum of the integrand (its
// logarithm is concave in E': the normal density, the Boltzmann factor
// linear, -s G convex) and runs outwards until the ratio r of neighbouring
// terms, which can only fall from there on, bounds the rest, t r / (1 - r),
// below 1e-19 of the sum. G on the grid is carried along the curve: each
// node's G is taken in closed form when the node is first needed, then
// advanced from temperature to temperature by 4-point Gauss-Legendre panels
// over 1/T, each spanning at most 0.1 in E'/kT (relative error below 6e-18).
// Where the sum would reach E/1000 (the start of a very wide distribution)
// the integral is taken by adaptive Gauss-Kronrod instead
// (model/adaptive_quadrature.h), to a relative error estimate of 1e-12.
#pragma once

#include <span>
#include <vector>

#include "model/constants.h"
#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

// ln(-du/dt) in ln(1/s) for a Gaussian level (Energy the mean, Sigma the
// width, both in eV) at each temperature (K, in any order); NaN outside the
// heating's range.
std::vector<long double> LogGaussianReleaseRates(const TTrapLevel& level, const THeating& heating,
                                                 std::span<const double> temperatures,
                                                 const TPhysicalConstants& constants);

}  // namespace tscsim
