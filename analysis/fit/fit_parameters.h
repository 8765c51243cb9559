// The fit's parameters: the bounded change of variables the solver works in,
// the values a level's parameters stand for, their bounds, the slopes of the
// peak condition, and the background each curve's parameters make.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

inline constexpr double BoundHit = 12;  // |z| beyond: within 6e-6 of the range from a bound

// A bounded parameter is Low + (High - Low) / (1 + e^-z) of the solver's z.
// Inline, as the background below: the residuals call them at every point.
inline double Bounded(double z, const TBounds& b) {
  return b.Open ? z : b.Low + (b.High - b.Low) / (1 + std::exp(-z));
}
double Unbounded(double p, const TBounds& b);
inline double BoundedSlope(double z, const TBounds& b) {  // dp/dz
  if (b.Open) return 1;
  const double s = 1 / (1 + std::exp(-z));
  return (b.High - b.Low) * s * (1 - s);
}

// The parameters that the solver's values z stand for.
std::vector<double> ParameterValues(const TProblem& problem, const std::vector<double>& z);

// The level's natural values on curve c from the parameters p.
TLevelValues LevelValues(const std::vector<double>& p, std::size_t level, std::size_t c,
                         const TProblem& problem);

// The bounds of every parameter of the problem's levels and background.
void SetBounds(TProblem& problem);

// d ln nu / d theta and d ln nu / d Tm of the first-order peak condition that
// gives the frequency from the activation temperature theta and the peak
// temperature Tm.
struct TFrequencySlopes {
  long double Theta = 0, PeakTemperature = 0;
};
TFrequencySlopes PeakConditionSlopes(long double theta, long double peakTemperature);

// The background at u = (T - First) / Span of a curve of the given top from
// its parameters p[0], p[1], and its derivatives by them.
struct TBackgroundPoint {
  double Value = 0, D0 = 0, D1 = 0;
};
inline TBackgroundPoint BackgroundAt(EBackground background, const double* p, double top,
                                     double u) {
  TBackgroundPoint point;
  switch (background) {
    case EBackground::Constant:
      point.Value = p[0] * top;
      point.D0 = top;
      break;
    case EBackground::Linear:
      point.Value = (p[0] + p[1] * u) * top;
      point.D0 = top;
      point.D1 = u * top;
      break;
    case EBackground::Exponential:
      point.Value = top * std::exp(p[0] + p[1] * u);
      point.D0 = point.Value;
      point.D1 = point.Value * u;
      break;
    default:
      break;
  }
  return point;
}

}  // namespace tscsim::fit
