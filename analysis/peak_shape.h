// Chen's peak-shape energies: the activation energy from the widths of a peak
// at half its maximum,
//   E = c (k Tm^2 / width) - b (2 k Tm),
// with tau = Tm - T1, delta = T2 - Tm, omega = T2 - T1 and the symmetry factor
// mu_g = delta / omega (0.42 for first order, 0.52 for second order):
//   c_tau = 1.51 + 3.0 (mu_g - 0.42),   b_tau = 1.58 + 4.2 (mu_g - 0.42),
//   c_delta = 0.976 + 7.3 (mu_g - 0.42), b_delta = 0,
//   c_omega = 2.52 + 10.2 (mu_g - 0.42), b_omega = 1.
// R. Chen, J. Appl. Phys. 40 (1969) 570; J. Electrochem. Soc. 116 (1969) 1254.
#pragma once

namespace tscsim {

inline constexpr double FirstOrderSymmetryFactor = 0.42;

// The tau energy alone, in eV for k in eV/K:
//   Tm 378 K, tau 19.6 K, mu 0.42, k 8.617e-5 -> 0.80 eV.
double ChenTauEnergy(double tm, double tau, double symmetryFactor, long double boltzmannEv);

struct TChenEnergies {
  double Tau = 0, Delta = 0, Omega = 0;  // eV
};

// All three energies, mu_g taken from the widths.
TChenEnergies ChenEnergies(double tm, double tau, double delta, double omega,
                           long double boltzmannEv);

}  // namespace tscsim
