// The residuals (model - y) / weight of every point of the fit's curves and
// their Jacobian by the solver's values, with analytic derivatives of each
// level's current.
#pragma once

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <vector>

#include "analysis/fit/fit_problem.h"

namespace tscsim::fit {

// Residuals and their Jacobian in the solver's values z, row-major n x p.
class TEvaluator {
 public:
  explicit TEvaluator(const TProblem& problem) : problem_(problem) {}

  // The Jacobian only where one is given. False, with f set to 0, once the
  // fit is cancelled.
  bool Evaluate(const gsl_vector* z, gsl_vector* f, gsl_matrix* jacobian);

 private:
  const TProblem& problem_;
  // Kept from call to call: an iteration allocates nothing.
  std::vector<double> p_, slope_;
  std::vector<long double> model_;
  std::vector<TLevelPoint> points_;
};

// The residuals (model - y) / weight at the solver's values z, all curves.
std::vector<double> ScaledResiduals(const TProblem& problem, const std::vector<double>& z);

// The data minus the model of a solution, on the first curve.
std::vector<double> FirstResiduals(const TProblem& problem, const TSolution& solution);

}  // namespace tscsim::fit
