/*
 * Turns the numbers typed for an analysis into kelvin and K/s and hands the file-related options
 * to the curve reader. A text that does not parse surfaces as a TUsageError, so callers have one
 * kind of fault to catch.
 */
#include "cli/analysis_data.h"

#include "analysis/measured_curve.h"
#include "cli/command_line.h"
#include "core/parse_real.h"
#include "model/constants.h"

namespace tscsim {

namespace {
constexpr double KelvinAtZeroCelsius = 273.15;
}  // namespace

double ReadNumberArgument(const std::string& option, const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const Exception&) {
    throw TUsageError("--" + option + " is not a number: " + text);
  }
}

double ReadTemperatureArgument(const std::string& option, const std::string& text,
                               const TDataOptions& options) {
  return ReadNumberArgument(option, text) + (options.Celsius ? KelvinAtZeroCelsius : 0);
}

double ReadHeatingRate(const std::string& text, const TDataOptions& options) {
  const double rate = ReadNumberArgument("rate", text);
  // Written as a negated comparison so that a NaN is refused along with zero and negative rates.
  if (!(rate > 0)) throw TUsageError("--rate must be above zero, not " + text);
  // With the default unit, a typed 60 (K/min) becomes 1 K/s.
  return options.RatePerSecond ? rate : static_cast<double>(KelvinPerSecond(rate));
}

TReadOptions ReadOptionsOf(const TDataOptions& options) {
  TReadOptions read;
  read.DecimalSeparator = options.DecimalSeparator;
  read.TemperatureUnit = options.Celsius ? ETemperatureUnit::Celsius : ETemperatureUnit::Kelvin;
  read.CurrentScale = options.CurrentScale;
  return read;
}

}  // namespace tscsim
