/*
 * Builds each CSV text whole in one string: parameter lines, column names, then a row per point.
 * One decimal separator governs both the numbers and the choice of field separator, so the two
 * cannot collide. A run needs only its parameters and points, while a fit joins the measured data
 * with arrays computed for the same points, matched by index.
 */
#include "presentation/curve_csv.h"

#include "presentation/number_format.h"

namespace tscsim {

namespace {

// With a decimal comma, a row such as "300,5;1,2" still splits into two fields.
char FieldSeparator(char decimalSeparator) {
  return decimalSeparator == ',' ? ';' : ',';
}

}  // namespace

// No points give the header and column names alone, which is still a well-formed text.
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
  // The std::string is needed: adding a char to a plain literal would move its pointer instead of
  // joining text.
  text += std::string("temperature [K]") + field + "current [A]\n";
  for (const TCurvePoint& point : points) {
    text += number(point.Temperature) + field + number(point.Current) + "\n";
  }
  return text;
}

// The index must be below fit.Curves.size(), and data must be the points of that same curve, since
// it also picks the density in each level.
std::string FormatFitCsv(const TFitResult& fit, std::size_t curveIndex,
                         const std::vector<TCurvePoint>& data, char decimalSeparator) {
  const auto number = [&](double value) { return FormatReal(value, decimalSeparator); };
  const char field = FieldSeparator(decimalSeparator);
  const TCurveFit& curve = fit.Curves[curveIndex];
  // Decides the unit of the currents, whether the area is written, and whether a level's amount is
  // a density in cm-2 or a scale in a.u. s.
  const bool si = fit.Units == EUnits::SI;
  const std::string unit = si ? " [A]" : " [a.u.]";
  // Levels are numbered only when there are more than one: a single level writes "# energy = ",
  // the second of two "# 2 energy = ".
  const bool several = fit.Levels.size() > 1;
  std::string text;
  text += "# heating rate beta = " + number(curve.Measurement.HeatingRate) + " K/min\n";
  if (si) text += "# electrode area S = " + number(curve.Measurement.ElectrodeArea) + " mm2\n";
  text += "# start temperature To = " + number(curve.Measurement.StartTemperature) + " K\n";
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    const std::string prefix = "# " + (several ? std::to_string(l + 1) + " " : std::string());
    text += prefix + "energy = " + number(level.Level.ActivationEnergy) + " ± " +
            number(level.Error.ActivationEnergy) + " eV\n";
    text += prefix + "frequency = " + number(level.Level.EscapeFrequency) + " ± " +
            number(level.Error.EscapeFrequency) + " Hz\n";
    text += prefix + (si ? "density = " : "scale = ") + number(level.Densities[curveIndex]) +
            " ± " + number(level.DensityErrors[curveIndex]) + (si ? " cm-2\n" : " a.u. s\n");
  }
  text += "# background = " + BackgroundName(fit.Background) + "\n";
  text += "# FOM = " + number(curve.FigureOfMerit) + " %\n";
  text += "temperature [K]" + std::string(1, field) + "measured current" + unit + field +
          "fitted current" + unit + field + "residual" + unit;
  // The level columns are counted from fit.Levels but their cells come from curve.LevelCurrents;
  // both need the same length and order or the background lands under a wrong heading.
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    text += field + std::string("level ") + std::to_string(l + 1) + " current" + unit;
  }
  text += field + std::string("background") + unit + "\n";
  // Fitted, Background and each level's currents must hold at least as many values as data, as row
  // i takes element i of each.
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The residual is worked out here from the unrounded values: 5e-12 measured and 4.8e-12 fitted
    // leave 2e-13, positive where the data lie above the fit.
    text += number(data[i].Temperature) + field + number(data[i].Current) + field +
            number(curve.Fitted[i]) + field + number(data[i].Current - curve.Fitted[i]);
    for (const std::vector<double>& level : curve.LevelCurrents) text += field + number(level[i]);
    text += field + number(curve.Background[i]) + "\n";
  }
  return text;
}

}  // namespace tscsim
