/*
 * Solves one candidate number of levels and scores it with a BIC. FitLevels copies the base
 * problem and sets count and background before the bounds and starts, which are built from them;
 * it then solves, may reweight and solve again, and leaves the score to SetBic. Finish resumes a
 * trial that stopped short of convergence.
 */
#include "analysis/fit/fit_trial.h"

#include <cmath>
#include <limits>
#include <utility>

#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/gsl_solver.h"
#include "analysis/fit/level_starts.h"
#include "analysis/fit/solve_from_starts.h"

namespace tscsim::fit {

double InformationCriterion(double cost, std::size_t n, std::size_t np, double penalty,
                            bool absolute) {
  // With cost 50, n 100, np 4 and penalty ln 100 = 4.61, the relative form gives 100 ln 0.5 + 18.4
  // = -50.9, the absolute one 50 + 18.4 = 68.4; the two scales must not be mixed in a comparison.
  const double fit = absolute ? cost : static_cast<double>(n) * std::log(cost / n);
  return fit + penalty * static_cast<double>(np);
}

void SetBic(TTrial& trial, bool absolute) {
  if (trial.Solution.Cost < std::numeric_limits<double>::infinity()) {
    const TProblem& problem = trial.Problem;
    const std::size_t measured =
        problem.MeasuredPoints > 0 ? problem.MeasuredPoints : problem.Points;
    trial.Bic = InformationCriterion(trial.Solution.Cost, problem.Points, problem.FreeParameters(),
                                     std::log(static_cast<double>(measured)), absolute);
  }
}

TTrial FitLevels(const TProblem& base, std::size_t levels, EBackground background,
                 const std::vector<TStartPeak>& peaks, const TTrial* smaller, bool absolute,
                 EWeights weights, bool search, const std::vector<TLevelStart>& given) {
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  TTrial trial;
  trial.Problem = base;
  trial.Problem.Levels = levels;
  trial.Problem.Background = background;
  if (search) trial.Problem.MaxSteps = SearchSteps;
  SetBounds(trial.Problem);
  std::vector<std::vector<double>> starts =
      given.empty() ? LevelStarts(trial.Problem, peaks, smaller)
                    : std::vector<std::vector<double>>{StartVector(trial.Problem, given, 1.0)};
  if (base.CostlyDerivatives()) {
    starts = {FirstOrderStart(trial.Problem, starts)};
  }
  // Agreeing starts end it; a count asked for alone solves every start where
  // these leave doubt (FitCount).
  trial.Solution = SolveFromStarts(trial.Problem, starts);
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  if (weights != EWeights::None && weights != EWeights::Sigma) {
    // Weights from the fitted model in place of the data, twice: the far
    // tails then weigh as the model says and not by a floor.
    for (int round = 0; round < 2 && !trial.Solution.Z.empty(); ++round) {
      ReweightFromModel(trial.Problem, trial.Solution, weights);
      TSolution again = Solve(trial.Problem, ParameterValues(trial.Problem, trial.Solution.Z));
      if (Cancelled(base.Cancel)) throw EFitCancelled();
      // The weights have changed, so the new cost is not compared with the old: a solution with
      // values replaces it, a failed solve ends the rounds.
      if (again.Z.empty()) break;
      trial.Solution = std::move(again);
    }
  }
  SetBic(trial, absolute);
  return trial;
}

void Finish(TTrial& trial, bool absolute) {
  // Set before the early return, so that a converged trial also carries the full step limit into
  // later solves.
  trial.Problem.MaxSteps = FullSteps;
  if (trial.Solution.Z.empty() || trial.Solution.Converged) return;
  TSolution solution = Solve(trial.Problem, ParameterValues(trial.Problem, trial.Solution.Z));
  if (Cancelled(trial.Problem.Cancel)) throw EFitCancelled();
  // Here the weights are the same, so costs compare directly; a failed solve has infinite cost and
  // loses to a finite one.
  if (solution.Cost <= trial.Solution.Cost) {
    trial.Solution = std::move(solution);
    SetBic(trial, absolute);
  }
}

}  // namespace tscsim::fit
