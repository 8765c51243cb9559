// The arguments that a run hands to exp, collected through the run's own hook
// while MPFR's exponential stands in for the fast one, for proving the
// exponential on the arguments a run really uses.
#pragma once

#include <vector>

#include "core/curve.h"
#include "core/run_parameters.h"

namespace tscsim {

struct TRunExpArguments {
  // Every argument in the order of evaluation, those beyond the range bounds
  // included.
  std::vector<double> Arguments;
  // The points computed with MPFR's exponential: equal bit for bit to
  // ComputeCurve's when the fast exponential is correctly rounded on them.
  std::vector<TCurvePoint> Points;
};

// For parameters that pass the checks and raise no floating-point error.
TRunExpArguments CollectRunExpArguments(const TRunParameters& params);

}  // namespace tscsim
