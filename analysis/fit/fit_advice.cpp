#include "analysis/fit/fit_advice.h"

#include <cstddef>

#include "analysis/fit/fit_assembly.h"
#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_plausibility.h"
#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/fit_trial.h"
#include "analysis/fit/fit_warnings.h"
#include "analysis/fit/residual_tests.h"

namespace tscsim::fit {

namespace {

// The fit among those the residuals may point to that is clearly best by BIC
// (10 below the fit's own), as the warning that names it with its gain
// (Value): the same levels with general order or a Gaussian distribution of E
// (for one kinetics of every level, other than it), one level more (for a
// count given), a linear background (for none asked); ResidualRuns when none is.
TFitWarning TriedAdvice(const TProblem& base, const TTrial& best,
                        const std::vector<TFitData>& curves, const TFitSettings& settings,
                        const std::vector<TStartPeak>& peaks, bool absolute) {
  const std::size_t levels = best.Problem.Levels;
  const bool oneKinetics = base.Models.size() == 1;
  TFitWarning chosen{.Kind = EFitWarning::ResidualRuns};
  double chosenBic = best.Bic - 10;
  const auto consider = [&](const TTrial& trial, TFitWarning warning) {
    if (!(trial.Bic < chosenBic)) return;
    chosenBic = trial.Bic;
    warning.Value = best.Bic - trial.Bic;
    chosen = warning;
  };
  if (oneKinetics && base.Models[0]->Kind() != TKinetics::General) {
    TProblem general = base;
    general.Models = {LevelKinetics({TKinetics::General, {}, {}})};
    consider(FitLevels(general, levels, best.Problem.Background, peaks, nullptr, absolute,
                       settings.Weights),
             {.Kind = EFitWarning::ResidualGeneralOrder});
  }
  if (oneKinetics && base.Models[0]->Kind() != TKinetics::Gaussian) {
    // Each point of a Gaussian level is a quadrature over E: the two are
    // compared on every m-th point (60 or fewer), and the gain scaled to
    // all points, as BIC's fit term grows with their number.
    const std::size_t m = (base.Points + 59) / 60;
    const TProblem fewer = EveryMth(base, m), fewerGaussian = [&] {
      TProblem gaussian = EveryMth(base, m);
      gaussian.Models = {LevelKinetics({TKinetics::Gaussian, {}, {}})};
      return gaussian;
    }();
    const double own = FitLevels(fewer, levels, best.Problem.Background, peaks, nullptr, absolute,
                                 settings.Weights)
                           .Bic;
    TTrial gaussian = FitLevels(fewerGaussian, levels, best.Problem.Background, peaks, nullptr,
                                absolute, settings.Weights);
    gaussian.Bic = best.Bic - (own - gaussian.Bic) * static_cast<double>(base.Points) /
                                  static_cast<double>(fewer.Points);
    consider(gaussian, {.Kind = EFitWarning::ResidualGaussian});
  }
  if (settings.Levels > 0 && settings.Levels < MaxLevels && oneKinetics) {
    const TTrial more = FitLevels(base, levels + 1, best.Problem.Background, peaks, &best, absolute,
                                  settings.Weights);
    if (Assemble(more, curves, settings).WarningKinds.empty()) {
      consider(more,
               {.Kind = EFitWarning::ResidualMoreLevels, .Index = static_cast<int>(levels + 1)});
    }
  }
  if (settings.Background == EBackground::None) {
    consider(
        FitLevels(base, levels, EBackground::Linear, peaks, nullptr, absolute, settings.Weights),
        {.Kind = EFitWarning::ResidualLinearBackground});
  }
  return chosen;
}

}  // namespace

void AddResidualAdvice(TFitResult& result, const TProblem& base, const TTrial& best,
                       const std::vector<TFitData>& curves, const TFitSettings& settings,
                       const std::vector<TStartPeak>& peaks) {
  const bool absolute = settings.Weights == EWeights::Sigma;
  const TCurveData& curve = best.Problem.Curves[0];
  const std::vector<double> f = ScaledResiduals(best.Problem, best.Solution.Z);
  std::vector<double> model(curve.T.size()), background(curve.T.size(), 0);
  for (std::size_t i = 0; i < curve.T.size(); ++i) {
    model[i] = curve.Y[i] + f[i] * curve.Weight[i];
  }
  if (result.Background != EBackground::None &&
      result.Curves[0].Background.size() == curve.T.size()) {
    background = result.Curves[0].Background;
  }
  const TResidualTest test = LookAtResiduals(best.Problem, model, background);
  if (test.Background && settings.Background == EBackground::None) {
    Warn(result, {.Kind = EFitWarning::ResidualBackground, .High = test.Side == "above"});
  }
  const auto isBaseline = [](const TFitWarning& w) {
    return w.Kind == EFitWarning::BaselineBelowZero || w.Kind == EFitWarning::BaselineSloping;
  };
  const std::vector<TFitWarning> plausibility = PlausibilityWarnings(result, curves[0], settings);
  // Advice is tried before it is given: where the residuals show a shape,
  // the fits they may point to are made, and the one clearly best by BIC
  // named with its gain; none clearly better leaves the shape said alone.
  TFitWarning advice{.Kind = EFitWarning::ResidualRuns};
  if (test.Shape) advice = TriedAdvice(base, best, curves, settings, peaks, absolute);
  // Tails that hold a peak the model misses are no baseline: said with a
  // shape only where a baseline is what fits clearly better.
  const bool baselineAdvised = advice.Kind == EFitWarning::ResidualLinearBackground;
  for (const TFitWarning& warning : plausibility) {
    if (!isBaseline(warning) || !test.Shape || baselineAdvised) Warn(result, warning);
  }
  if (test.Shape) Warn(result, advice);
}

}  // namespace tscsim::fit
