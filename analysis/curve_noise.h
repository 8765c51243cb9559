// The noise of a measured curve, read from the curve itself: each current
// against the cubic through its two neighbours on each side. On a curve
// sampled finely enough to show its peaks the cubic follows the signal to far
// below any instrument's noise, so what is left is the noise. Its size is
// modelled as sigma^2 = a + b I + c I^2 over the curve's level I (a constant
// floor, counting noise, noise in proportion to the signal), fitted robustly,
// so that it is known at every point without following the noise itself; a
// spike (one point far off the course of its neighbours) is named rather than
// taken as signal or as noise.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/curve_smoothing.h"
#include "core/curve.h"

namespace tscsim {

struct TCurveNoise {
  std::vector<double> Sigma;  // A, one standard deviation of each point's current
  std::vector<bool> Spike;    // the point lies far off its neighbours' course
  double Floor = 0;           // A, the smallest of Sigma: the noise of the baseline
  double Typical = 0;         // A, the median of Sigma
  // The smoothing the curve's level was read from, on the points'
  // temperatures, for other currents on them (empty with Sigma).
  std::shared_ptr<const TSmoother> Smoother;
};

// A point is a spike when it lies more than this many of its sigmas (and of a
// quarter of the noise at the top) off the cubic through its neighbours, and
// further off than either neighbour.
inline constexpr double SpikeSigmas = 6;
// No point's sigma is taken below this part of the noise at the curve's top.
inline constexpr double NoiseFloor = 0.03;
// The noise is read, and spikes looked for, where the highest peak has at
// least this many points above its half height.
inline constexpr std::size_t MinimumPeakPoints = 12;
// On a coarser grid, where the residuals of neighbouring points correlate
// below this: the noise outweighs the cubic's error and is read all the same.
inline constexpr double NoisyCorrelation = -0.4;
// Noise below this part of the largest current is a computed curve's rounding
// and interpolation: each point's sigma is then its rounding, 1e-15 of it.
inline constexpr double ComputedNoise = 1e-6;

// Empty Sigma for fewer than five points. Temperatures rising. Throws
// EAnalysisCancelled once cancel (where given) is set.
TCurveNoise MeasureNoise(const std::vector<TCurvePoint>& points,
                         const std::atomic<bool>* cancel = nullptr);

// The points without those marked as spikes.
std::vector<TCurvePoint> WithoutSpikes(const std::vector<TCurvePoint>& points,
                                       const std::vector<bool>& spike);

}  // namespace tscsim
