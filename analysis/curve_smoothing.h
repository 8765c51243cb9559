// A measured curve smoothed by local quadratic least squares (Savitzky-Golay
// on the points' own temperatures), with the factor by which it reduces the
// noise. A quadratic follows the top of a peak and its flanks without the
// flattening of a moving average: over a window a third of the peak's width at
// half height it moves the top and the half-height points by far less than
// one per cent of that width.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"

namespace tscsim {

// A classic analysis stopped through its cancel flag (TBaselineSettings).
// Not an EAnalysisError: nothing that takes a result as missing may swallow it.
class EAnalysisCancelled : public Exception {
 public:
  EAnalysisCancelled() : Exception("the analysis was cancelled") {}
};

// Throws EAnalysisCancelled once the flag (where there is one) is set.
inline void StopIfCancelled(const std::atomic<bool>* cancel) {
  if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw EAnalysisCancelled();
}

struct TSmoothedCurve {
  std::vector<double> Current;    // A, at each point's temperature
  std::vector<double> NoiseGain;  // sigma of the smoothed value over that of one point
  std::size_t HalfWindow = 0;     // points on each side
};

// The smoothing's weights, which depend on the temperatures alone: made once
// for curves that share them (noise drawn anew on one curve). Both cost a few
// dozen operations per point whatever the window, from sums slid along the
// curve in long double with their roundings carried: each smoothed value lies
// within two roundings of a double (2^-52) of the largest weight times the sum
// of |current| over its window from the least squares summed over the window
// afresh, each noise gain within two roundings of itself. On a long curve
// both look at cancel (throwing EAnalysisCancelled).
class TSmoother {
 public:
  // Over 2 halfWindow + 1 points (fewer at the ends, at least three).
  TSmoother(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
            const std::atomic<bool>* cancel = nullptr);
  TSmoothedCurve Apply(const std::vector<TCurvePoint>& points,
                       const std::atomic<bool>* cancel = nullptr) const;

 private:
  std::size_t halfWindow_;
  // Per point, its weight on the current at T as c0 + c1 x + c2 x^2 in
  // x = T - T_i, over the window; unused where the point is kept as it is.
  std::vector<std::array<long double, 3>> weights_;
  std::vector<bool> asIs_;
  std::vector<double> gain_;
};

TSmoothedCurve SmoothCurve(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
                           const std::atomic<bool>* cancel = nullptr);

// The points under the highest peak above half its height, found on a light
// first smoothing (all of them for fewer than seven).
std::size_t HalfMaximumPoints(const std::vector<TCurvePoint>& points,
                              const std::atomic<bool>* cancel = nullptr);

// The half window for a curve: a sixth of the points under the highest peak
// above half its height, at least 2, found on a light first smoothing.
std::size_t SmoothingHalfWindow(const std::vector<TCurvePoint>& points,
                                const std::atomic<bool>* cancel = nullptr);
// The same for a curve of points points, halfMaximumPoints of them under the
// highest peak above half its height (from HalfMaximumPoints).
std::size_t SmoothingHalfWindow(std::size_t points, std::size_t halfMaximumPoints);

}  // namespace tscsim
