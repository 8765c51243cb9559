#include "analysis/fit/gsl_solver.h"

#include <gsl/gsl_blas.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/gsl_handles.h"
#include "analysis/fit/residual_tests.h"

namespace tscsim::fit {

namespace {

// GSL asks for f and then for the Jacobian at the same point: both come from
// one evaluation, kept until the point changes.
struct TSolveContext {
  TEvaluator Evaluator;
  gsl_vector* CachedZ = nullptr;
  gsl_matrix* CachedJacobian = nullptr;
  gsl_vector* Scratch = nullptr;  // the residuals of a Jacobian asked for alone
  bool LazyJacobian = false;
  // With fixed parameters the solver moves the free ones, at these places of
  // all the parameters (AllZ, whose fixed places stay); null when all are free.
  std::vector<std::size_t> Free;
  gsl_vector* AllZ = nullptr;
  gsl_matrix* AllJacobian = nullptr;

  bool Evaluate(const gsl_vector* z, gsl_vector* f, gsl_matrix* jacobian) {
    if (AllZ == nullptr) return Evaluator.Evaluate(z, f, jacobian);
    for (std::size_t k = 0; k < Free.size(); ++k)
      gsl_vector_set(AllZ, Free[k], gsl_vector_get(z, k));
    if (!Evaluator.Evaluate(AllZ, f, jacobian ? AllJacobian : nullptr)) return false;
    if (jacobian) {
      for (std::size_t k = 0; k < Free.size(); ++k) {
        gsl_vector_const_view column = gsl_matrix_const_column(AllJacobian, Free[k]);
        gsl_matrix_set_col(jacobian, k, &column.vector);
      }
    }
    return true;
  }
};

// Where the derivatives cost little they come with every f; where they cost
// much (a Gaussian level), only when GSL asks for the Jacobian, so that a
// rejected step costs the currents alone.
int Residuals(const gsl_vector* z, void* context, gsl_vector* f) {
  auto& s = *static_cast<TSolveContext*>(context);
  if (s.LazyJacobian) {
    gsl_vector_set_all(s.CachedZ, std::numeric_limits<double>::quiet_NaN());
    return s.Evaluate(z, f, nullptr) ? GSL_SUCCESS : GSL_EFAILED;
  }
  if (!s.Evaluate(z, f, s.CachedJacobian)) return GSL_EFAILED;
  gsl_vector_memcpy(s.CachedZ, z);
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* z, void* context, gsl_matrix* jacobian) {
  auto& s = *static_cast<TSolveContext*>(context);
  if (!gsl_vector_equal(z, s.CachedZ)) {
    if (!s.Evaluate(z, s.Scratch, s.CachedJacobian)) return GSL_EFAILED;
    gsl_vector_memcpy(s.CachedZ, z);
  }
  gsl_matrix_memcpy(jacobian, s.CachedJacobian);
  return GSL_SUCCESS;
}

double Cost(const gsl_multifit_nlinear_workspace* workspace) {
  const gsl_vector* residuals = gsl_multifit_nlinear_residual(workspace);
  double cost = 0;
  gsl_blas_ddot(residuals, residuals, &cost);
  return cost;
}

// The solver's steps until GSL's tests of step and gradient say converged
// (then true), until the cost stalls, or maxSteps steps. Stalled: the last
// StallSteps steps together lowered it by less than 1e-5 of the residual
// variance (cost / dof), where a start crawls along a valley the data do not
// determine; what is left to gain moves the determined parameters by far less
// than their errors.
bool Iterate(gsl_multifit_nlinear_workspace* workspace, std::size_t dof, int maxSteps) {
  constexpr int StallSteps = 5;
  std::array<double, StallSteps> costs{};  // the cost of step s at s % StallSteps
  costs[0] = Cost(workspace);
  for (int step = 1; step <= maxSteps; ++step) {
    const int status = gsl_multifit_nlinear_iterate(workspace);
    if (status == GSL_ENOPROG && step == 1) break;
    int info = 0;
    if (gsl_multifit_nlinear_test(1e-10, 1e-10, 1e-12, &info, workspace) == GSL_SUCCESS) {
      return true;
    }
    const double cost = Cost(workspace);
    const double before = costs[step % costs.size()];  // StallSteps steps ago
    costs[step % costs.size()] = cost;
    if (step >= StallSteps && before - cost < 1e-5 * cost / static_cast<double>(dof)) break;
  }
  return false;
}

}  // namespace

TSolution Solve(const TProblem& problem, const std::vector<double>& start) {
  const std::size_t n = problem.Points, all = problem.Parameters(), np = problem.FreeParameters();
  TSolution solution;
  if (n <= np) return solution;
  TGslVector allZ(gsl_vector_alloc(all));
  std::vector<std::size_t> free;
  for (std::size_t k = 0; k < all; ++k) {
    gsl_vector_set(allZ.get(), k, Unbounded(start[k], problem.Bounds[k]));
    if (!problem.Bounds[k].Fixed) free.push_back(k);
  }
  TGslVector z(gsl_vector_alloc(np));
  for (std::size_t k = 0; k < np; ++k)
    gsl_vector_set(z.get(), k, gsl_vector_get(allZ.get(), free[k]));
  TGslVector cachedZ(gsl_vector_alloc(np)), scratch(gsl_vector_alloc(n));
  TGslMatrix cachedJacobian(gsl_matrix_alloc(n, np));
  const bool someFixed = np < all;
  TGslMatrix allJacobian(someFixed ? gsl_matrix_calloc(n, all) : nullptr);
  TSolveContext context{TEvaluator(problem),
                        cachedZ.get(),
                        cachedJacobian.get(),
                        scratch.get(),
                        problem.CostlyDerivatives(),
                        free,
                        someFixed ? allZ.get() : nullptr,
                        allJacobian.get()};
  gsl_vector_set_all(cachedZ.get(), std::numeric_limits<double>::quiet_NaN());

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.n = n;
  fdf.p = np;
  fdf.params = &context;
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  parameters.scale = gsl_multifit_nlinear_scale_more;
  TGslWorkspace workspace(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, np));
  if (!workspace || gsl_multifit_nlinear_init(z.get(), &fdf, workspace.get()) != GSL_SUCCESS) {
    return solution;
  }
  // Any ending counts (also "no further progress", usual on exact data): the
  // starts are compared by their cost.
  const bool converged = Iterate(workspace.get(), n - np, problem.MaxSteps);
  if (Cancelled(problem.Cancel)) return solution;
  const double cost = Cost(workspace.get());
  if (!std::isfinite(cost)) return solution;
  solution.Cost = cost;
  solution.Converged = converged;
  const gsl_vector* residuals = gsl_multifit_nlinear_residual(workspace.get());
  solution.RunsZ = RunsZ(problem, std::span<const double>(residuals->data, residuals->size));
  // Z and the Jacobian over all parameters: a fixed one keeps its place, with
  // a column of zeros.
  const gsl_vector* position = gsl_multifit_nlinear_position(workspace.get());
  solution.Z.assign(allZ->data, allZ->data + all);
  for (std::size_t k = 0; k < np; ++k) solution.Z[free[k]] = gsl_vector_get(position, k);
  const gsl_matrix* jacobian = gsl_multifit_nlinear_jac(workspace.get());
  solution.Jacobian.assign(n * all, 0.0);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t k = 0; k < np; ++k)
      solution.Jacobian[r * all + free[k]] = gsl_matrix_get(jacobian, r, k);
  }
  return solution;
}

}  // namespace tscsim::fit
