// Where the top of a peak lies, read from the points around it without any
// model of the curve's shape, so that noise on the currents does not pull it
// to the highest single point.
#pragma once

#include <cstddef>
#include <vector>

#include "core/curve.h"

namespace tscsim {

struct TLocatedPeak {
  double Temperature = 0, Error = 0;  // K
  double Current = 0;                 // A, the quartic's value there
};

// The top of a curve: where the quartic fitted by least squares to ln I over
// the points around the largest current with at least a fraction of it (and no
// fewer than MinTopPoints) has zero slope, with its standard error from the
// scatter about the quartic. The fraction is the first of TopFractions whose
// window falls by ten times that scatter: on an exact first-order curve
// sampled every 0.25 K, 0.98, within 3e-5 K of the true peak. Throws
// EAnalysisError when the largest current is at an end of the curve or no
// window shows a maximum.
inline constexpr double TopFractions[] = {0.98, 0.95, 0.9, 0.8, 0.7};
inline constexpr std::size_t MinTopPoints = 9;
TLocatedPeak LocatePeak(const std::vector<TCurvePoint>& points);

// The same about the maximum at points[top], for one peak of several.
TLocatedPeak LocatePeakAt(const std::vector<TCurvePoint>& points, std::size_t top);

// The same about the maximum at top of a smoothed curve, its windows read
// from the smoothed currents, which noise does not cut short as it does a
// window read from the points themselves.
TLocatedPeak LocatePeakOnSmoothed(const std::vector<TCurvePoint>& points,
                                  const std::vector<double>& smooth, std::size_t top);

}  // namespace tscsim
