#include "app/analysis_window/curve_analyses.h"

#include <cmath>

#include "model/constants.h"

namespace tscsim {

std::optional<TInitialRise> InitialRiseOverRange(const std::vector<TCurvePoint>& points, double low,
                                                 double high) {
  const double k = static_cast<double>(SIConstants.BoltzmannEv());
  std::vector<double> x, y;
  for (const TCurvePoint& p : points) {
    if (p.Temperature >= low && p.Temperature <= high && p.Current > 0 &&
        std::isfinite(p.Current)) {
      // With k in eV/K this is in 1/eV, so the slope comes out in eV; 300 K gives about 38.7.
      x.push_back(1 / (k * p.Temperature));
      y.push_back(std::log(p.Current));
    }
  }
  const auto n = static_cast<double>(x.size());
  if (x.size() < 3) return std::nullopt;
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  // Points all at one temperature have no slope. Written as a negation, the test also stops a NaN.
  if (!(sxx > 0)) return std::nullopt;
  const double slope = sxy / sxx;
  double rss = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double r = y[i] - (my + slope * (x[i] - mx));
    rss += r * r;
  }
  // The slope and the mean use up two degrees of freedom, hence n - 2; three points leave one.
  const double error = x.size() > 2 ? std::sqrt(rss / (n - 2) / sxx) : 0;
  return TInitialRise{-slope, error, static_cast<int>(x.size())};
}

std::optional<TPeakShape> PeakShapeInRange(const std::vector<TCurvePoint>& points, double low,
                                           double high) {
  std::optional<std::size_t> top;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCurvePoint& p = points[i];
    if (p.Temperature >= low && p.Temperature <= high && std::isfinite(p.Current) &&
        (!top || p.Current > points[*top].Current)) {
      top = i;
    }
  }
  if (!top || !(points[*top].Current > 0)) return std::nullopt;
  const double half = points[*top].Current / 2;
  // Where the line between two neighbours crosses half the peak.
  const auto crossing = [&](std::size_t inside, std::size_t outside) {
    const TCurvePoint& a = points[inside];
    const TCurvePoint& b = points[outside];
    // With a peak of 6 the half is 3: between 4 at 300 K and 1 at 310 K it is crossed at 300 +
    // (-1)(10)/(-3) = 303.3 K.
    return a.Temperature +
           (half - a.Current) * (b.Temperature - a.Temperature) / (b.Current - a.Current);
  };
  std::optional<double> t1, t2;
  // The walk stops at the first crossing below the peak, so another peak farther out does not move
  // T1.
  for (std::size_t i = *top; i > 0; --i) {
    if (points[i - 1].Current <= half) {
      t1 = crossing(i, i - 1);
      break;
    }
  }
  for (std::size_t i = *top; i + 1 < points.size(); ++i) {
    if (points[i + 1].Current <= half) {
      t2 = crossing(i, i + 1);
      break;
    }
  }
  if (!t1 || !t2) return std::nullopt;
  TPeakShape shape;
  shape.PeakTemperature = points[*top].Temperature;
  shape.PeakCurrent = points[*top].Current;
  shape.LowHalf = *t1;
  shape.HighHalf = *t2;
  const double tm = shape.PeakTemperature;
  shape.Energies = ChenEnergies(tm, tm - *t1, *t2 - tm, *t2 - *t1, SIConstants.BoltzmannEv());
  return shape;
}

}  // namespace tscsim
