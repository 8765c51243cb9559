// Where the levels of a fit start: the peaks and shoulders of a curve
// smoothed by local quadratics, each kept only when it stands out of the
// curve's own noise, and the places where a fit's residuals still hold a
// shape.
#pragma once

#include <span>
#include <vector>

namespace tscsim {

struct TStartPeak {
  double Temperature = 0;   // K
  double Height = 0;        // of the smoothed curve there
  double LowHalfWidth = 0;  // K, from the peak down to half height; 0 when not seen
  bool Shoulder = false;
};

// The standard deviation of the noise of y, from the second differences of
// the points in the upper nine tenths of the curve (a smooth curve's second
// differences are far below its noise where points lie closely).
double NoiseLevel(std::span<const double> y);

// Maxima three noise deviations above zero whose prominence is at least four
// standard deviations of the smoothed curve's noise, then shoulders (minima of a negative curvature
// far from a maximum) whose curvature stands out of its noise likewise; maxima by falling height,
// then shoulders by falling height. t rising.
std::vector<TStartPeak> FindStartPeaks(std::span<const double> t, std::span<const double> y);

// The temperature where the residuals r = data - model, smoothed over a
// twentieth of the points, are largest, and that smoothed residual.
struct TResidualBump {
  double Temperature = 0, Height = 0;
};
TResidualBump LargestResidualBump(std::span<const double> t, std::span<const double> residual);

}  // namespace tscsim
