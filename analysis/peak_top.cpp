#include "analysis/peak_top.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/initial_rise.h"
#include "analysis/line_fit.h"

namespace tscsim {

namespace {

constexpr int Terms = 5;  // a quartic
using TMatrix = std::array<std::array<long double, Terms>, Terms>;

// The inverse of a symmetric positive definite matrix by Gauss-Jordan with
// partial pivoting; false when it is singular.
bool Invert(TMatrix a, TMatrix& inverse) {
  for (int i = 0; i < Terms; ++i) {
    for (int j = 0; j < Terms; ++j) inverse[i][j] = i == j;
  }
  for (int column = 0; column < Terms; ++column) {
    int pivot = column;
    for (int row = column + 1; row < Terms; ++row) {
      if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
    }
    if (!(std::fabs(a[pivot][column]) > 0)) return false;
    std::swap(a[pivot], a[column]);
    std::swap(inverse[pivot], inverse[column]);
    const long double scale = a[column][column];
    for (int j = 0; j < Terms; ++j) {
      a[column][j] /= scale;
      inverse[column][j] /= scale;
    }
    for (int row = 0; row < Terms; ++row) {
      if (row == column) continue;
      const long double factor = a[row][column];
      for (int j = 0; j < Terms; ++j) {
        a[row][j] -= factor * a[column][j];
        inverse[row][j] -= factor * inverse[column][j];
      }
    }
  }
  return true;
}

struct TTopFit {
  TLocatedPeak Peak;
  double Scatter = 0;  // rms of ln I about the quartic
  double Drop = 0;     // of ln I from the top to the window's edge
};

// The quartic over points first to last, centred on points[top]; empty when
// it has no maximum inside the window.
std::optional<TTopFit> FitWindow(const std::vector<TCurvePoint>& points, std::size_t top,
                                 std::size_t first, std::size_t last) {
  const std::size_t n = last - first + 1;
  if (n < MinTopPoints) return std::nullopt;
  for (std::size_t i = first; i <= last; ++i) {
    if (!(points[i].Current > 0)) return std::nullopt;
  }
  const long double centre = points[top].Temperature;
  const long double scale =
      std::fmax(centre - points[first].Temperature, points[last].Temperature - centre);
  // Normal equations of ln I = sum c_j u^j, u = (T - centre) / scale.
  TMatrix normal{};
  std::array<long double, Terms> right{};
  std::vector<long double> logs(n);  // ln I, again for the residuals
  for (std::size_t i = first; i <= last; ++i) {
    const long double u = (points[i].Temperature - centre) / scale;
    const long double y = logs[i - first] = std::log(static_cast<long double>(points[i].Current));
    std::array<long double, Terms> power{1};
    for (int j = 1; j < Terms; ++j) power[j] = power[j - 1] * u;
    for (int j = 0; j < Terms; ++j) {
      right[j] += power[j] * y;
      for (int m = j; m < Terms; ++m) normal[j][m] += power[j] * power[m];
    }
  }
  for (int j = 0; j < Terms; ++j) {
    for (int m = 0; m < j; ++m) normal[j][m] = normal[m][j];
  }
  TMatrix inverse;
  if (!Invert(normal, inverse)) throw EAnalysisError("the top of the curve cannot be placed");
  std::array<long double, Terms> c{};
  for (int j = 0; j < Terms; ++j) {
    for (int m = 0; m < Terms; ++m) c[j] += inverse[j][m] * right[m];
  }
  const auto slopeAt = [&](long double u) {
    return c[1] + u * (2 * c[2] + u * (3 * c[3] + u * 4 * c[4]));
  };
  const auto curvatureAt = [&](long double u) { return 2 * c[2] + u * (6 * c[3] + u * 12 * c[4]); };
  // The highest point of the quartic on a scan of the window, polished by
  // Newton's method on its slope.
  const auto valueAt = [&](long double v) {
    return c[0] + v * (c[1] + v * (c[2] + v * (c[3] + v * c[4])));
  };
  long double u = -1;
  for (int step = -100; step <= 100; ++step) {
    if (valueAt(step / 100.0L) > valueAt(u)) u = step / 100.0L;
  }
  for (int iteration = 0; iteration < 100 && curvatureAt(u) < 0; ++iteration) {
    const long double step = slopeAt(u) / curvatureAt(u);
    u -= step;
    if (!(std::fabs(u) <= 1) || std::fabs(step) < 1e-15L) break;
  }
  if (!(std::fabs(u) < 1) || !(curvatureAt(u) < 0)) return std::nullopt;
  long double residuals = 0;
  for (std::size_t i = first; i <= last; ++i) {
    const long double v = (points[i].Temperature - centre) / scale;
    const long double r = logs[i - first] - valueAt(v);
    residuals += r * r;
  }
  // Var(p'(u)) = s^2 g^T (A^T A)^-1 g with g_j = j u^(j-1).
  std::array<long double, Terms> g{0, 1, 2 * u, 3 * u * u, 4 * u * u * u};
  long double variance = 0;
  for (int j = 0; j < Terms; ++j) {
    for (int m = 0; m < Terms; ++m) variance += g[j] * inverse[j][m] * g[m];
  }
  variance *= residuals / static_cast<long double>(n - Terms);
  TTopFit fit;
  fit.Peak = {static_cast<double>(centre + u * scale),
              static_cast<double>(scale * std::sqrt(variance) / std::fabs(curvatureAt(u))),
              static_cast<double>(std::exp(valueAt(u)))};
  fit.Scatter = static_cast<double>(std::sqrt(residuals / static_cast<long double>(n)));
  fit.Drop = static_cast<double>(valueAt(u) - std::fmin(valueAt(-1), valueAt(1)));
  return fit;
}

// The quartic over the points of at least fraction of the largest current
// (points[top]).
std::optional<TTopFit> FitTop(const std::vector<TCurvePoint>& points, std::size_t top,
                              double fraction) {
  const double limit = fraction * points[top].Current;
  std::size_t first = top, last = top;
  while (first > 0 && points[first - 1].Current >= limit) --first;
  while (last + 1 < points.size() && points[last + 1].Current >= limit) ++last;
  // A coarse grid: widen to the higher neighbour until MinTopPoints are in.
  while (last - first + 1 < MinTopPoints && (first > 0 || last + 1 < points.size())) {
    const bool left = first > 0 && (last + 1 == points.size() ||
                                    points[first - 1].Current >= points[last + 1].Current);
    (left ? first : last) += left ? -1 : 1;
  }
  return FitWindow(points, top, first, last);
}

}  // namespace

TLocatedPeak LocatePeak(const std::vector<TCurvePoint>& points) {
  return LocatePeakAt(points, LargestCurrentIndex(points));
}

TLocatedPeak LocatePeakAt(const std::vector<TCurvePoint>& points, std::size_t top) {
  if (points.empty() || !(points[top].Current > 0) || top == 0 || top + 1 == points.size()) {
    throw EAnalysisError("the curve needs its largest current inside it to place its top");
  }
  // The narrowest window whose fall stands well clear of the scatter: exact
  // data keep the narrow one (least bias), noisy data widen it.
  for (const double fraction : TopFractions) {
    const std::optional<TTopFit> fit = FitTop(points, top, fraction);
    if (fit && fit->Drop >= 10 * fit->Scatter) return fit->Peak;
  }
  throw EAnalysisError("the top of the curve is too noisy or too flat to place its maximum");
}

TLocatedPeak LocatePeakOnSmoothed(const std::vector<TCurvePoint>& points,
                                  const std::vector<double>& smooth, std::size_t top) {
  for (const double fraction : TopFractions) {
    std::size_t first = top, last = top;
    while (first > 0 && smooth[first - 1] >= fraction * smooth[top]) --first;
    while (last + 1 < points.size() && smooth[last + 1] >= fraction * smooth[top]) ++last;
    const std::optional<TTopFit> fit = FitWindow(points, top, first, last);
    if (fit && fit->Drop >= 10 * fit->Scatter) return fit->Peak;
  }
  throw EAnalysisError("the top of the peak is too noisy or too flat to place its maximum");
}

}  // namespace tscsim
