// The fit's parameters: the bounded change of variables the solver works in,
// the values a level's parameters stand for, their bounds, the slopes of the
// peak condition, and the background each curve's parameters make.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

inline constexpr double BoundHit = 12;  // |z| beyond: within 6e-6 of the range from a bound

// A bounded parameter is Low + (High - Low) / (1 + e^-z) of the solver's z.
double Bounded(double z, const TBounds& b);
double Unbounded(double p, const TBounds& b);
double BoundedSlope(double z, const TBounds& b);  // dp/dz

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
TBackgroundPoint BackgroundAt(EBackground background, const double* p, double top, double u);

}  // namespace tscsim::fit
