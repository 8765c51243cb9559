// One trap, one recombination centre (OTOR) in quasi-equilibrium: electrons
// released from traps of concentration N either recombine or are retrapped,
//   -dn/dt = s f n^2 / (n + R (N - n)),   f = exp(-E/kT),
// R = A_n/A_m the ratio of the retrapping and recombination probabilities.
// With u = n/n0, F = n0/N the filling at the start, c = R/F and d = 1 - R:
//   -du/dt = s f u^2 / (d u + c),
// and with X = s G (G the time integral of f, model/heating.h) and y = -ln u,
//   c (e^y - 1) + d y = X,                                            (1)
// whose solution is the Lambert W function (G. Kitis, N. D. Vlachos, Radiat.
// Meas. 48 (2013) 47-54):
//   R < 1:  e^y = (d/c) W0(z),    R > 1:  e^y = (d/c) W-1(z),
//   z = (c/d) exp((c + X)/d),
// taken through its logarithm (Wright omega, model/lambert_w.h) because z
// leaves any range. At R = 1 (d = 0), (1) gives e^y = 1 + X/c: second order
// with s'' = s F; near it, y = y2 - d y2/(c + X) + O(d^2), y2 = ln(1 + X/c).
// R -> 0 with F = 1 gives d = 1, c = 0: y = X, first order.
//
// The closed form is followed by one Halley step on (1), whose slope
// c e^y + d is at least 1 for F <= 1: it takes back the bits the closed form
// loses in ln W - ln(c/d) (R near 1, or z near the branch point -1/e of W-1
// for large R at the start of the curve); against the rate equation the
// curve's worst relative difference drops from 1.5e-15 to 6e-16.
#pragma once

namespace tscsim {

struct TOtorShape {
  double Retrapping = 0;  // R > 0
  double Filling = 1;     // F in (0, 1]
};

// ln u, the fraction still trapped, from ln X, X = s G.
long double OtorLogTrappedFraction(const TOtorShape& shape, long double logDepletion);

// ln(u^2 / (d u + c)) from ln u: ln(-du/dt / (s f)).
long double OtorLogReleaseFactor(const TOtorShape& shape, long double logFraction);

}  // namespace tscsim
