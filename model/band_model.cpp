/*
 * Refuses a band model that the solver could not run meaningfully, by throwing EModelInput at the
 * first fault found. CheckBandModel tests the counts first, then each level while adding up the
 * charge it holds, then the neutrality of the start, the conduction values and last the steps.
 * Small helpers each test one rule and put the place, such as "trap 2", in front of the message.
 * BandStateSize gives the length of the state vector that the rates and the solver share.
 */
#include "model/band_model.h"

#include <algorithm>
#include <cmath>

#include "model/model_input.h"

namespace tscsim {

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& fault) {
  throw EModelInput(where + ": " + fault);
}

// The finite test comes first because a NaN compares false with 0 and would pass the second test.
// Zero is accepted, for instance for an empty trap or one that does not retrap.
void NotNegative(double value, const std::string& where, const char* name) {
  if (!std::isfinite(value)) Refuse(where, std::string("the ") + name + " is not finite");
  if (value < 0) Refuse(where, std::string("the ") + name + " is negative");
}

void Positive(double value, const std::string& where, const char* name) {
  NotNegative(value, where, name);
  if (value == 0) Refuse(where, std::string("the ") + name + " must be above 0");
}

// Relies on both values having passed the finite test, since a NaN would compare false here. A
// completely filled level is allowed.
void FilledWithin(double filled, double concentration, const std::string& where) {
  if (filled > concentration) {
    Refuse(where, "the filled concentration exceeds the concentration");
  }
}

// Checks only the fields that the kind of step uses: a pause with a stray pair rate or Heating
// passes.
void CheckStep(const TBandStep& step, const std::string& where) {
  if (step.Points < 1 || step.Points > BandMaxStepPoints) {
    Refuse(where, "the points must lie between 1 and " + std::to_string(BandMaxStepPoints));
  }
  switch (step.Kind) {
    case TBandStepKind::Irradiate:
      NotNegative(step.PairRate, where, "pair rate");
      // Irradiation holds a temperature for a time just as a pause does, so it shares those
      // checks.
      [[fallthrough]];
    case TBandStepKind::Pause:
      Positive(step.Temperature, where, "temperature");
      Positive(step.Time, where, "time");
      return;
    case TBandStepKind::Heat:
    case TBandStepKind::Cool:
      break;
  }
  // The heating must be valid before its start temperature is asked for below. Its fault is thrown
  // again with the step's name in front, so the user learns which step of the sequence is meant.
  try {
    CheckHeating(step.Heating);
  } catch (const EModelInput& fault) {
    Refuse(where, fault.what());
  }
  Positive(step.EndTemperature, where, "end temperature");
  const double start = HeatingStartTemperature(step.Heating);
  if (step.Kind == TBandStepKind::Cool) {
    if (step.Heating.Kind != THeatingKind::Linear) Refuse(where, "cooling is linear");
    // An end equal to the start is refused as well, here and for heating, so the temperature has
    // to change during the step.
    if (!(step.EndTemperature < start)) Refuse(where, "cooling must end below its start");
    return;
  }
  if (!(step.EndTemperature > start)) Refuse(where, "heating must end above its start");
  if (step.EndTemperature > HeatingEndTemperature(step.Heating)) {
    Refuse(where, "heating ends above the record's last temperature");
  }
}

}  // namespace

void CheckBandModel(const TBandModel& model) {
  if (model.Traps.empty()) throw EModelInput("a band model needs at least one trap");
  if (model.Centres.empty()) throw EModelInput("a band model needs at least one centre");
  // Bounds the state vector to 151 components: n_c and 50 of each kind of level.
  if (model.Traps.size() > BandMaxLevels || model.Centres.size() > BandMaxLevels ||
      model.DeepTraps.size() > BandMaxLevels) {
    throw EModelInput("a band model has at most " + std::to_string(BandMaxLevels) +
                      " traps, centres and deep traps of each kind");
  }
  if (model.Steps.empty()) throw EModelInput("a band model needs at least one step");
  if (model.Steps.size() > BandMaxSteps) {
    throw EModelInput("a band model has at most " + std::to_string(BandMaxSteps) + " steps");
  }
  long double electrons = 0, holes = 0;
  for (std::size_t i = 0; i < model.Traps.size(); ++i) {
    const TBandTrap& t = model.Traps[i];
    const std::string where = "trap " + std::to_string(i + 1);
    Positive(t.Energy, where, "energy");
    Positive(t.Frequency, where, "frequency");
    Positive(t.Concentration, where, "concentration");
    NotNegative(t.Filled, where, "filled concentration");
    NotNegative(t.Retrapping, where, "retrapping coefficient");
    FilledWithin(t.Filled, t.Concentration, where);
    electrons += t.Filled;
  }
  for (std::size_t i = 0; i < model.DeepTraps.size(); ++i) {
    const TDeepTrap& d = model.DeepTraps[i];
    const std::string where = "deep trap " + std::to_string(i + 1);
    Positive(d.Concentration, where, "concentration");
    NotNegative(d.Filled, where, "filled concentration");
    NotNegative(d.Capture, where, "capture coefficient");
    FilledWithin(d.Filled, d.Concentration, where);
    electrons += d.Filled;
  }
  for (std::size_t i = 0; i < model.Centres.size(); ++i) {
    const TBandCentre& c = model.Centres[i];
    const std::string where = "centre " + std::to_string(i + 1);
    Positive(c.Concentration, where, "concentration");
    NotNegative(c.Filled, where, "filled concentration");
    NotNegative(c.Recombination, where, "recombination coefficient");
    FilledWithin(c.Filled, c.Concentration, where);
    holes += c.Filled;
  }
  // With 1e12 holes the sums may differ by about 1 cm-3, which leaves room for rounding in the
  // input. Free electrons are missing from the sum because a run starts with none. If both sums
  // are 0 the test is 0 > 0 and the empty start passes.
  if (std::fabs(holes - electrons) > 1e-12L * std::max(holes, electrons)) {
    throw EModelInput(
        "the start is not neutral: the centres' filled concentrations must add up to the "
        "traps' and deep traps'");
  }
  NotNegative(model.Conduction.Mobility, "conduction", "mobility");
  NotNegative(model.Conduction.Field, "conduction", "field");
  Positive(model.Conduction.AreaMm2, "conduction", "area");
  for (std::size_t i = 0; i < model.Steps.size(); ++i) {
    CheckStep(model.Steps[i], "step " + std::to_string(i + 1));
  }
}

std::size_t BandStateSize(const TBandModel& model) {
  return 1 + model.Traps.size() + model.Centres.size() + model.DeepTraps.size();
}

}  // namespace tscsim
