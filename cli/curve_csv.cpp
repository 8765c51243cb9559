/*
 * Builds CSV text in memory: "#" lines with the parameters or the fitted values, one row of column
 * names, then one row per point. Both formatters write their numbers through FormatReal with the
 * caller's decimal separator and take the field separator from FieldSeparator, so the two are
 * never the same character. The caller gets the whole text as a string.
 */
#include "cli/curve_csv.h"

#include "presentation/number_format.h"

namespace tscsim {

namespace {

// A decimal comma would split a number into two fields, so ',' gives ';'. Any other separator,
// such as '.', gives ','.
char FieldSeparator(char decimalSeparator) {
  return decimalSeparator == ',' ? ';' : ',';
}

}  // namespace

std::string FormatRunCsv(const TRunParameters& params, const std::string& integralName,
                         const std::vector<TCurvePoint>& points, char decimalSeparator) {
  const auto number = [&](double value) { return FormatReal(value, decimalSeparator); };
  const char field = FieldSeparator(decimalSeparator);
  std::string text;
  text += "# activation energy Et = " + number(params.ActivationEnergy) + " eV\n";
  text += "# escape frequency nu = " + number(params.EscapeFrequency) + " Hz\n";
  text += "# trap density Nt = " + number(params.TrapDensity) + " cm-2\n";
  text += "# start temperature To = " + number(params.StartTemperature) + " K\n";
  text += "# end temperature Te = " + number(params.EndTemperature) + " K\n";
  text += "# heating rate beta = " + number(params.HeatingRate) + " K/min\n";
  text += "# electrode area S = " + number(params.ElectrodeArea) + " mm2\n";
  text += "# integration step = " + number(params.IntegrationStep) + " K\n";
  text += "# temperature interval = " + number(params.TemperatureInterval) + " K\n";
  text += "# integral: " + integralName + "\n";
  // The std::string comes first because a literal plus a char would be pointer arithmetic, not
  // joined text.
  text += std::string("temperature [K]") + field + "current [A]\n";
  for (const TCurvePoint& point : points) {
    text += number(point.Temperature) + field + number(point.Current) + "\n";
  }
  return text;
}

std::string FormatFitCsv(const TFitResult& fit, const std::vector<TCurvePoint>& data,
                         char decimalSeparator) {
  const auto number = [&](double value) { return FormatReal(value, decimalSeparator); };
  const char field = FieldSeparator(decimalSeparator);
  const bool several = fit.Levels.size() > 1;
  std::string text;
  text += "# heating rate beta = " + number(fit.Measurement.HeatingRate) + " K/min\n";
  text += "# electrode area S = " + number(fit.Measurement.ElectrodeArea) + " mm2\n";
  text += "# start temperature To = " + number(fit.Measurement.StartTemperature) + " K\n";
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    // With one level a line begins "# energy"; with two they begin "# 1 energy" and "# 2 energy",
    // counted from 1 although l starts at 0.
    const std::string prefix = "# " + (several ? std::to_string(l + 1) + " " : std::string());
    text += prefix + "energy = " + number(level.Level.ActivationEnergy) + " ± " +
            number(level.Error.ActivationEnergy) + " eV\n";
    text += prefix + "frequency = " + number(level.Level.EscapeFrequency) + " ± " +
            number(level.Error.EscapeFrequency) + " Hz\n";
    text += prefix + "density = " + number(level.Level.TrapDensity) + " ± " +
            number(level.Error.TrapDensity) + " cm-2\n";
  }
  text += "# FOM = " + number(fit.FigureOfMerit) + " %\n";
  // The row is left open here: several levels add their columns before the line break, so two
  // levels make 4 + 2 = 6 columns.
  text += std::string("temperature [K]") + field + "measured current [A]" + field +
          "fitted current [A]" + field + "residual [A]";
  if (several) {
    for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
      text += field + std::string("level ") + std::to_string(l + 1) + " current [A]";
    }
  }
  text += "\n";
  // Fitted and each list in LevelCurrents are read at the data point's index, so they need at
  // least data.size() entries in the same order. The residual is measured minus fitted: 5 and 4
  // give 1.
  for (std::size_t i = 0; i < data.size(); ++i) {
    text += number(data[i].Temperature) + field + number(data[i].Current) + field +
            number(fit.Fitted[i]) + field + number(data[i].Current - fit.Fitted[i]);
    if (several) {
      // One cell per list in LevelCurrents, so there must be as many lists as Levels for the cells
      // to stand under their headings.
      for (const std::vector<double>& level : fit.LevelCurrents) text += field + number(level[i]);
    }
    text += "\n";
  }
  return text;
}

}  // namespace tscsim
