/*
 * Writes a fit's result in two forms: lines of text for a reader and a JSON object for programs.
 * The lines round each value to suit its error and use the caller's decimal separator, while the
 * JSON passes its real numbers through JsonNumberText. Both go through the levels first, then the
 * background, the statistics and the models tried, and name the density a scale when the units are
 * not SI. The JSON takes its parameter names and warnings as ready words, so a saved record can
 * supply its own. Saved records are also compared by this JSON text, so a change to its layout
 * reaches further than the display.
 */
#include "presentation/fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "presentation/json_text.h"
#include "presentation/number_format.h"

namespace tscsim {

namespace {

// value with the given significant digits in the listing's style: general
// form, "E" exponent without plus sign or leading zeros.
std::string FormatSignificant(double value, int digits, char decimalSeparator) {
  // Enough for the 15 digits FormatWithError may ask for, with sign, point, leading zeros and
  // exponent.
  char buffer[64];
  // G drops trailing zeros, so 0.010 to two digits comes out as "0.01". It changes to an exponent
  // below 1E-4 or when the number has more integer digits than asked for.
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  std::string text = buffer;
  // Infinity and NaN print as INF and NAN, which hold no E and pass through unchanged.
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.starts_with('-');
    // "-05" becomes "5" and "+12" becomes "12"; the minus is put back on the next line, giving
    // "1E-5" and "1E12". G writes no zero exponent for the digit counts used here, so a digit is
    // left.
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
  }
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

}  // namespace

TValueText FormatWithError(double value, double error, char decimalSeparator) {
  // Written as a negation so that a NaN error is caught along with zero and negative ones. Their
  // logarithm has no usable exponent, so both numbers are written by FormatReal instead.
  if (!(error > 0) || !std::isfinite(error) || !std::isfinite(value)) {
    return {FormatReal(value, decimalSeparator), FormatReal(error, decimalSeparator)};
  }
  const int errorExponent = static_cast<int>(std::floor(std::log10(error)));
  // log10(0) is minus infinity, which cannot be cast to int; a zero value takes the error's
  // exponent and so two digits.
  const int valueExponent =
      value == 0 ? errorExponent : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // The lower limit serves a value far smaller than its error: 0.001 ± 0.5 would give -3 + 1 + 2 =
  // 0 digits. The upper limit is the number of decimal digits a double holds reliably.
  const int digits = std::clamp(valueExponent - errorExponent + 2, 2, 15);
  return {FormatSignificant(value, digits, decimalSeparator),
          FormatSignificant(error, 2, decimalSeparator)};
}

// One string per line, without line ends. The warnings are not among them; a caller that shows
// them gets their words from FitWarningWords.
std::vector<std::string> FormatFitReport(const TFitResult& fit, char decimalSeparator) {
  std::vector<std::string> lines;
  // A single level has no number before its lines, and a single curve none after its density.
  const bool numbered = fit.Levels.size() > 1;
  const bool si = fit.Units == EUnits::SI;
  const bool series = fit.Curves.size() > 1;
  const auto plain = [&](double value) { return FormatSignificant(value, 6, decimalSeparator); };
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const std::string prefix = numbered ? std::to_string(l + 1) + " " : "";
    const TLevelFit& level = fit.Levels[l];
    // The second of several levels gives "2 energy = 0.654 ± 0.012 eV". An empty unit also drops
    // the space before it.
    const auto line = [&](const std::string& name, double value, double error, const char* unit) {
      const TValueText text = FormatWithError(value, error, decimalSeparator);
      lines.push_back(prefix + name + " = " + text.Value + " ± " + text.Error + (*unit ? " " : "") +
                      unit);
    };
    line("energy", level.Level.ActivationEnergy, level.Error.ActivationEnergy, "eV");
    line("frequency", level.Level.EscapeFrequency, level.Error.EscapeFrequency, "Hz");
    // The shape parameters of the level's kinetics; a fixed one has no error.
    const auto shape = [&](const std::string& name, double value, double error, const char* unit) {
      // An error above zero is what marks a fitted parameter. The filling F is passed with 0 below
      // and so is always shown as fixed.
      if (error > 0) return line(name, value, error, unit);
      lines.push_back(prefix + name + " = " + plain(value) + (*unit ? " " : "") + unit +
                      " (fixed)");
    };
    // First order is the unspoken default and gets no line. Second order gets this line but no
    // shape parameter after it.
    if (level.Kinetics != TKinetics::First) {
      lines.push_back(prefix + "kinetics = " + KineticsName(level.Kinetics));
    }
    if (level.Kinetics == TKinetics::General) {
      shape("order b", level.Shape.Order, level.ShapeError.Order, "");
    }
    if (level.Kinetics == TKinetics::Mixed) {
      shape("mixing alpha", level.Shape.Mixing, level.ShapeError.Mixing, "");
    }
    if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential) {
      shape("width sigma", level.Shape.Sigma, level.ShapeError.Sigma, "eV");
    }
    if (level.Kinetics == TKinetics::Otor) {
      shape("retrapping R", level.Shape.Retrapping, level.ShapeError.Retrapping, "");
      shape("filling F", level.Shape.Filling, 0, "");
    }
    // One line per curve, since each curve of a series has its own density: "density 1", "density
    // 2", or just "density" for one curve.
    for (std::size_t c = 0; c < level.Densities.size(); ++c) {
      const std::string name =
          std::string(si ? "density" : "scale") + (series ? " " + std::to_string(c + 1) : "");
      // DensityErrors is read with the index of Densities and must be at least as long.
      line(name, level.Densities[c], level.DensityErrors[c], si ? "cm-2" : "a.u. s");
    }
    lines.push_back(prefix + "peak temperature = " + plain(level.PeakTemperature) + " K");
    lines.push_back(prefix + "maximum current = " + plain(level.MaximumCurrent) +
                    (si ? " A" : " a.u."));
  }
  // All the background's parameters go on one line: a colon before the first, commas between the
  // rest, and only the name when there are none. BackgroundErrors must be as long as
  // BackgroundParameters.
  std::string background = "background = " + BackgroundName(fit.Background);
  for (std::size_t k = 0; k < fit.BackgroundParameters.size(); ++k) {
    const TValueText text =
        FormatWithError(fit.BackgroundParameters[k], fit.BackgroundErrors[k], decimalSeparator);
    background += (k ? ", " : ": ") + text.Value + " ± " + text.Error;
  }
  lines.push_back(background);
  // The figure is already in percent; nothing is multiplied here.
  lines.push_back("FOM = " + FormatSignificant(fit.FigureOfMerit, 3, decimalSeparator) + " %");
  lines.push_back("chi2 = " + plain(fit.ChiSquare) + ", dof = " + std::to_string(fit.Dof) +
                  ", reduced chi2 = " + plain(fit.ReducedChiSquare));
  lines.push_back(
      "AIC = " + plain(fit.Aic) + ", BIC = " + plain(fit.Bic) +
      ", condition number = " + FormatSignificant(fit.ConditionNumber, 3, decimalSeparator));
  // What a search of the number of levels tried; a count asked for alone
  // says nothing more.
  if (fit.Models.size() > 1) {
    lines.push_back("levels tried (BIC chooses among determined fits):");
    // The background is named on each line only if some model's differs from the first one's;
    // otherwise it would repeat the same word.
    const bool backgrounds = std::any_of(fit.Models.begin(), fit.Models.end(), [&](auto& m) {
      return m.Background != fit.Models.front().Background;
    });
    for (const TModelTried& model : fit.Models) {
      // Gives for example "  2 levels: BIC = 120.5, FOM = 1.2 %", with ", not determined" at the
      // end for a fit whose parameters the data did not settle.
      lines.push_back("  " + std::to_string(model.Levels) + " level" +
                      (model.Levels > 1 ? "s" : "") +
                      (backgrounds ? ", background " + BackgroundName(model.Background) : "") +
                      ": BIC = " + plain(model.Bic) +
                      ", FOM = " + FormatSignificant(model.FigureOfMerit, 3, decimalSeparator) +
                      " %" + (model.Determined ? "" : ", not determined"));
    }
  }
  return lines;
}

std::string FormatValueJson(double value, double error) {
  return "{\"value\": " + JsonNumberText(value) + ", \"error\": " + JsonNumberText(error) + "}";
}

namespace {

// "order" of first, second, general, Gaussian and exponential levels
// (first-order levels spread in energy), "mixing" of mixed order, "sigma"
// [eV] of Gaussian and exponential,
// "retrapping" R and "filling" F of OTOR.
std::string ShapeJson(const TLevelFit& level) {
  // Each piece starts with a comma because the caller appends it after earlier members of the
  // level's object; it cannot open an object by itself.
  if (level.Kinetics == TKinetics::Otor) {
    return ", \"retrapping\": " +
           FormatValueJson(level.Shape.Retrapping, level.ShapeError.Retrapping) +
           ", \"filling\": " + FormatValueJson(level.Shape.Filling, 0);
  }
  if (level.Kinetics == TKinetics::Mixed) {
    return ", \"mixing\": " + FormatValueJson(level.Shape.Mixing, level.ShapeError.Mixing);
  }
  // Reached by the kinetics not returned above, so first and second order write their order too,
  // although the text report leaves it out.
  std::string out = ", \"order\": " + FormatValueJson(level.Shape.Order, level.ShapeError.Order);
  if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential) {
    out += ", \"sigma\": " + FormatValueJson(level.Shape.Sigma, level.ShapeError.Sigma);
  }
  return out;
}

// Joins what item returns for each element; an empty vector gives "[]". item must return a
// std::string, because the separator before it is a plain character pointer.
template <typename T, typename F>
std::string JsonArray(const std::vector<T>& items, F item) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + item(items[i]);
  return out + "]";
}

}  // namespace

// Makes the English words from the fit's ids and warning kinds and hands them to the overload
// below. The braced pair can only form a TFitWords, so the call does not come back here.
std::string FormatFitJson(const TFitResult& fit, const std::vector<std::string>* dataWarnings,
                          EAdvice advice) {
  return FormatFitJson(fit, dataWarnings,
                       {FitParameterWords(fit.Parameters, ELanguage::English),
                        FitWarningWords(fit.WarningKinds, ELanguage::English, advice)});
}

// "parameters" and "warnings" come from words alone; fit.Parameters and fit.WarningKinds are not
// read. The keys and their order are fixed by hand, and the text ends with a line break.
std::string FormatFitJson(const TFitResult& fit, const std::vector<std::string>* dataWarnings,
                          const TFitWords& words) {
  const bool si = fit.Units == EUnits::SI;
  std::string out = "{\n  \"levels\": [";
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    // The comma goes before each level but the first, so none trails. The std::string is needed
    // because two character pointers cannot be added.
    out += std::string(l ? "," : "") +
           "\n    {\"kinetics\": " + JsonStringText(KineticsName(level.Kinetics)) +
           ", \"energy\": " +
           FormatValueJson(level.Level.ActivationEnergy, level.Error.ActivationEnergy) +
           ", \"frequency\": " +
           FormatValueJson(level.Level.EscapeFrequency, level.Error.EscapeFrequency) + ", \"" +
           (si ? "density" : "scale") +
           "\": " + FormatValueJson(level.Level.TrapDensity, level.Error.TrapDensity) +
           ShapeJson(level) + ", \"" + (si ? "densities" : "scales") +
           "\": " + JsonArray(level.Densities, JsonNumberText) +
           ", \"peak_temperature\": " + JsonNumberText(level.PeakTemperature) +
           ", \"maximum_current\": " + JsonNumberText(level.MaximumCurrent) +
           ", \"undetermined\": " + (level.Undetermined ? "true" : "false") + "}";
  }
  // These are also what tells a reader which keys to expect above: "density" and "densities" in
  // SI, "scale" and "scales" otherwise.
  out += "\n  ],\n  \"units\": " + JsonStringText(si ? "SI" : "arbitrary");
  out += ",\n  \"background\": {\"kind\": " + JsonStringText(BackgroundName(fit.Background)) +
         ", \"parameters\": " + JsonArray(fit.BackgroundParameters, JsonNumberText) +
         ", \"errors\": " + JsonArray(fit.BackgroundErrors, JsonNumberText) + "}";
  out += ",\n  \"fom\": " + JsonNumberText(fit.FigureOfMerit);
  // The figure of merit is the only field read from a curve, so the bare curves FitOfRecord makes
  // are enough.
  out += ",\n  \"curves_fom\": " +
         JsonArray(fit.Curves, [](const TCurveFit& c) { return JsonNumberText(c.FigureOfMerit); });
  out += ",\n  \"chi2\": " + JsonNumberText(fit.ChiSquare) +
         ",\n  \"dof\": " + std::to_string(fit.Dof) +
         ",\n  \"reduced_chi2\": " + JsonNumberText(fit.ReducedChiSquare) +
         ",\n  \"aic\": " + JsonNumberText(fit.Aic) + ",\n  \"bic\": " + JsonNumberText(fit.Bic) +
         ",\n  \"condition_number\": " + JsonNumberText(fit.ConditionNumber);
  out += ",\n  \"models\": " + JsonArray(fit.Models, [](const TModelTried& m) {
           return "{\"levels\": " + std::to_string(m.Levels) +
                  ", \"background\": " + JsonStringText(BackgroundName(m.Background)) +
                  ", \"bic\": " + JsonNumberText(m.Bic) +
                  ", \"fom\": " + JsonNumberText(m.FigureOfMerit) +
                  ", \"determined\": " + (m.Determined ? "true" : "false") + "}";
         });
  out += ",\n  \"parameters\": " + JsonArray(words.Parameters, JsonStringText);
  // An array of arrays: the inner call writes one row, the outer one joins the rows.
  out += ",\n  \"correlation\": " + JsonArray(fit.Correlation, [](const std::vector<double>& row) {
           return JsonArray(row, JsonNumberText);
         });
  // A null pointer leaves the key out, whereas an empty list is written as "data_warnings": [], so
  // a program can tell no notes from notes not given.
  if (dataWarnings) out += ",\n  \"data_warnings\": " + JsonArray(*dataWarnings, JsonStringText);
  out += ",\n  \"warnings\": " + JsonArray(words.Warnings, JsonStringText) + "\n}\n";
  return out;
}

}  // namespace tscsim
