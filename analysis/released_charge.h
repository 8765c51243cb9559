// The charge a curve releases, Q = integral of I dt = (1/beta) integral of I dT
// at the heating rate beta, and what it gives for a dielectric: the surface
// charge density Q/S, which for depolarisation is the polarisation P, and the
// dielectric strength of the relaxation, delta-epsilon = P / (eps0 Ep).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/curve.h"

namespace tscsim {

// integral from T_i to the last temperature of I dT (K A) for every point,
// by cubic interpolation through four neighbouring points on each interval
// (exact for cubic currents; trapezoids with fewer than four points).
//   I = 3 T^2 at T = 0, 1, 2, 3 -> {27, 26, 19, 0}.
std::vector<long double> RemainingCurrentIntegrals(const std::vector<TCurvePoint>& points);

struct TChargeSettings {
  double HeatingRate = 0;                 // K/s
  std::optional<double> Area;             // m2
  std::optional<double> PolarisingField;  // V/m
};

struct TReleasedCharge {
  double Charge = 0;                         // C
  std::optional<double> ChargeDensity;       // C/m2, = the polarisation P
  std::optional<double> DielectricStrength;  // delta-epsilon, dimensionless
  double LastToPeak = 0;                     // the current at the last point over the peak current
  std::vector<std::string> Warnings;
};

// Throws EAnalysisError for fewer than two points or a heating rate not above
// zero; warns when the curve ends above 1 % of its peak (the charge is then a
// lower bound).
TReleasedCharge ReleasedCharge(const std::vector<TCurvePoint>& points,
                               const TChargeSettings& settings);

}  // namespace tscsim
