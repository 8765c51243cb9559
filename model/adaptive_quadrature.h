// Adaptive Gauss-Kronrod quadrature (7-point Gauss, 15-point Kronrod) in
// extended precision: the interval with the largest error estimate is halved
// until the estimates add up to at most relativeTolerance times the integral.
// The estimate of an interval is QUADPACK's: |K15 - G7| scaled down by the
// spread of the integrand, which on smooth integrands still lies above the
// error of the K15 value that is kept; never below 50 units of rounding.
#pragma once

#include <functional>
#include <vector>

namespace tscsim {

struct TQuadrature {
  long double Value = 0;
  long double ErrorEstimate = 0;  // the sum of |K15 - G7| over the final intervals
  int Intervals = 0;
};

// The integral of f over [breakpoints.front(), breakpoints.back()], starting
// from the intervals between the given rising breakpoints, with at most
// maxIntervals intervals in the end.
TQuadrature IntegrateAdaptive(const std::function<long double(long double)>& f,
                              const std::vector<long double>& breakpoints,
                              long double relativeTolerance, int maxIntervals = 400);

}  // namespace tscsim
