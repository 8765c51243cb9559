/*
 * Turns the window's model settings into currents and peak temperatures. CheckModel guards the
 * entry to both calculations and reports bad values as EAnalysisModelError with a text for the
 * user. ModelHeating and TrapLevel then translate the settings into the model library's types, and
 * LevelCurrents does the physics one level at a time. Simulate adds the levels to the background,
 * while AnalyticPeakTemperature looks at one level alone. The list from KineticsChoices also
 * supplies the choices and default shapes of the window's level table.
 */
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "app/analysis_window/analysis_engine.h"
#include "model/constants.h"
#include "model/first_order.h"
#include "model/heating.h"
#include "model/simulation.h"

namespace tscsim {

namespace {

// The window's words, in Japanese or as the translation in use says.
class Words {
  Q_DECLARE_TR_FUNCTIONS(tscsim::AnalysisSimulation)
};

// NaN fails the comparison and infinity fails isfinite, so one call rejects both along with zero
// and negative numbers.
bool PositiveFinite(double value) {
  return value > 0 && std::isfinite(value);
}

// The window's level as the model's, the b-or-sigma column read as the
// kinetics needs it.
TTrapLevel TrapLevel(const TLevelParameters& level) {
  // The one Shape number goes into the field that its kinetics reads; the other shape fields keep
  // their defaults. A new kinetics needs a case here as well as an entry in KineticsChoices and a
  // range in CheckModel.
  TTrapLevel trap{.Kinetics = level.Kinetics,
                  .Energy = level.Energy,
                  .Frequency = level.Frequency,
                  .Density = level.Density};
  switch (level.Kinetics) {
    case TKinetics::General:
      trap.Order = level.Shape;
      break;
    case TKinetics::Mixed:
      trap.Mixing = level.Shape;
      break;
    case TKinetics::Gaussian:
    case TKinetics::Exponential:
      trap.Sigma = level.Shape;
      break;
    case TKinetics::Otor:
      trap.Retrapping = level.Shape;  // filled to the top: F = 1
      break;
    case TKinetics::First:
    case TKinetics::Second:
      break;
  }
  return trap;
}

}  // namespace

// Built once, on the first call. The window fills its combo boxes in this order and uses the box's
// index as an index into this list, so both must keep the same order. An empty shape name marks a
// kinetics without a shape value.
const std::vector<TKineticsEntry>& KineticsChoices() {
  static const std::vector<TKineticsEntry> choices = [] {
    return std::vector<TKineticsEntry>{
        {TKinetics::First, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "一次"), "", 0},
        {TKinetics::Second, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "二次"), "", 0},
        {TKinetics::General, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "一般次数"),
         "次数 b (1 < b ≤ 3)", 1.5},
        {TKinetics::Mixed, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "混合次数"),
         "混合比 α (0 ≤ α ≤ 1)", 0.5},
        {TKinetics::Gaussian, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "ガウス分布"),
         "幅 σ [eV]", 0.05},
        {TKinetics::Otor,
         QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "OTOR（一捕獲準位・一再結合中心）"),
         "再捕獲比 R (R > 0)", 0.5},
        {TKinetics::Exponential, QT_TRANSLATE_NOOP("tscsim::AnalysisSimulation", "指数分布"),
         "幅 σ [eV]", 0.05},
    };
  }();
  return choices;
}

// A record brings its own times and temperatures, so the start and the rate are ignored for it.
// Otherwise the model's own start wins over defaultStart. The rate is kept in K/min and converted
// here: 60 K/min becomes 1 K/s.
THeating ModelHeating(const TModelSetup& model, double defaultStart) {
  const THeatingSetup& h = model.Heating;
  if (h.Kind == THeatingKind::Record) return RecordedHeating(h.RecordTimes, h.RecordTemperatures);
  const double start = model.StartTemperature.value_or(defaultStart);
  const auto rate = static_cast<double>(KelvinPerSecond(model.HeatingRate));
  return h.Kind == THeatingKind::Hyperbolic ? HyperbolicHeating(start, rate)
                                            : LinearHeating(start, rate);
}

bool HasShape(TKinetics kinetics) {
  for (const TKineticsEntry& choice : KineticsChoices()) {
    if (choice.Kinetics == kinetics) return !choice.ShapeName.empty();
  }
  return false;
}

// Throws at the first violation, levels before the common settings. A model without levels passes.
// The range tests are written as negated conditions so that a NaN, for which comparisons are
// false, is rejected too.
void CheckModel(const TModelSetup& model) {
  for (const TLevelParameters& level : model.Levels) {
    if (!PositiveFinite(level.Energy) || !PositiveFinite(level.Frequency) ||
        !PositiveFinite(level.Density)) {
      throw EAnalysisModelError(
          Words::tr("準位の E、ν、Nt は正の有限な数でなければなりません").toStdString());
    }
    // The lower bound is exclusive and the upper inclusive: 1 is refused, 1.5 and 3 pass.
    if (level.Kinetics == TKinetics::General && !(level.Shape > 1 && level.Shape <= 3)) {
      throw EAnalysisModelError(
          Words::tr("一般次数の次数 b は 1 より大きく 3 以下でなければなりません").toStdString());
    }
    if (level.Kinetics == TKinetics::Mixed && !(level.Shape >= 0 && level.Shape <= 1)) {
      throw EAnalysisModelError(
          Words::tr("混合次数の混合比 α は 0 以上 1 以下でなければなりません").toStdString());
    }
    if (level.Kinetics == TKinetics::Gaussian && !PositiveFinite(level.Shape)) {
      throw EAnalysisModelError(
          Words::tr("ガウス分布の幅 σ は正の数でなければなりません").toStdString());
    }
    if (level.Kinetics == TKinetics::Exponential && !PositiveFinite(level.Shape)) {
      throw EAnalysisModelError(
          Words::tr("指数分布の幅 σ は正の数でなければなりません").toStdString());
    }
    if (level.Kinetics == TKinetics::Otor && !PositiveFinite(level.Shape)) {
      throw EAnalysisModelError(
          Words::tr("OTOR の再捕獲比 R は正の数でなければなりません").toStdString());
    }
  }
  if (!PositiveFinite(model.HeatingRate)) {
    throw EAnalysisModelError(Words::tr("昇温速度は正の数でなければなりません").toStdString());
  }
  if (!PositiveFinite(model.ElectrodeArea)) {
    throw EAnalysisModelError(Words::tr("電極面積は正の数でなければなりません").toStdString());
  }
  // Only the three concrete shapes pass. None and Auto are choices for a fit, not shapes that
  // BackgroundAt can evaluate.
  if (!std::isfinite(model.Background) || !std::isfinite(model.BackgroundSlope) ||
      !std::isfinite(model.BackgroundReference) ||
      (model.BackgroundKind != EBackground::Constant &&
       model.BackgroundKind != EBackground::Linear &&
       model.BackgroundKind != EBackground::Exponential)) {
    throw EAnalysisModelError(Words::tr("背景電流が正しくありません").toStdString());
  }
  if (model.StartTemperature && !PositiveFinite(*model.StartTemperature)) {
    throw EAnalysisModelError(Words::tr("昇温開始温度は正の数でなければなりません").toStdString());
  }
  const THeatingSetup& heating = model.Heating;
  if (heating.Kind == THeatingKind::Record) {
    try {
      // Building the heating is itself part of the test, so it stays inside the try block. The
      // start passed here has no effect, because ModelHeating ignores it for a record.
      CheckHeating(ModelHeating(model, DefaultModelStart));
    } catch (const Exception&) {
      throw EAnalysisModelError(
          Words::tr("昇温記録が読み込まれていないか、正しくありません").toStdString());
    }
  }
}

// At the reference temperature the three shapes give Background itself. With Background 1e-12,
// slope 1e-14 and reference 250 K, the linear shape gives 1.1e-12 at 260 K. For the exponential
// shape the slope is a rate per kelvin.
double BackgroundAt(const TModelSetup& model, double t) {
  const double offset = t - model.BackgroundReference;
  if (model.BackgroundKind == EBackground::Linear)
    return model.Background + model.BackgroundSlope * offset;
  if (model.BackgroundKind == EBackground::Exponential) {
    return model.Background * std::exp(model.BackgroundSlope * offset);
  }
  return model.Background;
}

// The results run parallel to the temperatures: Total has one value per temperature, and
// LevelCurrents one such row per level.
TSimulation Simulate(const TModelSetup& model, const std::vector<double>& temperatures) {
  CheckModel(model);
  TSimulation simulation;
  // The background is laid down first at each point, so points below the start of heating still
  // show it.
  for (const double t : temperatures) simulation.Total.push_back(BackgroundAt(model, t));
  // Returning here keeps front() from being called on an empty vector, while the result still has
  // one row per level.
  if (temperatures.empty()) {
    simulation.LevelCurrents.assign(model.Levels.size(), {});
    return simulation;
  }
  const THeating heating = ModelHeating(model, temperatures.front());
  const double start = HeatingStartTemperature(heating), end = HeatingEndTemperature(heating);
  // Below the start nothing is released yet: those points keep 0. Beyond the
  // end of a record the model knows nothing: NaN, a gap in the chart.
  std::vector<double> heated;
  // Maps the heated points back to their places. With a range of 250 to 400 K, the temperatures
  // 240, 250, 390 and 410 give heated {250, 390} and at {1, 2}; the first keeps the background and
  // the last becomes NaN.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    if (temperatures[i] > end) {
      simulation.Total[i] = NAN;
    } else if (temperatures[i] >= start && std::isfinite(temperatures[i])) {
      heated.push_back(temperatures[i]);
      at.push_back(i);
    }
  }
  const TCurveUnits units{.Arbitrary = model.ArbitraryUnits, .AreaMm2 = model.ElectrodeArea};
  for (const TLevelParameters& level : model.Levels) {
    std::vector<double> currents(temperatures.size(), 0);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      if (temperatures[i] > end) currents[i] = NAN;
    }
    try {
      const std::vector<double> level_currents =
          LevelCurrents(TrapLevel(level), heating, heated, units);
      for (std::size_t j = 0; j < at.size(); ++j) {
        currents[at[j]] = level_currents[j];
        simulation.Total[at[j]] += level_currents[j];
      }
    } catch (const Exception& error) {
      // Rewraps an error of the calculation so that callers get the same exception type as from
      // CheckModel.
      throw EAnalysisModelError(Words::tr("モデルを計算できません: %1")
                                    .arg(QString::fromUtf8(error.what()))
                                    .toStdString());
    }
    simulation.LevelCurrents.push_back(std::move(currents));
  }
  return simulation;
}

std::optional<double> AnalyticPeakTemperature(const TLevelParameters& level,
                                              const TModelSetup& model) {
  // Only this level is checked, so a bad value in another level does not prevent its peak from
  // being found. The heating, area and background are still checked.
  TModelSetup alone = model;
  alone.Levels = {level};
  CheckModel(alone);
  if (level.Kinetics == TKinetics::First && model.Heating.Kind == THeatingKind::Linear) {
    const long double tm =
        FirstOrderPeakTemperature(SIConstants.ActivationTemperature(level.Energy), level.Frequency,
                                  KelvinPerSecond(model.HeatingRate));
    // The negated test also turns a NaN into "no peak".
    if (!(tm > 0)) return std::nullopt;
    return static_cast<double>(tm);
  }
  // Other kinetics and heatings: the largest current on a 1 K grid over 1000 K
  // from the start (or a record's range), then on a 0.01 K grid around it,
  // refined by the parabola through the top point and its neighbours.
  const THeating heating = ModelHeating(model, DefaultModelStart);
  const double start = HeatingStartTemperature(heating), end = HeatingEndTemperature(heating);
  const TTrapLevel trap = TrapLevel(level);
  const TCurveUnits units{.Arbitrary = model.ArbitraryUnits, .AreaMm2 = model.ElectrodeArea};
  // Samples the current and returns the refined position of its maximum. A maximum at either edge
  // gives no value, since it may be the flank of a peak outside the grid and lacks a neighbour for
  // the parabola. An empty grid ends the same way, and so does a current that is nowhere positive.
  const auto top = [&](double from, double step, int points) -> std::optional<double> {
    std::vector<double> t;
    for (int i = 0; i < points && from + step * i <= end; ++i) t.push_back(from + step * i);
    const std::vector<double> current = LevelCurrents(trap, heating, t, units);
    const auto at = static_cast<std::size_t>(std::max_element(current.begin(), current.end()) -
                                             current.begin());
    if (at == 0 || at + 1 >= current.size() || !(current[at] > 0)) return std::nullopt;
    const double a = current[at - 1], b = current[at], c = current[at + 1];
    const double curvature = a - 2 * b + c;
    // Vertex of the parabola through three equally spaced points. For a = 1, b = 3, c = 2 the
    // curvature is -3 and the shift 0.5 * (-1) / -3, about 0.17 of a step towards c. Without a
    // downward curvature the grid point itself is returned.
    return t[at] + (curvature < 0 ? 0.5 * (a - c) / curvature : 0) * step;
  };
  const std::optional<double> coarse = top(start, 1, 1001);
  if (!coarse) return std::nullopt;
  // 401 points of 0.01 K cover 4 K: a coarse peak at 320 K is searched again from 318 to 322 K,
  // but not from below the start.
  return top(std::max(start, *coarse - 2), 0.01, 401);
}

}  // namespace tscsim
