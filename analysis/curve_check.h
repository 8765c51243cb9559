// How far a computed curve is from the model's truth: the peak from the
// first-order peak condition, the peak-shape widths with the energies they
// give back, the initial-rise energy, and the error of the numerical integral
// and current at the peak against the closed form.
#pragma once

#include <optional>
#include <vector>

#include "analysis/peak_shape.h"
#include "core/curve.h"
#include "core/run_parameters.h"

namespace tscsim {

// Values that a curve cannot give (too few points, no half maximum inside the
// curve, parameters without a peak) are left empty.
struct TCurveCheck {
  TCurvePeak RunPeak;                                 // K, A, the largest point
  std::optional<double> AnalyticPeakTemperature;      // K
  std::optional<double> InterpolatedPeakTemperature;  // K, parabola through the top three points
  std::optional<double> InterpolatedPeakCurrent;      // A
  std::optional<double> LowHalfMaximumTemperature;    // K, T1
  std::optional<double> HighHalfMaximumTemperature;   // K, T2
  std::optional<double> LowHalfWidth;                 // K, tau = Tm - T1
  std::optional<double> HighHalfWidth;                // K, delta = T2 - Tm
  std::optional<double> FullWidth;                    // K, omega = T2 - T1
  std::optional<double> SymmetryFactor;               // mu_g = delta / omega
  std::optional<double> ChenEnergyTau;                // eV
  std::optional<double> ChenEnergyDelta;              // eV
  std::optional<double> ChenEnergyOmega;              // eV
  std::optional<double> InitialRiseEnergy;            // eV
  std::optional<double> ExactIntegralAtPeak;          // K
  std::optional<double> IntegralDeviationAtPeak;      // (numerical - exact) / exact
  std::optional<double> ExactCurrentAtPeak;           // A
  std::optional<double> CurrentDeviationAtPeak;       // (numerical - exact) / exact
};

// The temperature Tm where beta E / (k Tm^2) = nu exp(-E / k Tm), beta in K/s,
// to 1e-9 K; empty unless energy, frequency and heating rate are above zero.
std::optional<double> AnalyticPeakTemperature(const TRunParameters& params);

// The slope of ln I against 1/kT over the points below the peak whose current
// is above zero and at most InitialRiseFraction of the peak, as an energy in
// eV; empty with fewer than three such points.
inline constexpr double InitialRiseFraction = 0.1;
std::optional<double> InitialRiseEnergy(const std::vector<TCurvePoint>& points);

// The temperature integral that a computed current implies, solving
// I = q Nt nu S exp(-E/kT - (nu/beta) J) for J; empty where I is not a
// positive finite number.
std::optional<double> ImpliedTemperatureIntegral(const TRunParameters& params,
                                                 const TCurvePoint& point);

// The whole check of a run's points (in the order of rising temperature).
TCurveCheck CheckCurve(const TRunParameters& params, const std::vector<TCurvePoint>& points);

}  // namespace tscsim
