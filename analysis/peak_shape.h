// Chen's peak-shape energies: the activation energy from the widths of a peak
// at half its maximum,
//   E = c (k Tm^2 / width) - b (2 k Tm),
// with tau = Tm - T1, delta = T2 - Tm, omega = T2 - T1 and the symmetry factor
// mu_g = delta / omega (0.42 for first order, 0.52 for second order):
//   c_tau = 1.51 + 3.0 (mu_g - 0.42),   b_tau = 1.58 + 4.2 (mu_g - 0.42),
//   c_delta = 0.976 + 7.3 (mu_g - 0.42), b_delta = 0,
//   c_omega = 2.52 + 10.2 (mu_g - 0.42), b_omega = 1.
// R. Chen, J. Appl. Phys. 40 (1969) 570; J. Electrochem. Soc. 116 (1969) 1254.
// With the heating rate, each energy and Tm give the frequency nu by the
// first-order peak condition beta E / (k Tm^2) = nu exp(-E / k Tm).
#pragma once

#include <optional>
#include <vector>

#include "core/curve.h"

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

// nu (Hz) that puts a first-order peak of energy E (eV) at Tm (K) when heated
// at beta (K/s), with its error from those of E and Tm taken as independent:
//   E 0.8 eV, Tm 378.03 K, beta 1/30 K/s -> nu 1e8 Hz.
// Since d ln nu / dE = 1/E + 1/(k Tm), about 30 /eV near room temperature,
// an energy 1 % off moves nu by about a quarter.
struct TFrequencyEstimate {
  double Value = 0, Error = 0;  // Hz
};
TFrequencyEstimate FirstOrderPeakFrequency(double energy, double energyError, double tm,
                                           double tmError, double heatingRate,
                                           long double boltzmannEv);

struct TChenFrequencies {
  TFrequencyEstimate Tau, Delta, Omega;
};

// The vertex of the parabola through three points; the middle point when the
// parabola does not open downwards.
TCurvePeak ParabolaVertex(const TCurvePoint& a, const TCurvePoint& b, const TCurvePoint& c);

// The temperature between two points where the current crosses level,
// linearly interpolated.
double HalfCrossing(const TCurvePoint& a, const TCurvePoint& b, double level);

// One peak of a curve: a point higher than every point around it down to half
// its height on each side. Widths and energies are empty where the curve does
// not fall to half the peak within the data.
struct TPeakShape {
  TCurvePeak Peak;                          // K, A: the top as LocatePeakAt places it
  double PeakError = 0;                     // K, of Tm (0 where the parabola placed it)
  std::optional<double> Low, High;          // K, T1 and T2 at half maximum
  std::optional<double> Tau, Delta, Omega;  // K
  std::optional<double> SymmetryFactor;     // delta / omega
  std::optional<TChenEnergies> Energies;    // eV
  // Their standard errors for the noise the curve shows about its own
  // smooth course near the peak (0 for a smooth curve sampled finely).
  std::optional<TChenEnergies> EnergyErrors;
  // nu from each energy and Tm, with the heating rate and the energies.
  std::optional<TChenFrequencies> Frequencies;
};

// Every peak of the curve, in the order of rising temperature. A maximum that
// does not fall to half its height before the curve rises above it again (a
// shoulder or a ripple of noise) is not a peak of its own. With the heating
// rate (K/s) each peak's frequencies too.
std::vector<TPeakShape> PeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                                   std::optional<double> heatingRate = std::nullopt);

}  // namespace tscsim
