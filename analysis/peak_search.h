// Peaks found on a measured curve, as starting values for a fit: the maxima
// of the smoothed curve, and the shoulders where its curvature has a minimum
// without a maximum nearby.
#pragma once

#include <vector>

#include "core/curve.h"

namespace tscsim {

struct TPeakCandidate {
  double Temperature = 0;   // K
  double Height = 0;        // the smoothed current there
  double LowHalfWidth = 0;  // K, from the peak down to half height; 0 when not seen
  bool Shoulder = false;
};

// Candidates above 1 % of the highest point, by falling height.
std::vector<TPeakCandidate> FindPeaks(const std::vector<TCurvePoint>& data);

}  // namespace tscsim
