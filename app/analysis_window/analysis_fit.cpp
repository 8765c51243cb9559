#include <array>

#include "analysis/curve_fit.h"
#include "app/analysis_window/analysis_engine.h"

namespace tscsim {

namespace {

// The kinetics the fit knows, by the names the analysis file uses.
constexpr std::array FitKinetics{EKinetics::First};

EKinetics FitKineticsOf(const std::string& id) {
  for (const EKinetics kinetics : FitKinetics) {
    if (KineticsName(kinetics) == id) return kinetics;
  }
  throw EAnalysisModelError(UnsupportedKineticsMessage(id));
}

TLevelParameters LevelParameters(const std::string& kinetics, const TTrapLevel& level) {
  return {kinetics, level.ActivationEnergy, level.EscapeFrequency, level.TrapDensity, 0};
}

}  // namespace

bool FitAccepts(const std::string& kinetics) {
  for (const EKinetics known : FitKinetics) {
    if (KineticsName(known) == kinetics) return true;
  }
  return false;
}

TFitOutcome FitModel(const std::vector<TCurvePoint>& points, const TModelSetup& model,
                     const TFitRequest& request) {
  TModelSetup settingsOnly = model;
  settingsOnly.Levels.clear();
  CheckModel(settingsOnly);
  // All levels of one fit share a kinetics: the model's (first order for an
  // empty table).
  const std::string kinetics = model.Levels.empty() ? "first" : model.Levels.front().Kinetics;
  for (const TLevelParameters& level : model.Levels) {
    if (level.Kinetics != kinetics) {
      throw EAnalysisModelError("フィットでは全ての準位が同じ反応次数でなければなりません");
    }
  }
  TFitSettings settings{.Levels = request.AutoLevels ? 0 : request.Levels,
                        .HeatingRate = model.HeatingRate,
                        .ElectrodeArea = model.ElectrodeArea,
                        .StartTemperature = model.StartTemperature,
                        .Kinetics = FitKineticsOf(kinetics)};
  // The model's constant background stays as it is: the fit sees the data without it.
  std::vector<TCurvePoint> data = points;
  for (TCurvePoint& p : data) p.Current -= model.Background;

  TFitResult fit;
  try {
    fit = FitCurve(data, settings);
  } catch (const Exception& error) {
    throw EAnalysisModelError(std::string("フィットできません: ") + error.what());
  }

  TFitOutcome outcome;
  outcome.Model = model;
  outcome.Model.Levels.clear();
  TFitSummary& s = outcome.Summary;
  for (const TLevelFit& level : fit.Levels) {
    outcome.Model.Levels.push_back(LevelParameters(kinetics, level.Level));
    s.Levels.push_back({LevelParameters(kinetics, level.Level),
                        LevelParameters(kinetics, level.Error), level.Undetermined});
  }
  s.Points = static_cast<int>(points.size());
  s.ChiSquare = fit.ChiSquare;
  s.ReducedChiSquare = fit.ReducedChiSquare;
  s.FigureOfMerit = fit.FigureOfMerit;
  s.Aic = fit.Aic;
  s.Bic = fit.Bic;
  if (request.AutoLevels) {
    s.Warnings.push_back("自動: BIC が最小の準位数 " + std::to_string(fit.Levels.size()) +
                         " を選びました");
  }
  s.Warnings.insert(s.Warnings.end(), fit.Warnings.begin(), fit.Warnings.end());
  if (!fit.Curves.empty()) {
    outcome.Fitted = fit.Curves.front().Fitted;
    for (double& value : outcome.Fitted) value += model.Background;
  }
  return outcome;
}

}  // namespace tscsim
