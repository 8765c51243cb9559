// The analyses of a measured curve the window offers over a temperature range
// the user drags on the chart: the initial-rise energy from the slope of
// ln I against 1/kT, and Chen's peak-shape energies of the peak whose maximum
// lies in the range.
#pragma once

#include <optional>
#include <vector>

#include "analysis/peak_shape.h"
#include "core/curve.h"

namespace tscsim {

struct TInitialRise {
  double Energy = 0;  // eV
  double Error = 0;   // eV, one standard error of the slope
  int Points = 0;
};

// The least-squares slope of ln I over 1/kT (k the exact SI value in eV/K)
// through the points with low <= T <= high and I > 0; empty with fewer than
// three. A curve I = C exp(-E/kT) gives back E.
std::optional<TInitialRise> InitialRiseOverRange(const std::vector<TCurvePoint>& points, double low,
                                                 double high);

struct TPeakShape {
  double PeakTemperature = 0, PeakCurrent = 0;  // K, A: the largest point in the range
  double LowHalf = 0, HighHalf = 0;             // K, T1 and T2, linear between points
  TChenEnergies Energies;
};

// The peak of the largest current in [low, high] and its half-maximum
// temperatures found by walking out from it across the whole curve; empty
// when the curve does not fall to half the peak on both sides.
std::optional<TPeakShape> PeakShapeInRange(const std::vector<TCurvePoint>& points, double low,
                                           double high);

}  // namespace tscsim
