/*
 * Smooths a curve by fitting a parabola around each point and taking its value there, and finds a
 * window width from the curve's highest peak. The constructor turns the temperatures into weights
 * per point, and Apply only forms weighted sums of currents. The points given to Apply must
 * therefore match those of the constructor in number and temperature. The width is measured on a
 * lightly smoothed curve, so that it depends less on the noise.
 */
#include "analysis/curve_smoothing.h"

#include <algorithm>
#include <cmath>

namespace tscsim {

TSmoother::TSmoother(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
                     const std::atomic<bool>* cancel)
    : halfWindow_(halfWindow) {
  const std::size_t n = points.size();
  from_.resize(n);
  weights_.resize(n);
  gain_.assign(n, 1);
  for (std::size_t i = 0; i < n; ++i) {
    StopIfCancelled(cancel);  // each point costs its window: thousands on a long curve
    // The window is cut at the ends, not shifted: with 10 points and a half window of 3, point 1
    // uses points 0 to 4 and point 5 uses 2 to 8.
    const std::size_t from = i >= halfWindow ? i - halfWindow : 0;
    const std::size_t to = std::min(n - 1, i + halfWindow);
    from_[i] = from;
    // Fewer than three points fix no parabola; the weights stay empty and the gain 1, and Apply
    // hands the current through.
    if (to - from < 2) continue;
    // Normal equations of y = a + b x + c x^2 in x = T - T_i, so that a is
    // the value at the point; its weights on the y_j give the noise gain.
    long double s[5] = {0, 0, 0, 0, 0};
    for (std::size_t j = from; j <= to; ++j) {
      const long double x = static_cast<long double>(points[j].Temperature) - points[i].Temperature;
      long double power = 1;
      for (long double& sum : s) {
        sum += power;
        power *= x;
      }
    }
    // The first row of the inverse of [[s0 s1 s2] [s1 s2 s3] [s2 s3 s4]].
    const long double c0 = s[2] * s[4] - s[3] * s[3];
    const long double c1 = s[2] * s[3] - s[1] * s[4];
    const long double c2 = s[1] * s[3] - s[2] * s[2];
    const long double det = s[0] * c0 + s[1] * c1 + s[2] * c2;
    // Written as a negation so that a NaN determinant is skipped as well as a zero one, which
    // repeated temperatures can give.
    if (!(std::fabs(det) > 0)) continue;
    long double gain = 0;
    for (std::size_t j = from; j <= to; ++j) {
      const long double x = static_cast<long double>(points[j].Temperature) - points[i].Temperature;
      const long double weight = (c0 + c1 * x + c2 * x * x) / det;
      weights_[i].push_back(static_cast<double>(weight));
      gain += weight * weight;
    }
    // For independent noise of equal size: five evenly spaced points give the middle one a gain of
    // sqrt(17/35), about 0.70.
    gain_[i] = static_cast<double>(std::sqrt(gain));
  }
}

TSmoothedCurve TSmoother::Apply(const std::vector<TCurvePoint>& points,
                                const std::atomic<bool>* cancel) const {
  TSmoothedCurve smooth;
  smooth.HalfWindow = halfWindow_;
  smooth.NoiseGain = gain_;
  smooth.Current.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    StopIfCancelled(cancel);
    if (weights_[i].empty()) {
      smooth.Current[i] = points[i].Current;
      continue;
    }
    double value = 0;
    for (std::size_t k = 0; k < weights_[i].size(); ++k) {
      value += weights_[i][k] * points[from_[i] + k].Current;
    }
    smooth.Current[i] = value;
  }
  return smooth;
}

TSmoothedCurve SmoothCurve(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
                           const std::atomic<bool>* cancel) {
  return TSmoother(points, halfWindow, cancel).Apply(points, cancel);
}

std::size_t HalfMaximumPoints(const std::vector<TCurvePoint>& points,
                              const std::atomic<bool>* cancel) {
  const std::size_t n = points.size();
  if (n < 7) return n;
  const TSmoothedCurve first = SmoothCurve(points, std::max<std::size_t>(2, n / 100), cancel);
  const auto top = static_cast<std::size_t>(
      std::max_element(first.Current.begin(), first.Current.end()) - first.Current.begin());
  const double half = first.Current[top] / 2;
  // The walk stops at the first point at or below half height, so a separate second peak is not
  // counted.
  std::size_t left = top, right = top;
  while (left > 0 && first.Current[left - 1] > half) --left;
  while (right + 1 < n && first.Current[right + 1] > half) ++right;
  return right - left + 1;
}

std::size_t SmoothingHalfWindow(const std::vector<TCurvePoint>& points,
                                const std::atomic<bool>* cancel) {
  if (points.size() < 7) return 1;
  // 60 points above half height give 10; 11 give 1, which is raised to 2.
  return std::max<std::size_t>(2, HalfMaximumPoints(points, cancel) / 6);
}

}  // namespace tscsim
