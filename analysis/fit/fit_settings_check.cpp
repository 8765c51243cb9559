/*
 * Stops a fit with an EFitError before any solving when its settings contradict each other or its
 * data cannot carry it. The settings are first expanded to one kinetics choice for all levels or
 * one per level, and the checks of fixed shape parameters, of constraints and of the points needed
 * build on these choices. Settings are checked before the curves, and the first fault found ends
 * the check.
 */
#include "analysis/fit/fit_settings_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "analysis/fit/level_constraints.h"
#include "model/heating.h"

namespace tscsim::fit {

std::vector<TKineticsChoice> KineticsChoices(const TFitSettings& settings) {
  // A list per level takes precedence and keeps its order, so that entry l belongs to level l.
  // Without one, the single common kinetics gives a list of one.
  std::vector<TKinetics> kinds = settings.KineticsPerLevel;
  if (kinds.empty()) kinds.push_back(settings.Kinetics);
  std::vector<TKineticsChoice> choices;
  for (const TKinetics kind : kinds) {
    TKineticsChoice choice{kind, {}, {}, {}, {}};
    // A fixed value goes only to the kinetics that has such a parameter: with a general and a
    // first-order level and b fixed, only the first of them carries the order.
    if (kind == TKinetics::General) choice.Order = settings.Order;
    if (kind == TKinetics::Mixed) choice.Mixing = settings.Mixing;
    if (kind == TKinetics::Otor) {
      choice.Retrapping = settings.Retrapping;
      choice.Filling = settings.Filling;
    }
    choices.push_back(choice);
  }
  return choices;
}

namespace {

// The parameters a level has besides energy, peak temperature and amounts.
std::size_t MostExtras(const TFitSettings& settings) {
  // Levels may differ in kinetics, so the largest count stands for all of them and the points
  // asked for are never too few for the mix.
  std::size_t most = 0;
  for (const TKineticsChoice& choice : KineticsChoices(settings)) {
    most = std::max(most, LevelKinetics(choice)->Extras().size());
  }
  return most;
}

}  // namespace

void CheckSettings(const std::vector<TFitData>& curves, const TFitSettings& settings) {
  if (curves.empty()) throw EFitError("no curve to fit");
  // Zero passes: it stands for a number of levels still to be chosen. Negative counts must end
  // here, as the count is cast to an unsigned type below.
  if (settings.Levels < 0 || settings.Levels > MaxLevels) {
    throw EFitError("the number of levels must be from 1 to " + std::to_string(MaxLevels));
  }
  // With the number of levels left open (0), a list of kinetics is refused whatever its length,
  // since it cannot match a count not yet known.
  if (!settings.KineticsPerLevel.empty() &&
      settings.KineticsPerLevel.size() != static_cast<std::size_t>(settings.Levels)) {
    throw EFitError("a kinetics for each level needs as many kinetics as levels (" +
                    std::to_string(settings.KineticsPerLevel.size()) + " for " +
                    (settings.Levels ? std::to_string(settings.Levels) : "a chosen number of") +
                    " levels)");
  }
  const std::vector<TKineticsChoice> choices = KineticsChoices(settings);
  const auto uses = [&](TKinetics kind) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const TKineticsChoice& c) { return c.Kinetics == kind; });
  };
  // A fixed value that no level would use is an error and is not silently ignored. One level of
  // the fitting kinetics is enough to accept it.
  if (settings.Order && !uses(TKinetics::General)) {
    throw EFitError("a fixed order b needs general-order levels");
  }
  if (settings.Mixing && !uses(TKinetics::Mixed)) {
    throw EFitError("a fixed mixing alpha needs mixed-order levels");
  }
  if ((settings.Retrapping || settings.Filling) && !uses(TKinetics::Otor)) {
    throw EFitError("a fixed retrapping ratio R or filling F needs OTOR levels");
  }
  for (const TKineticsChoice& choice : choices) {
    const std::string fault = KineticsChoiceFault(choice);
    if (!fault.empty()) throw EFitError(fault);
  }
  CheckLevelConstraints(settings, choices);
  // Written as not above 0, so that NaN fails too; infinity needs the second test. The area is
  // checked for SI units only.
  if (settings.Units == EUnits::SI &&
      (!(settings.ElectrodeArea > 0) || !std::isfinite(settings.ElectrodeArea))) {
    throw EFitError("the electrode area must be above 0 mm2");
  }
  for (const TFitData& curve : curves) {
    if (!(curve.HeatingRate > 0) || !std::isfinite(curve.HeatingRate)) {
      throw EFitError("the heating rate must be above 0 K/min");
    }
    // Each curve alone must have more points than the levels have parameters: two levels on one
    // curve with one extra parameter need (2 + 1 + 1) * 2 + 1 = 9. An open count is taken as one
    // level. The result is at least 4, so the calls of front() and back() below have a point to
    // read.
    const std::size_t needed = (2 + curves.size() + MostExtras(settings)) *
                                   static_cast<std::size_t>(std::max(settings.Levels, 1)) +
                               1;
    if (curve.Points.size() < needed) {
      const std::string levels = std::to_string(std::max(settings.Levels, 1));
      throw EFitError(EFitFault::TooFewPoints,
                      {levels, std::to_string(needed), std::to_string(curve.Points.size())},
                      "a fit of " + levels + " level" + (settings.Levels > 1 ? "s" : "") +
                          " needs at least " + std::to_string(needed) + " points, the data have " +
                          std::to_string(curve.Points.size()));
    }
    if (settings.Weights == EWeights::Sigma && curve.Sigmas.size() != curve.Points.size()) {
      throw EFitError("weights from sigmas need a sigma for every point");
    }
    if (curve.Heating) {
      try {
        // A fault of the heating is thrown again as EFitError, so that it reaches the caller as
        // the same type as the other faults.
        CheckHeating(*curve.Heating);
      } catch (const Exception& fault) {
        throw EFitError(fault.what());
      }
      // Compares the first and last points only, which covers the curve as long as its points are
      // in order of rising temperature.
      if (!(HeatingStartTemperature(*curve.Heating) <= curve.Points.front().Temperature &&
            curve.Points.back().Temperature <= HeatingEndTemperature(*curve.Heating))) {
        throw EFitError(EFitFault::BeyondHeating, {}, "the data reach beyond the heating's range");
      }
    } else if (settings.StartTemperature &&
               !(*settings.StartTemperature > 0 &&
                 *settings.StartTemperature <= curve.Points.front().Temperature)) {
      throw EFitError(
          "the start temperature must be above 0 K and not above the first data "
          "temperature");
    }
    const bool positive = std::any_of(curve.Points.begin(), curve.Points.end(),
                                      [](const TCurvePoint& p) { return p.Current > 0; });
    if (!positive) throw EFitError(EFitFault::NoCurrent, {}, "the data have no current above 0 A");
  }
}

}  // namespace tscsim::fit
