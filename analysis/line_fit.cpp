/*
 * Fits straight lines to plot points in closed form and measures how far the same points bend away
 * from such a line. Both line fits take the means first and then sums of squares about them, from
 * which slope, intercept, errors and correlation follow. The weighted fit and the polynomial share
 * the weights 1/sigma^2, so their chi-squares can be compared. Sums run in long double and are
 * narrowed to double only for the results. No state is kept between calls.
 */
#include "analysis/line_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tscsim {

TLineFit FitLine(const std::vector<TPlotPoint>& points) {
  const long double n = static_cast<long double>(points.size());
  if (points.size() < 2) throw EAnalysisError("fewer than two points to fit a line to");
  // Centred sums keep the slope exact where x is far from zero (1/T ~ 3e-3).
  long double mx = 0, my = 0;
  for (const TPlotPoint& p : points) {
    mx += p.X;
    my += p.Y;
  }
  mx /= n;
  my /= n;
  // Worked through for (0, 0), (1, 1), (2, 1): the means are 1 and 2/3, sxx 2 and sxy 1, so the
  // slope is 0.5 and the intercept 1/6. The squared residuals sum to 1/6, which with n - 2 = 1
  // gives a slope error of sqrt(1/12), about 0.29.
  long double sxx = 0, sxy = 0, syy = 0;
  for (const TPlotPoint& p : points) {
    const long double dx = p.X - mx, dy = p.Y - my;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  // Written as a negation so that a NaN abscissa is refused too, not only a zero spread.
  if (!(sxx > 0)) throw EAnalysisError("all points of the plot lie at one abscissa");
  const long double slope = sxy / sxx;
  const long double intercept = my - slope * mx;
  long double residuals = 0;
  for (const TPlotPoint& p : points) {
    const long double r = p.Y - intercept - slope * p.X;
    residuals += r * r;
  }
  TLineFit fit;
  fit.Slope = static_cast<double>(slope);
  fit.Intercept = static_cast<double>(intercept);
  fit.Points = static_cast<int>(points.size());
  // Points of equal y have syy 0; the ratio would be 0/0, so 1 is reported.
  fit.Correlation = syy > 0 ? static_cast<double>(sxy / std::sqrt(sxx * syy)) : 1.0;
  // Two points leave n - 2 = 0 to divide by, so this return must come before s2.
  if (points.size() < 3) {
    fit.InterceptError = fit.SlopeError = fit.Covariance = fit.Scatter =
        std::numeric_limits<double>::quiet_NaN();
    return fit;
  }
  const long double s2 = residuals / (n - 2);
  fit.Scatter = static_cast<double>(std::sqrt(s2));
  fit.SlopeError = static_cast<double>(std::sqrt(s2 / sxx));
  fit.InterceptError = static_cast<double>(std::sqrt(s2 * (1 / n + mx * mx / sxx)));
  fit.Covariance = static_cast<double>(-mx * s2 / sxx);
  return fit;
}

// Needs one positive sigma per point, in the order of the points. Unlike in FitLine, the errors
// come from the weights alone: doubling every sigma keeps the line but doubles its errors and
// halves Scatter.
TLineFit FitWeightedLine(const std::vector<TPlotPoint>& points, const std::vector<double>& sigmas) {
  if (points.size() < 2) throw EAnalysisError("fewer than two points to fit a line to");
  long double sw = 0, mx = 0, my = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double w = 1 / (static_cast<long double>(sigmas[i]) * sigmas[i]);
    sw += w;
    mx += w * points[i].X;
    my += w * points[i].Y;
  }
  mx /= sw;
  my /= sw;
  long double sxx = 0, sxy = 0, syy = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double w = 1 / (static_cast<long double>(sigmas[i]) * sigmas[i]);
    const long double dx = points[i].X - mx, dy = points[i].Y - my;
    sxx += w * dx * dx;
    sxy += w * dx * dy;
    syy += w * dy * dy;
  }
  if (!(sxx > 0)) throw EAnalysisError("all points of the plot lie at one abscissa");
  const long double slope = sxy / sxx, intercept = my - slope * mx;
  long double chiSquare = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double r = (points[i].Y - intercept - slope * points[i].X) / sigmas[i];
    chiSquare += r * r;
  }
  TLineFit fit;
  fit.Slope = static_cast<double>(slope);
  fit.Intercept = static_cast<double>(intercept);
  fit.Points = static_cast<int>(points.size());
  fit.Correlation = syy > 0 ? static_cast<double>(sxy / std::sqrt(sxx * syy)) : 1.0;
  fit.SlopeError = static_cast<double>(1 / std::sqrt(sxx));
  fit.InterceptError = static_cast<double>(std::sqrt(1 / sw + mx * mx / sxx));
  fit.Covariance = static_cast<double>(-mx / sxx);
  fit.Scatter = points.size() > 2 ? static_cast<double>(std::sqrt(chiSquare / (points.size() - 2)))
                                  : std::numeric_limits<double>::quiet_NaN();
  return fit;
}

TBend PolynomialBend(const std::vector<TPlotPoint>& points, const std::vector<double>& sigmas,
                     int degree, const TLineFit& line) {
  constexpr int MaxTerms = 6;
  const int terms = degree + 1;
  // At least one point more than coefficients is required: a cubic has 4 terms and needs 5 points.
  // Every early return gives a bend of zeros, which a caller cannot tell from a perfect fit.
  if (terms > MaxTerms || static_cast<int>(points.size()) <= terms) return {};
  // x scaled to [-1, 1] keeps the normal equations well conditioned.
  long double low = points.front().X, high = points.front().X;
  for (const TPlotPoint& p : points) {
    low = std::min<long double>(low, p.X);
    high = std::max<long double>(high, p.X);
  }
  const long double centre = (low + high) / 2, half = (high - low) / 2;
  if (!(half > 0)) return {};
  // Normal equations with the right-hand side in column `terms`, beside the matrix.
  long double a[MaxTerms][MaxTerms + 1] = {};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double w = 1 / (static_cast<long double>(sigmas[i]) * sigmas[i]);
    const long double u = (points[i].X - centre) / half;
    long double power[MaxTerms];
    power[0] = 1;
    for (int k = 1; k < terms; ++k) power[k] = power[k - 1] * u;
    for (int r = 0; r < terms; ++r) {
      a[r][terms] += w * power[r] * points[i].Y;
      for (int c = 0; c < terms; ++c) a[r][c] += w * power[r] * power[c];
    }
  }
  // Gauss-Jordan elimination with row pivoting: each column is cleared above and below its pivot,
  // so no back substitution is needed.
  for (int c = 0; c < terms; ++c) {
    int pivot = c;
    for (int r = c + 1; r < terms; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    // A column without a pivot means the coefficients are not determined, as with fewer distinct x
    // than terms.
    if (!(std::fabs(a[pivot][c]) > 0)) return {};
    for (int k = 0; k <= terms; ++k) std::swap(a[pivot][k], a[c][k]);
    for (int r = 0; r < terms; ++r) {
      if (r == c) continue;
      const long double f = a[r][c] / a[c][c];
      for (int k = c; k <= terms; ++k) a[r][k] -= f * a[c][k];
    }
  }
  TBend bend;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The coefficients belong to the scaled u, so x must be mapped exactly as in the fit; the line
    // below still takes the unscaled x.
    const long double u = (points[i].X - centre) / half;
    long double value = 0, power = 1;
    for (int k = 0; k < terms; ++k) {
      value += a[k][terms] / a[k][k] * power;
      power *= u;
    }
    const long double r = (points[i].Y - value) / sigmas[i];
    bend.ChiSquare += static_cast<double>(r * r);
    // Gap is in units of y, not divided by sigma, and is looked for at the points only, not
    // between them.
    bend.Gap =
        std::max(bend.Gap,
                 static_cast<double>(std::fabs(value - line.Intercept - line.Slope * points[i].X)));
  }
  return bend;
}

}  // namespace tscsim
