#include "presentation/value_with_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tscsim {

namespace {

// printf with a point whatever the locale.
std::string Printed(const char* format, int digits, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, digits, value);
  std::string s = text;
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

bool FixedNotation(double magnitude) {
  return magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e6);
}

}  // namespace

TValueWithError RoundedToError(double value, double error) {
  if (!std::isfinite(value)) return {Printed("%.*g", 6, value), {}};
  if (!(error > 0) || !std::isfinite(error)) return {Printed("%.*g", 6, value), {}};
  // The decimal place of the error's second significant digit, taken after
  // rounding (9.96e-6 is 1.0e-5 to two digits).
  int place = static_cast<int>(std::floor(std::log10(error))) - 1;
  if (std::round(error / std::pow(10.0, place)) >= 100) ++place;
  const double magnitude = std::fabs(value);
  if (FixedNotation(std::max(magnitude, error))) {
    const int decimals = std::clamp(-place, 0, 17);
    return {Printed("%.*f", decimals, value), Printed("%.*f", decimals, error)};
  }
  // Scientific: as many significant digits of the value as reach the
  // error's place (at least one, at most fifteen).
  const int valueExponent =
      magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : place + 1;
  const int valueDigits = std::clamp(valueExponent - place, 0, 14);
  return {Printed("%.*e", valueDigits, value), Printed("%.*e", 1, error)};
}

std::string ValueAndError(double value, double error) {
  const TValueWithError rounded = RoundedToError(value, error);
  return rounded.Error.empty() ? rounded.Value : rounded.Value + " ± " + rounded.Error;
}

}  // namespace tscsim
