#include "analysis/fit/every_point.h"

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/fit_trial.h"
#include "analysis/fit/gsl_solver.h"

namespace tscsim::fit {

namespace {

// The solution at the parameters p, unsolved: the solver's values and cost.
TSolution At(const TProblem& problem, const std::vector<double>& p) {
  TSolution solution;
  solution.Z.resize(p.size());
  for (std::size_t k = 0; k < p.size(); ++k) solution.Z[k] = Unbounded(p[k], problem.Bounds[k]);
  solution.Cost = 0;
  for (const double f : ScaledResiduals(problem, solution.Z)) solution.Cost += f * f;
  return solution;
}

// The weights of a trial on means given to every point of their means: each
// point has the noise of its mean times sqrt(m), as the trial weighed it.
void WeightsOfMeans(TProblem& measured, const TProblem& means) {
  for (std::size_t c = 0; c < measured.Curves.size(); ++c) {
    const TCurveData& mean = means.Curves[c];
    std::vector<double>& weight = measured.Curves[c].Weight;
    std::size_t point = 0;
    for (std::size_t i = 0; i < mean.T.size(); ++i) {
      const double per = mean.PerMean.empty() ? 1 : mean.PerMean[i];
      for (std::size_t k = 0; k < static_cast<std::size_t>(per); ++k, ++point) {
        weight[point] = mean.Weight[i] * std::sqrt(per);
      }
    }
  }
}

}  // namespace

TTrial OnEveryPoint(const TProblem& measured, const TTrial& onMeans, EWeights weights,
                    bool absolute, bool solve) {
  TTrial trial;
  trial.Problem = measured;
  trial.Problem.Levels = onMeans.Problem.Levels;
  trial.Problem.Background = onMeans.Problem.Background;
  trial.Problem.MaxSteps = FullSteps;
  SetBounds(trial.Problem);
  if (onMeans.Solution.Z.empty()) return trial;
  std::vector<double> p = ParameterValues(onMeans.Problem, onMeans.Solution.Z);
  const bool fromModel = weights != EWeights::None && weights != EWeights::Sigma;
  // Weights from a model as the means had them: data-based weights would
  // weigh the points otherwise than the means were.
  if (fromModel) WeightsOfMeans(trial.Problem, onMeans.Problem);
  if (!solve) {
    trial.Solution = At(trial.Problem, p);
    SetBic(trial, absolute);
    return trial;
  }
  trial.Solution = Solve(trial.Problem, p);
  if (Cancelled(measured.Cancel)) throw EFitCancelled();
  for (int round = 0; fromModel && round < 2 && !trial.Solution.Z.empty(); ++round) {
    ReweightFromModel(trial.Problem, trial.Solution, weights);
    TSolution again = Solve(trial.Problem, ParameterValues(trial.Problem, trial.Solution.Z));
    if (Cancelled(measured.Cancel)) throw EFitCancelled();
    if (again.Z.empty()) break;
    trial.Solution = std::move(again);
  }
  SetBic(trial, absolute);
  return trial;
}

}  // namespace tscsim::fit
