// The arguments that ComputeCurve hands to exp, recomputed step by step with
// the same operations, for proving the exponential on the arguments a run
// really uses.
#pragma once

#include <vector>

#include "core/curve.h"
#include "core/run_parameters.h"

namespace tscsim {

struct TRunExpArguments {
  // Every argument in the order of evaluation, those beyond the range bounds
  // included: per point the new grid terms, then the start and end terms,
  // then the current's exponent.
  std::vector<double> Arguments;
  // The points computed from them with MPFR's exponential: equal bit for bit
  // to ComputeCurve's when the recomputation follows the run exactly.
  std::vector<TCurvePoint> Points;
};

// For parameters that pass the checks and raise no floating-point error.
TRunExpArguments CollectRunExpArguments(const TRunParameters& params);

}  // namespace tscsim
