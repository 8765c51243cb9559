#include "analysis/fit/start_peaks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace tscsim {

namespace {

// The local quadratic c0 + c1 x + c2 x^2 fitted to the points of the window
// around each point, and the variance factors of c0 and c2 (their variance
// over the variance of one point's noise).
struct TLocalQuadratic {
  std::vector<double> Value, Curvature;  // c0 and 2 c2
  std::vector<double> ValueVariance, CurvatureVariance;
};

TLocalQuadratic LocalQuadratics(std::span<const double> t, std::span<const double> y,
                                std::size_t half) {
  const std::size_t n = t.size();
  TLocalQuadratic out;
  out.Value.resize(n);
  out.Curvature.resize(n);
  out.ValueVariance.resize(n);
  out.CurvatureVariance.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= half ? i - half : 0, to = std::min(n - 1, i + half);
    const double scale = std::max(t[to] - t[from], 1e-12);
    double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    for (std::size_t j = from; j <= to; ++j) {
      const double x = (t[j] - t[i]) / scale;
      double power = 1;
      for (int k = 0; k < 5; ++k, power *= x) {
        s[k] += power;
        if (k < 3) r[k] += power * y[j];
      }
    }
    // The inverse of the normal matrix [[s0 s1 s2] [s1 s2 s3] [s2 s3 s4]].
    const double a00 = s[2] * s[4] - s[3] * s[3], a01 = s[2] * s[3] - s[1] * s[4],
                 a02 = s[1] * s[3] - s[2] * s[2], a12 = s[1] * s[2] - s[0] * s[3],
                 a22 = s[0] * s[2] - s[1] * s[1];
    const double det = s[0] * a00 + s[1] * a01 + s[2] * a02;
    if (!(std::fabs(det) > 1e-300) || to - from < 3) {
      out.Value[i] = y[i];
      out.ValueVariance[i] = 1;
      out.CurvatureVariance[i] = std::numeric_limits<double>::infinity();
      continue;
    }
    out.Value[i] = (a00 * r[0] + a01 * r[1] + a02 * r[2]) / det;
    out.Curvature[i] = 2 * (a02 * r[0] + a12 * r[1] + a22 * r[2]) / det / (scale * scale);
    out.ValueVariance[i] = a00 / det;
    out.CurvatureVariance[i] = 4 * a22 / det / std::pow(scale, 4);
  }
  return out;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

double NoiseLevel(std::span<const double> y) {
  const std::size_t n = y.size();
  if (n < 3) return 0;
  const double top = *std::max_element(y.begin(), y.end());
  std::vector<double> differences;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (y[i] >= 0.1 * top) differences.push_back(std::fabs(y[i - 1] - 2 * y[i] + y[i + 1]));
  }
  // The median absolute deviation of a normal distribution is 0.6745 sigma;
  // a second difference has six times the variance of a point.
  return Median(std::move(differences)) / 0.6745 / std::sqrt(6.0);
}

std::vector<TStartPeak> FindStartPeaks(std::span<const double> t, std::span<const double> y) {
  const std::size_t n = t.size();
  std::vector<TStartPeak> peaks;
  if (n < 7) return peaks;
  const double noise = NoiseLevel(y);
  const std::size_t half = std::max<std::size_t>(2, n / 60);
  const TLocalQuadratic smooth = LocalQuadratics(t, y, half);
  const std::vector<double>& s = smooth.Value;
  const double top = *std::max_element(s.begin(), s.end());
  if (!(top > 0)) return peaks;

  const auto lowHalfWidth = [&](std::size_t peak) {
    for (std::size_t i = peak; i > 0; --i) {
      if (s[i - 1] <= s[peak] / 2) return t[peak] - t[i - 1];
      if (s[i - 1] > s[i]) break;  // a valley before half height
    }
    return 0.0;
  };
  // Prominence: the lesser of the two descents to the lowest point before
  // higher ground (or the curve's end) on either side.
  const auto prominence = [&](std::size_t peak) {
    double lowLeft = s[peak], lowRight = s[peak];
    for (std::size_t i = peak; i-- > 0 && s[i] <= s[peak];) lowLeft = std::min(lowLeft, s[i]);
    for (std::size_t i = peak + 1; i < n && s[i] <= s[peak]; ++i)
      lowRight = std::min(lowRight, s[i]);
    return s[peak] - std::max(lowLeft, lowRight);
  };
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // A maximum not three noise deviations above zero is the noise's own.
    if (!(s[i] >= s[i - 1] && s[i] > s[i + 1] && s[i] > std::max(0.005 * top, 3 * noise))) continue;
    const double threshold = 4 * noise * std::sqrt(smooth.ValueVariance[i]);
    if (prominence(i) > std::max(threshold, 1e-3 * top)) {
      peaks.push_back({t[i], s[i], lowHalfWidth(i), false});
    }
  }
  // Shoulders on a curvature smoothed over twice the window.
  const TLocalQuadratic wide = LocalQuadratics(t, y, 2 * half);
  const std::vector<double>& c = wide.Curvature;
  const std::size_t maxima = peaks.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (!(c[i] < 0 && c[i] <= c[i - 1] && c[i] < c[i + 1])) continue;
    if (wide.Value[i] < std::max(0.01 * top, 3 * noise)) continue;
    if (!(-c[i] > 4 * noise * std::sqrt(wide.CurvatureVariance[i]))) continue;
    const std::size_t from = i >= 2 * half ? i - 2 * half : 0, to = std::min(n - 1, i + 2 * half);
    const double reach = std::max(t[to] - t[from], 0.0) / 2;
    const bool nearMaximum = std::any_of(peaks.begin(), peaks.begin() + maxima, [&](auto& p) {
      return std::fabs(p.Temperature - t[i]) < std::max(reach, 0.5 * p.LowHalfWidth);
    });
    if (!nearMaximum) peaks.push_back({t[i], wide.Value[i], 0, true});
  }
  std::sort(peaks.begin(), peaks.end(), [](const TStartPeak& a, const TStartPeak& b) {
    if (a.Shoulder != b.Shoulder) return !a.Shoulder;
    return a.Height > b.Height;
  });
  return peaks;
}

TResidualBump LargestResidualBump(std::span<const double> t, std::span<const double> residual) {
  const std::size_t n = t.size();
  TResidualBump bump;
  if (n == 0) return bump;
  const std::size_t half = std::max<std::size_t>(1, n / 40);
  std::vector<double> prefix(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + residual[i];
  bump.Height = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= half ? i - half : 0, to = std::min(n - 1, i + half);
    const double mean = (prefix[to + 1] - prefix[from]) / static_cast<double>(to - from + 1);
    if (mean > bump.Height) bump = {t[i], mean};
  }
  return bump;
}

}  // namespace tscsim
