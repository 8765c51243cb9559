#include "analysis/line_fit.h"

#include <cmath>
#include <limits>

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
  long double sxx = 0, sxy = 0, syy = 0;
  for (const TPlotPoint& p : points) {
    const long double dx = p.X - mx, dy = p.Y - my;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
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
  fit.Correlation = syy > 0 ? static_cast<double>(sxy / std::sqrt(sxx * syy)) : 1.0;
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

}  // namespace tscsim
