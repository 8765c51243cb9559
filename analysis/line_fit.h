// A straight line y = a + b x fitted by least squares to the points of an
// Arrhenius-type plot, with the standard errors the scatter of the points
// about the line implies (s^2 = sum of squared residuals / (n - 2)).
#pragma once

#include <vector>

#include "core/errors.h"

namespace tscsim {

// An analysis that the data cannot give (too few points, a slope of the wrong
// sign); the message says why, in the command line's language.
class EAnalysisError : public Exception {
 public:
  using Exception::Exception;
};

struct TPlotPoint {
  double X = 0, Y = 0;
};

struct TLineFit {
  double Intercept = 0, Slope = 0;
  // Standard errors, and the covariance of intercept and slope; NaN with only
  // two points, where the scatter cannot be known.
  double InterceptError = 0, SlopeError = 0, Covariance = 0;
  double Scatter = 0;      // s, the points' standard deviation about the line
  double Correlation = 0;  // Pearson's r of the points
  int Points = 0;
};

// Throws EAnalysisError with fewer than two points or all x equal.
//   {(0, 1), (1, 3), (2, 5)} -> a 1, b 2, errors 0.
TLineFit FitLine(const std::vector<TPlotPoint>& points);

// The line weighted by 1/sigma^2 of each point's y, with the errors the sigmas
// give (Scatter is then the root of the reduced chi-square, 1 for points that
// scatter as their sigmas say). Throws as FitLine.
TLineFit FitWeightedLine(const std::vector<TPlotPoint>& points, const std::vector<double>& sigmas);

// The chi-square of the polynomial of the given degree (at most 5) fitted to
// points weighted by 1/sigma^2, and its largest distance from the given line
// over the points: how far the points bend away from a line.
struct TBend {
  double ChiSquare = 0;  // of the polynomial
  double Gap = 0;        // largest |polynomial - line| at the points
};
TBend PolynomialBend(const std::vector<TPlotPoint>& points, const std::vector<double>& sigmas,
                     int degree, const TLineFit& line);

}  // namespace tscsim
