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
#include <string>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/classic_notes.h"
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

// Why a peak gives no energies.
enum class EPeakShapeGap {
  None,        // it gives them
  BeyondData,  // the curve does not fall to half the peak within the data
  Overlapped,  // a neighbour keeps the curve above half height, or merges with it
  Unphysical,  // the widths give an energy outside PlausibleEnergy
};

// The symmetry factors of one trap level's peak, from first order (0.42) to
// beyond second order (0.52); a peak outside them by more than twice the
// noise's part of its error is several merged.
inline constexpr double SingleLevelSymmetry[] = {0.39, 0.56};

// The energies a peak's widths may give before they are taken as a result:
// beyond these the half-height points are not those of one trap level.
inline constexpr double PlausibleEnergy[] = {0.02, 5.0};  // eV

// The accuracy of Chen's formulas themselves, relative, as added to the
// noise's part in EnergyErrors: for a first-order peak (mu_g within 0.02 of
// 0.42) their deviation on exact curves at its E/kTm, and 0.5 % more; for
// other peaks 5 %.
TChenEnergies ChenFormulaAccuracy(double energyOverKTm, double symmetryFactor);

// One peak of a curve: a maximum of the smoothed curve that stands above the
// valleys on each side by more than ProminenceSigmas of its noise. Widths are
// read at half the smoothed top; energies are empty where a side cannot be
// read (Gap says why).
inline constexpr double ProminenceSigmas = 5;
struct TPeakShape {
  TCurvePeak Peak;                          // K, A: the top as LocatePeakAt places it
  double PeakError = 0;                     // K, of Tm (0 where the parabola placed it)
  std::optional<double> Low, High;          // K, T1 and T2 at half maximum
  std::optional<double> Tau, Delta, Omega;  // K
  std::optional<double> SymmetryFactor;     // delta / omega
  std::optional<TChenEnergies> Energies;    // eV
  // Their standard errors: the noise's, carried through Tm, T1, T2 and the
  // half height, and the formulas' own accuracy.
  std::optional<TChenEnergies> EnergyErrors;
  // nu from each energy and Tm, with the heating rate and the energies.
  std::optional<TChenFrequencies> Frequencies;
  EPeakShapeGap Gap = EPeakShapeGap::None;
  std::optional<TChenEnergies> UnphysicalEnergies;  // with Unphysical: what the widths gave
};

struct TPeakShapes {
  std::vector<TPeakShape> Peaks;    // by rising temperature
  double Noise = 0;                 // A, the curve's median noise
  std::vector<TClassicNote> Notes;  // spikes left out, a baseline seen
};

// Every peak of the curve. With the heating rate (K/s) each peak's
// frequencies too. Throws EAnalysisError for a heating rate not above zero.
TPeakShapes FindPeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                           std::optional<double> heatingRate = std::nullopt,
                           const TBaselineSettings& baseline = {});

// The top of the highest peak of a measured curve, placed as FindPeakShapes
// places each peak's (spikes left out, the baseline subtracted, the quartic
// over the smoothed curve's top), with its standard error from the noise by
// the same bootstrap: the quartic's own error, from the scatter of a few
// points, says little at a signal-to-noise of 10 to 30. Throws EAnalysisError
// when the highest point lies at an end of the curve.
struct TMeasuredTop {
  double Temperature = 0, Error = 0;  // K
  std::vector<TClassicNote> Notes;    // spikes left out, a baseline seen
};
TMeasuredTop HighestPeakTop(const std::vector<TCurvePoint>& points,
                            const TBaselineSettings& baseline = {});

// The peaks alone.
std::vector<TPeakShape> PeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                                   std::optional<double> heatingRate = std::nullopt);

}  // namespace tscsim
