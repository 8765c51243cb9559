// First-order levels whose activation energies spread as an exponential
// distribution above a threshold E0 (the shallowest level, TTrapLevel's
// Energy), all with one frequency s: amorphous and glassy insulators,
// feldspars, where the density of traps falls off away from a band edge:
//   n(E') = exp(-(E' - E0) / sigma) / sigma   for E' >= E0, 0 below,
//   -du/dt(T) = integral over E' >= E0 of n(E') s exp(-E'/kT) exp(-s G(E', T)) dE',
// sigma (TTrapLevel's Sigma, eV) the width, also the distance of the mean
// energy above E0. In this form as "cont_exp" in J. F. Benavente, J. M. Gomez-Ros,
// A. M. Romero, "Thermoluminescence glow curve deconvolution for discrete and
// continuous trap distributions", Appl. Radiat. Isot. 153 (2019) 108843.
// sigma -> 0 is the first-order level of energy E0.
//
// With x = E' - E0 the integrand is F(x) = exp(-lambda x) phi(x) up to a
// constant, lambda = 1/sigma + 1/kT, phi = exp(-s G(E0 + x)), analytic but
// cut off at x = 0: the trapezoidal rule there is only second order. It is
// taken on one grid along the curve, x = j h, j >= 0, with
//   h = min(sigma, k To) / 8,   To the heating's start,
// the node x = 0 at half weight and the Euler-Maclaurin endpoint terms
//   + sum over k = 1..8 of B_2k h^2k / (2k)! F^(2k-1)(0)
// with F's derivatives exact: those of phi through those of G at E0,
//   d^k G / dE^k = integral of (-1/kT(t))^k exp(-E0/kT(t)) dt,
// carried along the curve like G itself. What is left is (a) the rule's
// error on the whole line, as for the Gaussian (model/energy_distribution.h)
// below exp(-2 pi a / h) with a = k To (the depletion's strip), under 1e-21,
// and (b) the endpoint series' tail, of the size of its first omitted term
//   B_18 h^18 / 18! F^(17)(0) ~ 2 (h / 2 pi L)^18 F(0) L,
// L the scale on which F varies at E0: 1/lambda while E0 is still full
// (L >= h 8/2, so below 1e-25 of the integral), kT / (1 + s G(E0)) while E0
// empties, where F(0) itself is already at most exp(-s G(E0)) of its start.
// This is an estimate, not a proof (the series is asymptotic: the
// derivatives of phi grow as (k! / (kT)^k) once s G(E0) ~ 1). In fact the sum
// agrees with an independent Gauss-Legendre quadrature of the defining
// integral (5 points on panels of min(sigma, kT)/16, itself steady to 8e-18
// when the panels are halved) to 5e-16 in ln I (E0 0.3-1.8 eV, s 1e4-1e13 Hz,
// sigma 0.3 meV-0.3 eV, To 30 and 150 K, curves 600 K long, into the tails at
// 1e-30 of the peak); tests/model/exponential_distribution_test.cpp holds it
// to 1e-14, and fails at 3e-10 with only two endpoint terms.
//
// The sum runs from the integrand's maximum (its logarithm is concave: the
// density and the Boltzmann factor linear in x, -s G concave) outwards as in
// model/energy_distribution.h, the endpoint terms added when it reaches
// x = 0; where it stops above x = 0 the endpoint is below 1e-19 of the sum.
#pragma once

#include <span>
#include <vector>

#include "model/constants.h"
#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

// ln(-du/dt) in ln(1/s) for an exponential distribution of E (Energy the
// threshold E0, Sigma the width, both in eV) at each temperature (K, in any
// order); NaN outside the heating's range.
std::vector<long double> LogExponentialReleaseRates(const TTrapLevel& level,
                                                    const THeating& heating,
                                                    std::span<const double> temperatures,
                                                    const TPhysicalConstants& constants);

}  // namespace tscsim
