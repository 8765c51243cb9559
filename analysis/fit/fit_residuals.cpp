/*
 * Turns the solver's unbounded values into weighted residuals and, on request, their analytic
 * Jacobian. An evaluation maps z to bounded parameters, sums the levels' currents for one curve
 * after another, adds that curve's background and writes its rows below those of the curves before
 * it. The evaluator's buffers are overwritten by the next call, so two threads must not share one
 * evaluator. The free functions run a single evaluation without a Jacobian and hand back plain
 * vectors.
 */
#include "analysis/fit/fit_residuals.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/gsl_handles.h"

namespace tscsim::fit {

bool TEvaluator::Evaluate(const gsl_vector* z, gsl_vector* f, gsl_matrix* jacobian) {
  const std::size_t np = problem_.Parameters();
  std::vector<double>& p = p_;
  std::vector<double>& slope = slope_;
  p.resize(np);
  slope.resize(np);
  for (std::size_t k = 0; k < np; ++k) {
    // The slope is the derivative of the parameter by z. Jacobian columns are multiplied by it,
    // because the solver steps in z and not in p.
    p[k] = Bounded(gsl_vector_get(z, k), problem_.Bounds[k]);
    slope[k] = BoundedSlope(gsl_vector_get(z, k), problem_.Bounds[k]);
  }
  // Entries not written below must be 0: a level's amount for one curve does not move the points
  // of another, nor does another curve's background.
  if (jacobian) gsl_matrix_set_zero(jacobian);
  std::size_t row0 = 0;
  for (std::size_t c = 0; c < problem_.Curves.size(); ++c) {
    const TCurveData& curve = problem_.Curves[c];
    const std::size_t n = curve.T.size();
    model_.assign(n, 0);
    for (std::size_t l = 0; l < problem_.Levels; ++l) {
      const TLevelValues values = LevelValues(p, l, c, problem_);
      points_.resize(n);
      const TLevelKinetics& model = problem_.Model(l);
      // A costly kinetics a few points at a time, so that a cancel is seen
      // within a few points.
      const std::size_t chunk = model.CostlyDerivatives() && problem_.Cancel ? 16 : n;
      for (std::size_t from = 0; from < n; from += chunk) {
        if (Cancelled(problem_.Cancel)) {
          gsl_vector_set_zero(f);
          return false;
        }
        const std::size_t count = std::min(chunk, n - from);
        model.Evaluate(values, curve.Heating, std::span<const double>(curve.T).subspan(from, count),
                       std::span<TLevelPoint>(points_).subspan(from, count), jacobian != nullptr);
      }
      const std::size_t i = problem_.LevelOffset(l), extras = model.Extras().size();
      // The frequency is no parameter but follows from energy and peak temperature, so a change of
      // either also reaches the current through ln nu. Energy acts directly as well, through Theta
      // = E / k, hence the division by k in dE.
      const TFrequencySlopes nu = PeakConditionSlopes(values.Theta, p[i + 1]);
      for (std::size_t k = 0; k < n; ++k) {
        const TLevelPoint& point = points_[k];
        model_[k] += point.Current;
        if (!jacobian) continue;
        const double w = curve.Weight[k];
        const double dE =
            static_cast<double>((point.dTheta + point.dLogFrequency * nu.Theta) / BoltzmannEv / w);
        const double dTm = static_cast<double>(point.dLogFrequency * nu.PeakTemperature / w);
        const double dA = static_cast<double>(point.dLogCharge / w);
        double* row = gsl_matrix_ptr(jacobian, row0 + k, 0);
        row[i] = std::isfinite(dE) ? dE * slope[i] : 0;
        row[i + 1] = std::isfinite(dTm) ? dTm * slope[i + 1] : 0;
        // Only this curve's amount: for the second curve (c = 1) that is column i + 3, while i + 2
        // stays 0 in its rows.
        row[i + 2 + c] = std::isfinite(dA) ? dA * slope[i + 2 + c] : 0;
        for (std::size_t e = 0; e < extras; ++e) {
          const std::size_t column = i + problem_.ExtraIndex() + e;
          const double dX = static_cast<double>(point.dExtra[e] / w);
          row[column] = std::isfinite(dX) ? dX * slope[column] : 0;
        }
      }
    }
    const std::size_t nb = BackgroundParameterCount(problem_.Background);
    const std::size_t b = problem_.BackgroundOffset() + c * nb;
    for (std::size_t k = 0; k < n; ++k) {
      // Position along the curve in units of its span: with First 100 K and Span 200 K, a point at
      // 150 K has u = 0.25.
      const double u = (curve.T[k] - curve.First) / curve.Span;
      const TBackgroundPoint background =
          BackgroundAt(problem_.Background, p.data() + b, curve.Top, u);
      const double w = curve.Weight[k];
      double r = static_cast<double>((model_[k] + background.Value - curve.Y[k]) / w);
      if (!std::isfinite(r)) r = 1e10;  // keeps the solver away without ending it
      gsl_vector_set(f, row0 + k, r);
      if (jacobian && nb > 0) {
        gsl_matrix_set(jacobian, row0 + k, b, background.D0 / w * slope[b]);
        if (nb > 1) gsl_matrix_set(jacobian, row0 + k, b + 1, background.D1 / w * slope[b + 1]);
      }
    }
    row0 += n;
  }
  return true;
}

std::vector<double> ScaledResiduals(const TProblem& problem, const std::vector<double>& z) {
  TEvaluator evaluator(problem);
  TGslVector at(gsl_vector_alloc(z.size())), f(gsl_vector_alloc(problem.Points));
  std::copy(z.begin(), z.end(), at->data);
  evaluator.Evaluate(at.get(), f.get(), nullptr);
  return {f->data, f->data + problem.Points};
}

std::vector<double> FirstResiduals(const TProblem& problem, const TSolution& solution) {
  const std::vector<double> f = ScaledResiduals(problem, solution.Z);
  const TCurveData& curve = problem.Curves[0];
  std::vector<double> residual(curve.T.size());
  // Undoes r = (model - y) / weight and turns its sign: y = 5, model 4 and weight 0.5 give f = -2,
  // returned as 1. The first curve's rows come first in f, so i serves both.
  for (std::size_t i = 0; i < curve.T.size(); ++i) residual[i] = -f[i] * curve.Weight[i];
  return residual;
}

}  // namespace tscsim::fit
