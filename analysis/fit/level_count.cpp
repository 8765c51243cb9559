#include "analysis/fit/level_count.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "analysis/fit/every_point.h"
#include "analysis/fit/fit_covariance.h"
#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/fit_trial.h"
#include "analysis/fit/gsl_solver.h"
#include "analysis/fit/level_starts.h"
#include "analysis/fit/progress_report.h"
#include "analysis/fit/solve_from_starts.h"

namespace tscsim::fit {

namespace {

// A search of the number of levels ends after this many counts in a row that
// do not lower the BIC, once the residuals look like noise or those counts'
// levels are not all determined.
constexpr int CountsWithoutGain = 2;
constexpr double ClearBicGain = 2;             // a lower BIC by less is no gain
constexpr std::size_t PointsPerParameter = 3;  // at least, for a count to be tried
// Counts of a clearly lower BIC than the determined choice fitted further, at most.
constexpr std::size_t FinishedCandidates = 3;
// A curve of more points (or binned, measured with more) has its count
// searched on means of its points, at most SearchMeans of them: the search's
// cost grows with the points, and means weighted as means tell the counts
// apart as the points do.
constexpr std::size_t SearchedOnMeansAbove = 4000;
constexpr std::size_t SearchMeans = 1000;

// The BIC of one level less than a trial from its first peak start alone, with the steps of a
// search, on the trial's weights: at or above that count's best, enough to say that BIC prefers it.
double FewerBicBound(const TTrial& trial, const std::vector<TStartPeak>& peaks, bool absolute) {
  TTrial fewer;
  fewer.Problem = trial.Problem;
  fewer.Problem.Levels -= 1;
  fewer.Problem.MaxSteps = SearchSteps;
  SetBounds(fewer.Problem);
  fewer.Solution = Solve(fewer.Problem, LevelStarts(fewer.Problem, peaks, nullptr).front());
  if (Cancelled(trial.Problem.Cancel)) throw EFitCancelled();
  SetBic(fewer, absolute);
  return fewer.Bic;
}

// A count asked for alone: from the peaks, until agreeing starts end it. Where
// doubt remains (a shape in the residuals, a bound, a level not determined or
// two that trade), also from every peak start, grown from the fit of one
// level less, then spread about the best; and the fit of one level less says
// whether BIC prefers it.
TTrial FitCount(const TProblem& base, std::size_t levels, EBackground background,
                const std::vector<TStartPeak>& peaks, bool absolute, EWeights weights) {
  TTrial trial = FitLevels(base, levels, background, peaks, nullptr, absolute, weights);
  if (levels < 2 || base.CostlyDerivatives() || trial.Solution.Z.empty()) return trial;
  // Clear, determined levels apart from each other need only a bound of the
  // BIC of one level less: a broad level beside a narrow one on a noise bump
  // looks settled too.
  if (Clear(trial.Solution) && AllLevelsDetermined(trial, absolute, SharpEnergyShare) &&
      !AnyLevelsTrade(trial, absolute)) {
    trial.FewerBic = FewerBicBound(trial, peaks, absolute);
    return trial;
  }
  const TTrial fewer = FitLevels(base, levels - 1, background, peaks, nullptr, absolute, weights);
  trial.FewerBic = fewer.Bic;
  if (fewer.Solution.Z.empty()) return trial;
  TSolution every =
      SolveFromStarts(trial.Problem, LevelStarts(trial.Problem, peaks, nullptr), true);
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  if (every.Cost < trial.Solution.Cost) {
    trial.Solution = std::move(every);
    SetBic(trial, absolute);
  }
  std::vector<std::vector<double>> grown;
  for (const std::vector<TLevelStart>& start : GrownStarts(fewer.Problem, fewer.Solution)) {
    grown.push_back(StartVector(trial.Problem, start, 1.0));
  }
  for (int round = 0; round < 2; ++round) {
    TSolution solution = SolveFromStarts(trial.Problem, grown, true);
    if (Cancelled(base.Cancel)) throw EFitCancelled();
    if (solution.Cost < trial.Solution.Cost) {
      trial.Solution = std::move(solution);
      SetBic(trial, absolute);
    }
    grown = SpreadStarts(trial.Problem, trial.Solution);
  }
  return trial;
}

// The figure of merit of a trial's first curve as fitted (binned).
double TrialFom(const TTrial& trial) {
  const TCurveData& curve = trial.Problem.Curves[0];
  const std::vector<double> residual = FirstResiduals(trial.Problem, trial.Solution);
  double deviation = 0, sum = 0;
  for (std::size_t i = 0; i < curve.T.size(); ++i) {
    deviation += std::fabs(residual[i]);
    sum += curve.Y[i] - residual[i];
  }
  return sum != 0 ? 100 * deviation / sum : std::numeric_limits<double>::infinity();
}

// What a trial was, for the table of models tried.
TModelTried Tried(const TTrial& trial, bool determined) {
  return {static_cast<int>(trial.Problem.Levels), trial.Problem.Background, trial.Bic,
          TrialFom(trial), determined};
}

// The points measured, the table's rows speak of them: a trial on their means
// weighed there at its parameters.
struct TMeasured {
  const TProblem& Problem;
  EWeights Weights;
  bool Absolute;

  TModelTried Tried(const TTrial& trial, bool determined) const {
    if (trial.Problem.MeasuredPoints == 0) return fit::Tried(trial, determined);
    return fit::Tried(OnEveryPoint(Problem, trial, Weights, Absolute, false), determined);
  }
};

// The table's row of row's count and background replaced by row.
void UpdateRow(std::vector<TModelTried>& tried, const TModelTried& row) {
  for (TModelTried& model : tried) {
    if (model.Background == row.Background && model.Levels == row.Levels) model = row;
  }
}

// A trial's count fitted as a count asked for alone, with no bound of one
// level less (a search compares every count).
TTrial Alone(const TProblem& base, const TTrial& trial, const std::vector<TStartPeak>& peaks,
             bool absolute, EWeights weights) {
  TTrial alone =
      FitCount(base, trial.Problem.Levels, trial.Problem.Background, peaks, absolute, weights);
  alone.FewerBic = std::numeric_limits<double>::infinity();
  return alone;
}

// The count by BIC among fits whose every level is determined: every count
// the data can hold, each grown from the one before, until several in a row
// do not clearly lower the BIC while the residuals of the last look like
// noise or its levels are not all determined. Undetermined fits are still
// grown from: one more level may settle them. A search fit stops after a few
// solver steps, short of the minimum where many levels overlap, and may rest
// in a valley beside it where a level does not stand: the counts of a
// clearly lower BIC than the choice are fitted further, lowest first, and the
// first whose levels then stand is chosen. Each count fitted is added to
// tried; the one chosen is solved to the end, its row updated. Searched on
// the means of a long curve's points, the rows speak of every point measured.
TTrial SearchCount(const TProblem& base, EBackground background,
                   const std::vector<TStartPeak>& peaks, bool absolute, EWeights weights,
                   const TMeasured& measured, std::vector<TModelTried>& tried,
                   TProgressReport& progress) {
  std::vector<TTrial> trials;
  int withoutGain = 0;
  double lowest = std::numeric_limits<double>::infinity();
  for (std::size_t levels = 1; levels <= static_cast<std::size_t>(MaxLevels); ++levels) {
    const std::size_t parameters =
        levels * base.LevelSize(0) + base.Curves.size() * BackgroundParameterCount(background);
    if (base.Points < std::max(parameters * PointsPerParameter, parameters + 1)) break;
    TTrial trial = FitLevels(base, levels, background, peaks,
                             trials.empty() ? nullptr : &trials.back(), absolute, weights, true);
    if (trial.Solution.Z.empty()) break;
    const bool determined = AllLevelsDetermined(trial, absolute, StandingEnergyShare);
    tried.push_back(Tried(trial, determined));
    progress.Step(static_cast<int>(levels));
    // Whether determined or not: what weights and kinetics make of the
    // levels must not change how far the search goes.
    const bool gain = trial.Bic < lowest - ClearBicGain;
    lowest = std::min(lowest, trial.Bic);
    withoutGain = gain ? 0 : withoutGain + 1;
    const bool noise = trial.Solution.RunsZ > -2;
    trials.push_back(std::move(trial));
    if (withoutGain >= CountsWithoutGain && (noise || !determined)) break;
  }
  if (trials.empty()) return {};
  std::optional<std::size_t> chosen;
  for (std::size_t k = 0; k < trials.size(); ++k) {
    if (tried[tried.size() - trials.size() + k].Determined &&
        (!chosen || trials[k].Bic < trials[*chosen].Bic)) {
      chosen = k;
    }
  }
  std::vector<std::size_t> lower;
  for (std::size_t k = 0; k < trials.size(); ++k) {
    if (!chosen || trials[k].Bic < trials[*chosen].Bic - ClearBicGain) lower.push_back(k);
  }
  std::sort(lower.begin(), lower.end(),
            [&](std::size_t a, std::size_t b) { return trials[a].Bic < trials[b].Bic; });
  if (lower.size() > FinishedCandidates) lower.resize(FinishedCandidates);
  // Each is solved on from where the search left it, then, where its levels
  // still do not stand, fitted as a count asked for alone: grown level by
  // level, a count may end in a valley beside the best, one level standing
  // in for two or for a background.
  bool thorough = false;
  for (const std::size_t k : lower) {
    Finish(trials[k], absolute);
    bool stands = AllLevelsDetermined(trials[k], absolute, StandingEnergyShare);
    if (!stands && trials[k].Problem.Levels >= 2) {
      TTrial alone = Alone(base, trials[k], peaks, absolute, weights);
      if (AllLevelsDetermined(alone, absolute, StandingEnergyShare) &&
          (!chosen || alone.Bic < trials[*chosen].Bic)) {
        trials[k] = std::move(alone);
        stands = thorough = true;
      }
    }
    tried[tried.size() - trials.size() + k] = Tried(trials[k], stands);
    if (stands) {
      chosen = k;
      break;
    }
  }
  // Each row as it was left, on every point measured (the choice's below).
  for (std::size_t k = 0; k < trials.size(); ++k) {
    TModelTried& row = tried[tried.size() - trials.size() + k];
    if (k != chosen.value_or(0)) row = measured.Tried(trials[k], row.Determined);
  }
  TTrial choice = std::move(trials[chosen.value_or(0)]);
  Finish(choice, absolute);
  // Where the count chosen leaves doubt (not converged, a level known
  // loosely or two that trade), it is fitted as a count asked for alone too,
  // the better kept. A shape in the residuals alone is no doubt of the
  // valley: the same count from other starts leaves it as it is.
  const bool clear = choice.Solution.Converged &&
                     AllLevelsDetermined(choice, absolute, SharpEnergyShare) &&
                     !AnyLevelsTrade(choice, absolute);
  if (choice.Problem.Levels >= 2 && !clear && !thorough) {
    TTrial alone = Alone(base, choice, peaks, absolute, weights);
    if (alone.Bic < choice.Bic && AllLevelsDetermined(alone, absolute, StandingEnergyShare)) {
      choice = std::move(alone);
    }
  }
  UpdateRow(tried,
            measured.Tried(choice, AllLevelsDetermined(choice, absolute, StandingEnergyShare)));
  return choice;
}

}  // namespace

TModelChoice ChooseModel(const TProblem& base, const TFitSettings& settings,
                         const std::vector<TStartPeak>& peaks) {
  const bool absolute = settings.Weights == EWeights::Sigma;
  std::vector<EBackground> backgrounds = {settings.Background};
  if (settings.Background == EBackground::Auto) {
    backgrounds = {EBackground::None, EBackground::Constant, EBackground::Linear,
                   EBackground::Exponential};
  }
  // A step for each count a background's search may fit.
  const int counts = settings.Levels > 0 ? 1 : MaxLevels;
  TProgressReport progress(settings.Observer, EFitStage::Levels,
                           static_cast<int>(backgrounds.size()) * counts);
  // A long curve's search on means; its choice then solved on every point.
  const bool onMeans = settings.Levels == 0 &&
                       std::any_of(base.Curves.begin(), base.Curves.end(), [](const TCurveData& c) {
                         return std::max(c.T.size(), c.Measured) > SearchedOnMeansAbove;
                       });
  const TProblem means = onMeans ? MeansOfPoints(base, SearchMeans) : TProblem{};
  const TMeasured measured{base, settings.Weights, absolute};
  TModelChoice choice;
  for (std::size_t b = 0; b < backgrounds.size(); ++b) {
    const EBackground background = backgrounds[b];
    TTrial trial;
    if (settings.Levels > 0) {
      const auto levels = static_cast<std::size_t>(settings.Levels);
      trial = settings.StartFrom.size() == levels
                  ? FitLevels(base, levels, background, peaks, nullptr, absolute, settings.Weights,
                              true, settings.StartFrom)
                  : FitCount(base, levels, background, peaks, absolute, settings.Weights);
      if (!trial.Solution.Z.empty()) {
        choice.Tried.push_back(
            Tried(trial, AllLevelsDetermined(trial, absolute, StandingEnergyShare)));
      }
      progress.Step(settings.Levels);
    } else {
      trial = SearchCount(onMeans ? means : base, background, peaks, absolute, settings.Weights,
                          measured, choice.Tried, progress);
    }
    progress.AtLeast(static_cast<int>(b + 1) * counts);
    if (trial.Bic < choice.Best.Bic) choice.Best = std::move(trial);
  }
  if (onMeans && !choice.Best.Solution.Z.empty()) {
    const TTrial& best = choice.Best;
    TTrial every = OnEveryPoint(base, best, settings.Weights, absolute, true);
    if (every.Solution.Z.empty()) {
      every = FitLevels(base, best.Problem.Levels, best.Problem.Background, peaks, nullptr,
                        absolute, settings.Weights);
    }
    choice.Best = std::move(every);
    UpdateRow(choice.Tried,
              Tried(choice.Best, AllLevelsDetermined(choice.Best, absolute, StandingEnergyShare)));
  }
  return choice;
}

}  // namespace tscsim::fit
