// The measured curves as the fit uses them: binned when long, weighted by the
// noise the settings assume (and again from a fitted model), with the scales
// the parameters are taken in; and the same problem on fewer points.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// Curve index of data prepared for the fit. A long curve is fitted on the
// means of consecutive points: said in notes, and the first curve's means
// put in binned.
TCurveData PrepareCurve(const TFitData& data, const TFitSettings& settings, std::size_t index,
                        TFitResult& notes, std::vector<TCurvePoint>& binned);

// ln of the density (or scale) that the area under the curve stands for.
double LogTotalAmount(const TCurveData& curve);

// The weights of relative or Poisson noise from the model of a solution.
void ReweightFromModel(TProblem& problem, const TSolution& solution, EWeights weights);

// The problem on the means of consecutive points of each curve, at most
// most of them per curve, weighted as means (sigma over sqrt(m)).
TProblem MeansOfPoints(const TProblem& problem, std::size_t most);

// The problem on every m-th point of each curve.
TProblem EveryMth(const TProblem& problem, std::size_t m);

}  // namespace tscsim::fit
