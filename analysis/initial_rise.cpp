#include "analysis/initial_rise.h"

#include <cmath>
#include <cstddef>

namespace tscsim {

std::size_t LargestCurrentIndex(const std::vector<TCurvePoint>& points) {
  std::size_t top = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].Current > points[top].Current) top = i;
  }
  return top;
}

TInitialRise InitialRise(const std::vector<TCurvePoint>& points,
                         const TInitialRiseSettings& settings,
                         const TPhysicalConstants& constants) {
  const std::size_t top = LargestCurrentIndex(points);
  const bool explicitRange = settings.Low || settings.High;
  const double limit = settings.Fraction * (points.empty() ? 0 : points[top].Current);
  TInitialRise rise;
  std::vector<TPlotPoint> used;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCurvePoint& p = points[i];
    if (!(p.Current > 0) || !std::isfinite(p.Current)) continue;
    const TPlotPoint plot{1 / p.Temperature, std::log(p.Current)};
    const bool inRange = explicitRange ? (!settings.Low || p.Temperature >= *settings.Low) &&
                                             (!settings.High || p.Temperature <= *settings.High)
                                       : i < top && p.Current <= limit;
    rise.Plot.push_back(plot);
    rise.Used.push_back(inRange);
    if (!inRange) continue;
    if (used.empty()) rise.Low = p.Temperature;
    rise.High = p.Temperature;
    used.push_back(plot);
  }
  if (used.size() < 3) {
    throw EAnalysisError(
        "the initial rise needs at least three points with a current above "
        "zero in its range, found " +
        std::to_string(used.size()));
  }
  rise.Line = FitLine(used);
  const long double k = constants.BoltzmannEv();
  rise.Energy = static_cast<double>(-rise.Line.Slope * k);
  rise.EnergyError = static_cast<double>(rise.Line.SlopeError * k);
  return rise;
}

}  // namespace tscsim
