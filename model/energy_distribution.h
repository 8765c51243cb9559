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
// a step fixed in advance, with no convergence check: the integrand f is
// entire in E'. By Poisson's summation the sum's error is f's Fourier
// transform at 2 pi n / h, n != 0, which for f analytic in |Im E'| < a is
//   at most 2 M(a) / (exp(2 pi a / h) - 1),  M(a) = sup over |y| < a of integral |f(x + iy)| dx
// (L. N. Trefethen, J. A. C. Weideman, SIAM Review 56 (2014) 385, Thm 5.1).
// There the normal density grows by at most exp(a^2 / 2 sigma^2), the
// Boltzmann factor keeps its modulus, and as the heating never ran below To,
//   Re G(x + iy) = integral of exp(-x / kT(t)) cos(y / kT(t)) dt >= rho G(x),  rho = cos(a / k To),
// for a < pi k To / 2: the depletion factor stays below exp(-rho s G(x)).
// Since G(x + D) <= rho G(x) for D = kT ln(1/rho), that weaker depletion is
// the true one moved down by D, so with x* where the integrand sits
//   relative error <= 2 exp(a^2/2 sigma^2 - 2 pi a/h) / rho * exp(D (x* - E) / sigma^2).
// With a = k To: below 1e-21 up to the curve's peak (x* <= E); in the high
// tail at 1e-30 of the peak (x* - E = 11.7 sigma) at T = 2.25 To below 1e-14
// for the worst width, sigma = k To (a = 1.1 k To), and weaker further out
// (3e-10 at T = 4 To), the bound taking the coldest To for every time. In
// fact the sum agrees with this rule at h/2 to 7e-17 in ln I (E 0.2-2 eV,
// s 1e3-1e14 Hz, sigma 0.1-300 meV, To 20-300 K, curves 600 K long) and with
// the reference of tests/model/energy_distribution_test.cpp (h/40) to 3e-16.
//
// The sum at each temperature starts at the maximum of the integrand (its
// logarithm is concave in E': the normal density, the Boltzmann factor
// linear, -s G convex) and runs outwards until the ratio r of neighbouring
// terms, which can only fall from there on, bounds the rest, t r / (1 - r),
// below 1e-19 of the sum; each term exp(ln f - ln f_max) is taken in double
// (relative error of the sum about 1e-16). G on the grid is carried along
// the curve: each node's G is taken in closed form when the node is first
// needed, then advanced from temperature to temperature by 4-point
// Gauss-Legendre panels over 1/T, each spanning at most 0.1 in E'/kT
// (relative error below 6e-18). Where the sum would reach E/1000 (a very
// wide distribution near the start) the integral is taken by adaptive
// Gauss-Kronrod instead (model/adaptive_quadrature.h), to a relative error
// estimate of 1e-12.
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
