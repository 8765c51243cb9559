/*
 * Turns the Jacobian of a solved trial into the uncertainties of its parameters and judges the
 * levels by them. Covariance leaves out the fixed parameters, inverts the normal matrix of the
 * rest and puts the result back in full solver order, so that LevelCorrelation can index it by
 * level offset. AnyLevelsTrade and AllLevelsDetermined each compute that matrix anew and compare
 * pairs of levels through LevelCorrelation; the second also tests bounds, errors and peak height.
 * The trial is only read, and nothing is kept between calls.
 */
#include "analysis/fit/fit_covariance.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_eigen.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/level_peak.h"

namespace tscsim::fit {

namespace {

// The covariance of the free parameters placed among all: a fixed
// parameter's row and column stay 0.
TGslMatrix AmongAll(const gsl_matrix* free, const std::vector<std::size_t>& places,
                    std::size_t all) {
  TGslMatrix covariance(gsl_matrix_calloc(all, all));
  for (std::size_t a = 0; a < places.size(); ++a) {
    for (std::size_t b = 0; b < places.size(); ++b) {
      // With places {0, 2} of three parameters, entry (1, 0) of free goes to (2, 0).
      gsl_matrix_set(covariance.get(), places[a], places[b], gsl_matrix_get(free, a, b));
    }
  }
  return covariance;
}

}  // namespace

TGslMatrix Covariance(const TTrial& trial, bool absolute, double* conditionNumber) {
  const TProblem& problem = trial.Problem;
  const std::size_t n = problem.Points, all = problem.Parameters();
  std::vector<std::size_t> places;
  for (std::size_t k = 0; k < all; ++k) {
    if (!problem.Bounds[k].Fixed) places.push_back(k);
  }
  const std::size_t np = places.size();
  // The Jacobian's columns of the free parameters.
  TGslMatrix jacobian(gsl_matrix_alloc(n, np));
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t k = 0; k < np; ++k) {
      // The solution's Jacobian is stored row by row with a column for fixed parameters too, so
      // the stride is all, not np.
      gsl_matrix_set(jacobian.get(), r, k, trial.Solution.Jacobian[r * all + places[k]]);
    }
  }
  TGslMatrix covariance(gsl_matrix_alloc(np, np));
  gsl_multifit_nlinear_covar(jacobian.get(), 0.0, covariance.get());
  if (!absolute) {
    // Needs more points than free parameters: n - np is unsigned and would wrap. A Cost of 180
    // with 100 points and 10 free parameters doubles each variance.
    gsl_matrix_scale(covariance.get(), trial.Solution.Cost / static_cast<double>(n - np));
  }
  // Condition number of the Jacobian with columns scaled to unit length.
  TGslMatrix normal(gsl_matrix_alloc(np, np));
  gsl_blas_dgemm(CblasTrans, CblasNoTrans, 1.0, jacobian.get(), jacobian.get(), 0.0, normal.get());
  std::vector<double> norm(np);
  for (std::size_t k = 0; k < np; ++k) norm[k] = std::sqrt(gsl_matrix_get(normal.get(), k, k));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) {
      const double d = norm[a] * norm[b];
      // A column of zeros gives 0 here instead of NaN; its zero eigenvalue then makes the
      // condition number infinite.
      gsl_matrix_set(normal.get(), a, b, d > 0 ? gsl_matrix_get(normal.get(), a, b) / d : 0);
    }
  }
  TGslVector eigenvalues(gsl_vector_alloc(np));
  gsl_eigen_symm_workspace* w = gsl_eigen_symm_alloc(np);
  gsl_eigen_symm(normal.get(), eigenvalues.get(), w);
  gsl_eigen_symm_free(w);
  // The eigenvalues come unsorted and are squared singular values of the scaled Jacobian, hence
  // the root below. Two columns with cosine 0.95 give 1.95 and 0.05, a condition number of about
  // 6.2.
  const double high = gsl_vector_max(eigenvalues.get()), low = gsl_vector_min(eigenvalues.get());
  *conditionNumber = low > 0 ? std::sqrt(high / low) : std::numeric_limits<double>::infinity();
  return np == all ? std::move(covariance) : AmongAll(covariance.get(), places, all);
}

double LevelCorrelation(const TProblem& problem, const gsl_matrix* cz, std::size_t a,
                        std::size_t b) {
  const std::size_t i = problem.LevelOffset(a), j = problem.LevelOffset(b);
  double strongest = 0;
  for (std::size_t x = 0; x < problem.ExtraIndex(); ++x) {
    for (std::size_t y = 0; y < problem.ExtraIndex(); ++y) {
      const double d =
          std::sqrt(gsl_matrix_get(cz, i + x, i + x) * gsl_matrix_get(cz, j + y, j + y));
      // A fixed parameter has zero variance, so it counts as uncorrelated.
      const double r = d > 0 ? gsl_matrix_get(cz, i + x, j + y) / d : 0;
      if (std::fabs(r) > std::fabs(strongest)) strongest = r;
    }
  }
  return strongest;
}

bool AnyLevelsTrade(const TTrial& trial, bool absolute) {
  double condition = 0;
  // A positive residual variance cancels in correlations, so absolute matters here only through
  // the shared call.
  const TGslMatrix cz = Covariance(trial, absolute, &condition);
  for (std::size_t a = 0; a < trial.Problem.Levels; ++a) {
    for (std::size_t b = a + 1; b < trial.Problem.Levels; ++b) {
      if (std::fabs(LevelCorrelation(trial.Problem, cz.get(), a, b)) > TradingCorrelation)
        return true;
    }
  }
  return false;
}

bool AllLevelsDetermined(const TTrial& trial, bool absolute, double energyShare) {
  const TProblem& problem = trial.Problem;
  double condition = 0;
  const TGslMatrix cz = Covariance(trial, absolute, &condition);
  const std::vector<double>& z = trial.Solution.Z;
  const std::vector<double> p = ParameterValues(problem, z);
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    bool trades = false;
    for (std::size_t other = 0; other < problem.Levels; ++other) {
      if (other != l &&
          std::fabs(LevelCorrelation(problem, cz.get(), l, other)) > TradingCorrelation) {
        trades = true;
      }
    }
    // An extra parameter at its bound (b near 1, alpha 0 or 1) is a finding,
    // not a level the data miss.
    const std::size_t i = problem.LevelOffset(l);
    for (std::size_t k = 0; k < problem.ExtraIndex(); ++k) {
      if (std::fabs(z[i + k]) > BoundHit) return false;
      // The covariance is in the solver's z; the slope dp/dz carries the standard error over to
      // the parameter itself.
      const double error = BoundedSlope(z[i + k], problem.Bounds[i + k]) *
                           std::sqrt(std::max(0.0, gsl_matrix_get(cz.get(), i + k, i + k)));
      // With energyShare 0.3, a level at 1 eV needs an error below 0.3 eV, or below 0.5 eV if it
      // trades. The peak temperature (k = 1) has no error limit, only the bound test above.
      if (k == 0 && !(error < std::max(trades ? 0.5 : 0.0, energyShare) * p[i])) return false;
      // ln of the amount
      if (k >= 2 && !(error < (trades ? 1.0 : std::log(1.5)))) return false;
    }
    double peak = 0, height = 0;
    // The height is judged on the first curve alone, even when several are fitted together.
    LevelPeak(LevelValues(p, l, 0, problem), problem.Curves[0], &peak, &height, problem.Model(l));
    if (!(height > 0.005 * problem.Curves[0].Top)) return false;
  }
  return true;
}

}  // namespace tscsim::fit
