/*
 * Computes first-order level currents and fits levels to a single measured curve, translating
 * between the window's plain types and those of the model and the fit. Simulate checks the model,
 * then adds each level's current to a constant background. FitModel either fits the requested
 * number of levels or tries 1 to MaxAutoLevels and keeps the lowest BIC, with FitLevels doing each
 * fit and its statistics. Failures reach the caller as EAnalysisModelError with a message for the
 * user.
 */
#include "app/analysis_window/analysis_engine.h"

#include <cmath>

#include "analysis/curve_fit.h"
#include "model/constants.h"
#include "model/first_order.h"

namespace tscsim {

namespace {

// The tests are written as !(x > 0) so that NaN fails them too, and isfinite then turns away
// infinity. An empty level list passes, which FitModel uses to check the other settings alone.
void CheckComputable(const TModelSetup& model) {
  for (const TLevelParameters& level : model.Levels) {
    if (level.Kinetics != "first") {
      throw EAnalysisModelError(UnsupportedKineticsMessage(level.Kinetics));
    }
    if (!(level.Energy > 0 && level.Frequency > 0 && level.Density > 0) ||
        !std::isfinite(level.Energy) || !std::isfinite(level.Frequency) ||
        !std::isfinite(level.Density)) {
      throw EAnalysisModelError("準位の E、ν、Nt は正の有限な数でなければなりません");
    }
  }
  if (!(model.HeatingRate > 0) || !std::isfinite(model.HeatingRate)) {
    throw EAnalysisModelError("昇温速度は正の数でなければなりません");
  }
  if (!(model.ElectrodeArea > 0) || !std::isfinite(model.ElectrodeArea)) {
    throw EAnalysisModelError("電極面積は正の数でなければなりません");
  }
}

TTrapLevel TrapLevel(const TLevelParameters& level) {
  return {level.Energy, level.Frequency, level.Density};
}

// Also used for the fit's errors, so an error record carries the same kinetics and an unused shape
// of 0.
TLevelParameters LevelParameters(const TTrapLevel& level) {
  return {"first", level.ActivationEnergy, level.EscapeFrequency, level.TrapDensity, 0};
}

// The fit of a given number of levels, as the summary the window shows.
TFitOutcome FitLevels(const std::vector<TCurvePoint>& points, const TModelSetup& model,
                      int levels) {
  std::vector<TCurvePoint> data = points;
  // The fit sees the data without the background, and the loop below adds it back to the fitted
  // values. Residuals are thus taken against the points as measured.
  for (TCurvePoint& p : data) p.Current -= model.Background;
  const TFitSettings settings{.Levels = levels,
                              .HeatingRate = model.HeatingRate,
                              .ElectrodeArea = model.ElectrodeArea,
                              .StartTemperature = model.StartTemperature};
  TFitResult fit;
  try {
    fit = FitCurve(data, settings);
  } catch (const EFitError& error) {
    throw EAnalysisModelError(std::string("フィットできません: ") + error.what());
  }

  TFitOutcome outcome;
  outcome.Model = model;
  outcome.Model.Levels.clear();
  TFitSummary& s = outcome.Summary;
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    outcome.Model.Levels.push_back(LevelParameters(level.Level));
    s.Levels.push_back(
        {LevelParameters(level.Level), LevelParameters(level.Error), level.Undetermined});
    if (level.Undetermined) {
      s.Warnings.push_back("準位 " + std::to_string(l + 1) +
                           " はデータから決まりません（境界に達したか、Nt が誤差より小さい）");
    }
  }
  const auto n = static_cast<double>(points.size());
  // Three free parameters per level: E, ν and Nt. Two levels give k = 6.
  const double k = 3.0 * levels;
  double sum = 0;
  outcome.Fitted.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    outcome.Fitted[i] = fit.Fitted[i] + model.Background;
    const double r = points[i].Current - outcome.Fitted[i];
    sum += r * r;
  }
  s.Points = static_cast<int>(points.size());
  s.ChiSquare = sum;
  // With 100 points and 2 levels the sum is divided by 94. With no degrees of freedom left the
  // value is set to 0, which does not mean a perfect fit; a warning is added below.
  s.ReducedChiSquare = n > k ? sum / (n - k) : 0;
  s.FigureOfMerit = fit.FigureOfMerit;
  // The floor keeps the logarithm finite when the residuals are exactly zero. AIC then adds 2k and
  // BIC k ln n, so from 8 points on BIC charges more for each extra level.
  const double logLikelihoodTerm = n * std::log(std::max(sum, 1e-300) / n);
  s.Aic = logLikelihoodTerm + 2 * k;
  s.Bic = logLikelihoodTerm + k * std::log(n);
  if (n <= k) s.Warnings.push_back("点の数がパラメータの数以下です");
  if (s.FigureOfMerit > 10) {
    s.Warnings.push_back("FOM が 10 % を超えています: モデルがデータに合っていません");
  }
  return outcome;
}

}  // namespace

const std::vector<TKineticsChoice>& KineticsChoices() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The ids are compared as text elsewhere in this code, where \"first\" alone is accepted for
  // computing.
  static const std::vector<TKineticsChoice> choices{
      {"first", "一次", true, ""},
      {"second", "二次", false, ""},
      {"general", "一般次数", false, "次数 b"},
      {"mixed", "混合次数", false, "混合比"},
      {"gaussian", "ガウス分布", false, "幅 σ [eV]"},
  };
  return choices;
}

std::string UnsupportedKineticsMessage(const std::string& id) {
  // An id that is not in the table appears in the message as it is; \"second\" appears as 二次.
  std::string label = id;
  for (const TKineticsChoice& choice : KineticsChoices()) {
    if (choice.Id == id) label = choice.Label;
  }
  return "反応次数「" + label + "」はまだ計算できません。いまは一次だけが使えます";
}

TSimulation Simulate(const TModelSetup& model, const std::vector<double>& temperatures) {
  CheckComputable(model);
  TSimulation simulation;
  // The total starts at the background, so temperatures below the start, or a model with no
  // levels, still give the background rather than zero.
  simulation.Total.assign(temperatures.size(), model.Background);
  if (temperatures.empty()) {
    simulation.LevelCurrents.assign(model.Levels.size(), {});
    return simulation;
  }
  const double start = model.StartTemperature.value_or(temperatures.front());
  const TMeasurement measurement{model.HeatingRate, model.ElectrodeArea, start};
  for (const TLevelParameters& level : model.Levels) {
    std::vector<double> currents(temperatures.size(), 0);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      // Below the start the level's current stays 0. The negated test skips a NaN temperature as
      // well.
      if (!(temperatures[i] >= start)) continue;
      currents[i] =
          static_cast<double>(LevelCurrent(TrapLevel(level), measurement, temperatures[i]));
      simulation.Total[i] += currents[i];
    }
    simulation.LevelCurrents.push_back(std::move(currents));
  }
  return simulation;
}

TFitOutcome FitModel(const std::vector<TCurvePoint>& points, const TModelSetup& model,
                     const TFitRequest& request) {
  for (const TLevelParameters& level : model.Levels) {
    if (level.Kinetics != "first") {
      throw EAnalysisModelError(UnsupportedKineticsMessage(level.Kinetics));
    }
  }
  TModelSetup settings = model;
  // The levels' starting values are not checked, because the fit receives just their number. Their
  // kinetics were checked above.
  settings.Levels.clear();
  CheckComputable(settings);
  if (!request.AutoLevels) return FitLevels(points, model, request.Levels);

  std::optional<TFitOutcome> best;
  std::string lastError;
  for (int levels = 1; levels <= MaxAutoLevels; ++levels) {
    try {
      TFitOutcome outcome = FitLevels(points, model, levels);
      // The strict comparison keeps the smaller number of levels on a tie, since counts are tried
      // in rising order.
      if (!best || outcome.Summary.Bic < best->Summary.Bic) best = std::move(outcome);
    } catch (const EAnalysisModelError& error) {
      // A count that cannot be fitted is passed over, not fatal. The last message is kept for the
      // case where no count succeeds.
      lastError = error.what();
    }
  }
  if (!best) throw EAnalysisModelError(lastError);
  best->Summary.Warnings.insert(
      best->Summary.Warnings.begin(),
      "自動: BIC が最小の準位数 " + std::to_string(best->Summary.Levels.size()) + " を選びました");
  return *best;
}

std::optional<double> AnalyticPeakTemperature(const TLevelParameters& level,
                                              const TModelSetup& model) {
  if (level.Kinetics != "first") return std::nullopt;
  const long double tm =
      FirstOrderPeakTemperature(SIConstants.ActivationTemperature(level.Energy), level.Frequency,
                                KelvinPerSecond(model.HeatingRate));
  // The negated test also turns a NaN into an empty result.
  if (!(tm > 0)) return std::nullopt;
  return static_cast<double>(tm);
}

}  // namespace tscsim
