// The charge a curve releases, Q = integral of I dt = (1/beta) integral of I dT
// at the heating rate beta, and what it gives for a dielectric: the surface
// charge density Q/S, which for depolarisation is the polarisation P, and the
// dielectric strength of the relaxation, delta-epsilon = P / (eps0 Ep).
//
// The error of Q is that of reading it from the points, the sum of
//   - the quadrature's: |cubic rule - trapezoids| over the same points, which
//     bounds the cubic rule's error wherever the trapezoids are the worse of
//     the two (any curve sampled finely enough to show its peak), and
//   - the tail's: the charge beyond the last point were the current to go on
//     falling as exponentially as over its last points, I_last / s with
//     s = -d ln I / dT there (more than the tail of a first-order peak, whose
//     ln I falls ever faster); when the curve does not clearly fall at its
//     end the tail cannot be estimated and only the warning says so.
// and, in quadrature with their sum, the noise's (the measured noise of each
// current carried through its trapezoid weight) and the subtracted baseline's
// (what its offset and slope, moved by their errors, move the charge by). Spikes are left out and
// the chosen baseline subtracted before the integral.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/classic_notes.h"
#include "core/curve.h"
#include "model/heating.h"

namespace tscsim {

// integral from T_i to the last temperature of I dT (K A) for every point,
// by cubic interpolation through four neighbouring points on each interval
// (exact for cubic currents; trapezoids with fewer than four points).
//   I = 3 T^2 at T = 0, 1, 2, 3 -> {27, 26, 19, 0}.
std::vector<long double> RemainingCurrentIntegrals(const std::vector<TCurvePoint>& points);

// The variance (K^2 A^2) that independent noise sigma on the currents gives
// each of those integrals, by the trapezoid weights.
std::vector<long double> RemainingIntegralVariances(const std::vector<TCurvePoint>& points,
                                                    const std::vector<double>& sigma);

// dT/dt (K/s) at each point: the heating's own where one is given (hyperbolic,
// a record), else rate. Throws EAnalysisError for a rate not above zero or a
// point outside the heating.
std::vector<long double> HeatingRatesAt(const std::vector<TCurvePoint>& points,
                                        const std::optional<THeating>& heating, double rate);

// The charge (C) still to come from each point, the integral of I dt = I / beta
// dT to the last point, and its variance (C^2) for currents with noise sigma.
struct TChargeAhead {
  std::vector<long double> Charge, Variance;
  std::vector<long double> Time;  // s, from each point to the last
};
TChargeAhead ChargeAhead(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                         const std::vector<long double>& rates);

struct TChargeSettings {
  double HeatingRate = 0;                 // K/s
  std::optional<double> Area;             // m2
  std::optional<double> PolarisingField;  // V/m
  TBaselineSettings Baseline{};
  std::optional<THeating> Heating = std::nullopt;  // other than linear at HeatingRate
};

struct TReleasedCharge {
  double Charge = 0, ChargeError = 0;        // C, the points' integral
  double QuadratureError = 0, Tail = 0;      // C, the bounds in the error
  double NoiseError = 0;                     // C, the noise's standard error
  double BaselineError = 0;                  // C, what the subtracted baseline's errors move Q by
  std::optional<double> ChargeDensity;       // C/m2, = the polarisation P
  std::optional<double> ChargeDensityError;  // C/m2
  std::optional<double> DielectricStrength;  // delta-epsilon, dimensionless
  std::optional<double> DielectricStrengthError;
  double LastToPeak = 0;  // the current at the last point over the peak current
  std::vector<TClassicNote> Notes;
};

// Throws EAnalysisError for fewer than two points or a heating rate not above
// zero; warns when the smoothed curve ends above 1 % of its peak and clearly
// above its noise (the charge is then a lower bound).
TReleasedCharge ReleasedCharge(const std::vector<TCurvePoint>& points,
                               const TChargeSettings& settings);

}  // namespace tscsim
