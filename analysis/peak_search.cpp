/*
 * Turns a curve into fit starting values in two passes over one smoothed copy of its current. The
 * first pass collects maxima with their low-side half widths. The second looks for curvature
 * minima and must run after it, since it drops those close to a maximum already in the list. A
 * final sort puts the maxima ahead of the shoulders.
 */
#include "analysis/peak_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tscsim {

namespace {

// A moving average over 2 half + 1 points.
std::vector<double> Smoothed(const std::vector<double>& y, std::size_t half) {
  const std::size_t n = y.size();
  // Prefix sums make each average two lookups, whatever the window; near the ends the window is
  // cut short and divided by its real count.
  std::vector<double> prefix(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + y[i];
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= half ? i - half : 0, to = std::min(n - 1, i + half);
    out[i] = (prefix[to + 1] - prefix[from]) / static_cast<double>(to - from + 1);
  }
  return out;
}

}  // namespace

std::vector<TPeakCandidate> FindPeaks(const std::vector<TCurvePoint>& data) {
  const std::size_t n = data.size();
  std::vector<TPeakCandidate> peaks;
  if (n < 5) return peaks;
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = data[i].Current;
  // 1000 points give half = 5, an 11-point window; below 400 points it stays at 3.
  const std::size_t half = std::max<std::size_t>(1, n / 200);
  const std::vector<double> smooth = Smoothed(y, half);
  const double top = *std::max_element(smooth.begin(), smooth.end());
  if (!(top > 0)) return peaks;

  // Returns the distance to the first grid point at or below half height, without interpolation.
  const auto lowHalfWidth = [&](std::size_t peak) {
    for (std::size_t i = peak; i > 0; --i) {
      if (smooth[i - 1] <= smooth[peak] / 2)
        return data[peak].Temperature - data[i - 1].Temperature;
      if (smooth[i - 1] > smooth[i]) break;  // a valley before half height
    }
    return 0.0;
  };
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // The uneven comparisons let a flat top count once, at its last point.
    if (smooth[i] >= smooth[i - 1] && smooth[i] > smooth[i + 1] && smooth[i] > 0.01 * top) {
      peaks.push_back({data[i].Temperature, smooth[i], lowHalfWidth(i), false});
    }
  }
  // Shoulders: minima of the second difference (in temperature) below zero.
  std::vector<double> curvature(n, 0);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h1 = data[i].Temperature - data[i - 1].Temperature;
    const double h2 = data[i + 1].Temperature - data[i].Temperature;
    curvature[i] =
        2 * ((smooth[i + 1] - smooth[i]) / h2 - (smooth[i] - smooth[i - 1]) / h1) / (h1 + h2);
  }
  // Differencing amplifies noise, so the curvature is smoothed again before its minima are sought.
  curvature = Smoothed(curvature, half);
  const double span = data.back().Temperature - data.front().Temperature;
  for (std::size_t i = 2; i + 2 < n; ++i) {
    if (!(curvature[i] < 0 && curvature[i] <= curvature[i - 1] && curvature[i] < curvature[i + 1]))
      continue;
    if (smooth[i] < 0.01 * top) continue;
    // Over a 300 K span, a maximum within 6 K suppresses the shoulder; other shoulders do not.
    const bool nearMaximum = std::any_of(peaks.begin(), peaks.end(), [&](const TPeakCandidate& p) {
      return !p.Shoulder && std::fabs(p.Temperature - data[i].Temperature) < 0.02 * span;
    });
    if (!nearMaximum) peaks.push_back({data[i].Temperature, smooth[i], 0, true});
  }
  std::sort(peaks.begin(), peaks.end(), [](const TPeakCandidate& a, const TPeakCandidate& b) {
    if (a.Shoulder != b.Shoulder) return !a.Shoulder;
    return a.Height > b.Height;
  });
  return peaks;
}

}  // namespace tscsim
