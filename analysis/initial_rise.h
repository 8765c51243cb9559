// The initial-rise method: on the low-temperature side of a peak the charge
// has hardly moved, so I ~ exp(-E/kT) and ln I against 1/T is a line of slope
// -E/k. The depletion that has begun bends the line down, so E comes out a
// little low (about 1 % at a tenth of the peak of a first-order curve).
#pragma once

#include <optional>
#include <vector>

#include "analysis/line_fit.h"
#include "core/curve.h"
#include "model/constants.h"

namespace tscsim {

struct TInitialRiseSettings {
  // The temperatures (K) between which the points are taken; when absent,
  // the points before the peak whose current is at most Fraction of it.
  std::optional<double> Low, High;
  double Fraction = 0.1;
};

struct TInitialRise {
  double Energy = 0, EnergyError = 0;  // eV
  double Low = 0, High = 0;            // K, the first and last point used
  TLineFit Line;                       // ln I (ln A) against 1/T (1/K)
  std::vector<TPlotPoint> Plot;        // every point with I > 0
  std::vector<bool> Used;              // per point of Plot
};

// Throws EAnalysisError with fewer than three points in the range.
TInitialRise InitialRise(const std::vector<TCurvePoint>& points,
                         const TInitialRiseSettings& settings = {},
                         const TPhysicalConstants& constants = SIConstants);

// The index of the largest current (the first of equal ones); 0 when empty.
std::size_t LargestCurrentIndex(const std::vector<TCurvePoint>& points);

}  // namespace tscsim
