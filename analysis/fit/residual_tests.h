// What the residuals of a fit say: the Wald-Wolfowitz runs test on their
// signs, a low-temperature tail off the model (a background), and a shape
// the model misses (long runs, or a bump beside the peaks).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// The runs of one sign in a sequence of residuals (zeros passed over).
struct TSignRuns {
  std::size_t Plus = 0, Minus = 0, Runs = 0;
  void Add(double residual);
  // A new sequence (another curve): its first sign starts a run.
  void Restart() { previous_ = 0; }
  // The Wald-Wolfowitz z: near 0 for noise, far below 0 for long runs.
  double Z() const;

 private:
  int previous_ = 0;
};

// The runs z of the solver's residuals (model - y) / weight where the model
// is above 5 % of each curve's top; minus infinity for fewer than ten of
// either sign.
double RunsZ(const TProblem& problem, std::span<const double> residuals);

struct TResidualTest {
  bool Background = false;  // a tail above or below the model
  bool Shape = false;       // runs of one sign across the peaks
  std::string Side;
};

// The first curve's data against the model (with the background in it) at
// its points.
TResidualTest LookAtResiduals(const TProblem& problem, const std::vector<double>& model,
                              const std::vector<double>& background);

}  // namespace tscsim::fit
