/*
 * Writes a band model's run as one CSV text: comment lines that restate the model, a line of
 * column names, then a row per output point. FormatBandModelCsv drives it, taking the names from
 * BandModelColumns and the wording of each step from StepText, while Number formats the model's
 * quantities and the results. Names and row cells are put together separately, so their orders
 * have to change together.
 */
#include "presentation/band_model_csv.h"

#include "presentation/number_format.h"

namespace tscsim {

namespace {

// The decimal point is fixed because commas separate the cells; a decimal comma would split one
// value into two.
std::string Number(double value) {
  return FormatReal(value, '.');
}

// Irradiation and pause hold one temperature, while cooling and heating without a record take
// their start from the step's heating law. Heat leaves the switch by break because its wording
// depends further on the kind of heating.
std::string StepText(const TBandStep& step) {
  switch (step.Kind) {
    case TBandStepKind::Irradiate:
      return "irradiate at " + Number(step.Temperature) + " K for " + Number(step.Time) + " s, " +
             Number(step.PairRate) + " pairs cm-3 s-1";
    case TBandStepKind::Pause:
      return "pause at " + Number(step.Temperature) + " K for " + Number(step.Time) + " s";
    case TBandStepKind::Cool:
      return "cool from " + Number(step.Heating.StartTemperature) + " K to " +
             Number(step.EndTemperature) + " K at " + Number(step.Heating.Rate) + " K/s";
    case TBandStepKind::Heat:
      break;
  }
  if (step.Heating.Kind == THeatingKind::Record) {
    return "heat by a record of " + std::to_string(step.Heating.Times.size()) + " rows to " +
           Number(step.EndTemperature) + " K";
  }
  return std::string("heat ") +
         (step.Heating.Kind == THeatingKind::Hyperbolic ? "hyperbolically " : "linearly ") +
         "from " + Number(step.Heating.StartTemperature) + " K to " + Number(step.EndTemperature) +
         " K at " + Number(step.Heating.Rate) + " K/s" +
         (step.Heating.Kind == THeatingKind::Hyperbolic ? " at the start" : "");
}

}  // namespace

// Two traps, one centre and no deep traps give nine names: time, temperature, n_c, n1, n2, m1,
// current, TL intensity and released-charge rate.
std::vector<std::string> BandModelColumns(const TBandModel& model) {
  std::vector<std::string> columns{"time [s]", "temperature [K]", "n_c [cm-3]"};
  for (std::size_t i = 0; i < model.Traps.size(); ++i) {
    columns.push_back("n" + std::to_string(i + 1) + " [cm-3]");
  }
  for (std::size_t i = 0; i < model.Centres.size(); ++i) {
    columns.push_back("m" + std::to_string(i + 1) + " [cm-3]");
  }
  for (std::size_t i = 0; i < model.DeepTraps.size(); ++i) {
    columns.push_back("d" + std::to_string(i + 1) + " [cm-3]");
  }
  columns.insert(columns.end(),
                 {"current [A]", "TL intensity [cm-3 s-1]", "released-charge rate [cm-3 s-1]"});
  return columns;
}

std::string FormatBandModelCsv(const TBandModel& model, const std::vector<TBandPoint>& points) {
  std::string text =
      "# band model: exact SI constants, e = 1.602176634E-19 C, k = 1.380649E-23 J/K\n";
  for (std::size_t i = 0; i < model.Traps.size(); ++i) {
    const TBandTrap& t = model.Traps[i];
    text += "# trap " + std::to_string(i + 1) + ": E = " + Number(t.Energy) +
            " eV, s = " + Number(t.Frequency) + " Hz, N = " + Number(t.Concentration) +
            " cm-3, n0 = " + Number(t.Filled) + " cm-3, A_n = " + Number(t.Retrapping) + " cm3/s\n";
  }
  for (std::size_t i = 0; i < model.Centres.size(); ++i) {
    const TBandCentre& c = model.Centres[i];
    text += "# centre " + std::to_string(i + 1) + ": M = " + Number(c.Concentration) +
            " cm-3, m0 = " + Number(c.Filled) + " cm-3, A_m = " + Number(c.Recombination) +
            " cm3/s\n";
  }
  for (std::size_t i = 0; i < model.DeepTraps.size(); ++i) {
    const TDeepTrap& d = model.DeepTraps[i];
    text += "# deep trap " + std::to_string(i + 1) + ": D = " + Number(d.Concentration) +
            " cm-3, d0 = " + Number(d.Filled) + " cm-3, B = " + Number(d.Capture) + " cm3/s\n";
  }
  text += "# conduction: mu = " + Number(model.Conduction.Mobility) +
          " cm2/(V s), F = " + Number(model.Conduction.Field) +
          " V/m, S = " + Number(model.Conduction.AreaMm2) + " mm2\n";
  for (std::size_t i = 0; i < model.Steps.size(); ++i) {
    text += "# step " + std::to_string(i + 1) + ": " + StepText(model.Steps[i]) + "\n";
  }
  const std::vector<std::string> columns = BandModelColumns(model);
  // A comma goes before each name but the first. The names hold no commas themselves, so they need
  // no quotes.
  for (std::size_t c = 0; c < columns.size(); ++c) text += (c ? "," : "") + columns[c];
  text += "\n";
  for (const TBandPoint& p : points) {
    text += Number(p.Time) + "," + Number(p.Temperature);
    // The cells line up with the header only if State holds n_c first, then the traps, the centres
    // and the deep traps, one value for each.
    for (const double v : p.State) text += "," + Number(v);
    text +=
        "," + Number(p.Current) + "," + Number(p.Luminescence) + "," + Number(p.ReleaseRate) + "\n";
  }
  return text;
}

}  // namespace tscsim
