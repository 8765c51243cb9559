/*
 * Writes a fit's result in two forms: lines for a reader, with each parameter rounded to suit its
 * error, and a JSON object for programs, with numbers at full precision. The text lines get their
 * parameters through FormatWithError, which chooses the digits, and FormatSignificant, which gives
 * them the listing's look. The JSON is joined from small helpers that each return one complete
 * value, so arrays and objects nest by plain joining. No state is kept between calls.
 */
#include "cli/fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "presentation/number_format.h"

namespace tscsim {

namespace {

// value with the given significant digits in the listing's style: general
// form, "E" exponent without plus sign or leading zeros.
std::string FormatSignificant(double value, int digits, char decimalSeparator) {
  // %G may give "1.5E+05"; the exponent loses its plus sign and leading zeros to become "1.5E5",
  // and "1E-07" becomes "1E-7". %G uses an exponent only below 1E-4 or from 10^digits on, so the
  // exponent is never zero and a digit is always left after the erase.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  std::string text = buffer;
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.starts_with('-');
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
  }
  // Replaced last, once the exponent is rebuilt. It relies on the C locale for numbers, in which
  // snprintf writes a point.
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

}  // namespace

TValueText FormatWithError(double value, double error, char decimalSeparator) {
  // An error that is zero, negative, NaN or infinite gives no decimal place to round to, so both
  // numbers are left to FormatReal. The negated comparison is what catches NaN.
  if (!(error > 0) || !std::isfinite(error) || !std::isfinite(value)) {
    return {FormatReal(value, decimalSeparator), FormatReal(error, decimalSeparator)};
  }
  const int errorExponent = static_cast<int>(std::floor(std::log10(error)));
  // Zero has no logarithm, so it takes the exponent of the error and gets two digits.
  const int valueExponent =
      value == 0 ? errorExponent : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Digits that reach the error's second digit: 0.8123 with error 0.0045 has exponents -1 and -3,
  // so -1 + 3 + 2 = 4 digits and "0.8123". A value far smaller than its error still gets 2, and 15
  // stays within what a double holds.
  const int digits = std::clamp(valueExponent - errorExponent + 2, 2, 15);
  return {FormatSignificant(value, digits, decimalSeparator),
          FormatSignificant(error, 2, decimalSeparator)};
}

// Levels and curves are numbered only when there is more than one: a single level in one curve
// gives "density = ...", the second level in a series "2 density 1 = ...".
std::vector<std::string> FormatFitReport(const TFitResult& fit, char decimalSeparator) {
  std::vector<std::string> lines;
  const bool numbered = fit.Levels.size() > 1;
  const bool si = fit.Units == EUnits::SI;
  const bool series = fit.Curves.size() > 1;
  const auto plain = [&](double value) { return FormatSignificant(value, 6, decimalSeparator); };
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const std::string prefix = numbered ? std::to_string(l + 1) + " " : "";
    const TLevelFit& level = fit.Levels[l];
    const auto line = [&](const std::string& name, double value, double error, const char* unit) {
      const TValueText text = FormatWithError(value, error, decimalSeparator);
      lines.push_back(prefix + name + " = " + text.Value + " ± " + text.Error + " " + unit);
    };
    line("energy", level.Level.ActivationEnergy, level.Error.ActivationEnergy, "eV");
    line("frequency", level.Level.EscapeFrequency, level.Error.EscapeFrequency, "Hz");
    for (std::size_t c = 0; c < level.Densities.size(); ++c) {
      const std::string name =
          std::string(si ? "density" : "scale") + (series ? " " + std::to_string(c + 1) : "");
      line(name, level.Densities[c], level.DensityErrors[c], si ? "cm-2" : "a.u. s");
    }
    lines.push_back(prefix + "peak temperature = " + plain(level.PeakTemperature) + " K");
    lines.push_back(prefix + "maximum current = " + plain(level.MaximumCurrent) +
                    (si ? " A" : " a.u."));
  }
  std::string background = "background = " + BackgroundName(fit.Background);
  // The parameters follow the name after a colon, parted by commas; with none, the line is just
  // the name of the kind. BackgroundErrors must be as long as the parameters.
  for (std::size_t k = 0; k < fit.BackgroundParameters.size(); ++k) {
    const TValueText text =
        FormatWithError(fit.BackgroundParameters[k], fit.BackgroundErrors[k], decimalSeparator);
    background += (k ? ", " : ": ") + text.Value + " ± " + text.Error;
  }
  lines.push_back(background);
  lines.push_back("FOM = " + FormatSignificant(fit.FigureOfMerit, 3, decimalSeparator) + " %");
  lines.push_back("chi2 = " + plain(fit.ChiSquare) + ", dof = " + std::to_string(fit.Dof) +
                  ", reduced chi2 = " + plain(fit.ReducedChiSquare));
  lines.push_back(
      "AIC = " + plain(fit.Aic) + ", BIC = " + plain(fit.Bic) +
      ", condition number = " + FormatSignificant(fit.ConditionNumber, 3, decimalSeparator));
  return lines;
}

namespace {

std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so they become null. 17 significant digits bring back the same
  // double when read.
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonValue(double value, double error) {
  return "{\"value\": " + JsonNumber(value) + ", \"error\": " + JsonNumber(error) + "}";
}

// item turns one element into JSON text; an empty vector gives []. An item that calls JsonArray
// itself gives nested arrays, as for the correlation matrix.
template <typename T, typename F>
std::string JsonArray(const std::vector<T>& items, F item) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + item(items[i]);
  return out + "]";
}

}  // namespace

std::string FormatFitJson(const TFitResult& fit) {
  // The units also choose key names: density and densities for SI, scale and scales otherwise, so
  // a reader of the JSON must look for either pair.
  const bool si = fit.Units == EUnits::SI;
  std::string out = "{\n  \"levels\": [";
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    out +=
        std::string(l ? "," : "") + "\n    {\"kinetics\": \"first\", \"energy\": " +
        JsonValue(level.Level.ActivationEnergy, level.Error.ActivationEnergy) +
        ", \"frequency\": " + JsonValue(level.Level.EscapeFrequency, level.Error.EscapeFrequency) +
        ", \"" + (si ? "density" : "scale") +
        "\": " + JsonValue(level.Level.TrapDensity, level.Error.TrapDensity) +
        ", \"order\": " + JsonValue(1, 0) + ", \"" + (si ? "densities" : "scales") +
        "\": " + JsonArray(level.Densities, JsonNumber) +
        ", \"peak_temperature\": " + JsonNumber(level.PeakTemperature) +
        ", \"maximum_current\": " + JsonNumber(level.MaximumCurrent) +
        ", \"undetermined\": " + (level.Undetermined ? "true" : "false") + "}";
  }
  out += "\n  ],\n  \"units\": " + JsonString(si ? "SI" : "arbitrary");
  out += ",\n  \"background\": {\"kind\": " + JsonString(BackgroundName(fit.Background)) +
         ", \"parameters\": " + JsonArray(fit.BackgroundParameters, JsonNumber) +
         ", \"errors\": " + JsonArray(fit.BackgroundErrors, JsonNumber) + "}";
  out += ",\n  \"fom\": " + JsonNumber(fit.FigureOfMerit);
  out += ",\n  \"curves_fom\": " +
         JsonArray(fit.Curves, [](const TCurveFit& c) { return JsonNumber(c.FigureOfMerit); });
  out += ",\n  \"chi2\": " + JsonNumber(fit.ChiSquare) +
         ",\n  \"dof\": " + std::to_string(fit.Dof) +
         ",\n  \"reduced_chi2\": " + JsonNumber(fit.ReducedChiSquare) +
         ",\n  \"aic\": " + JsonNumber(fit.Aic) + ",\n  \"bic\": " + JsonNumber(fit.Bic) +
         ",\n  \"condition_number\": " + JsonNumber(fit.ConditionNumber);
  out += ",\n  \"parameters\": " + JsonArray(fit.ParameterNames, JsonString);
  out += ",\n  \"correlation\": " + JsonArray(fit.Correlation, [](const std::vector<double>& row) {
           return JsonArray(row, JsonNumber);
         });
  out += ",\n  \"warnings\": " + JsonArray(fit.Warnings, JsonString) + "\n}\n";
  return out;
}

}  // namespace tscsim
