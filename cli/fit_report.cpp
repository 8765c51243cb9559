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
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  std::string text = buffer;
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.starts_with('-');
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
  }
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

}  // namespace

TValueText FormatWithError(double value, double error, char decimalSeparator) {
  if (!(error > 0) || !std::isfinite(error) || !std::isfinite(value)) {
    return {FormatReal(value, decimalSeparator), FormatReal(error, decimalSeparator)};
  }
  const int errorExponent = static_cast<int>(std::floor(std::log10(error)));
  const int valueExponent =
      value == 0 ? errorExponent : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int digits = std::clamp(valueExponent - errorExponent + 2, 2, 15);
  return {FormatSignificant(value, digits, decimalSeparator),
          FormatSignificant(error, 2, decimalSeparator)};
}

std::vector<std::string> FormatFitReport(const TFitResult& fit, char decimalSeparator) {
  std::vector<std::string> lines;
  const bool numbered = fit.Levels.size() > 1;
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const std::string prefix = numbered ? std::to_string(l + 1) + " " : "";
    const TLevelFit& level = fit.Levels[l];
    const auto line = [&](const char* name, double value, double error, const char* unit) {
      const TValueText text = FormatWithError(value, error, decimalSeparator);
      lines.push_back(prefix + name + " = " + text.Value + " ± " + text.Error + " " + unit);
    };
    line("energy", level.Level.ActivationEnergy, level.Error.ActivationEnergy, "eV");
    line("frequency", level.Level.EscapeFrequency, level.Error.EscapeFrequency, "Hz");
    line("density", level.Level.TrapDensity, level.Error.TrapDensity, "cm-2");
  }
  lines.push_back("FOM = " + FormatSignificant(fit.FigureOfMerit, 3, decimalSeparator) + " %");
  return lines;
}

}  // namespace tscsim
