#include "presentation/axis_labels.h"

#include <array>
#include <charconv>
#include <cmath>

#include "presentation/decimal_digits.h"

namespace tscsim {
namespace {

// A double's exact decimal value has at most 767 significant digits and 1074
// decimals; printing that many makes the truncated digits exact, so rounding
// on them is a rounding of the true value.
constexpr int ExactSignificantDecimals = 766;
constexpr int ExactFractionDecimals = 1074;

}  // namespace

std::string FormatLeftAxisLabel(double value, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0E+00";

  // Every digit of |value|, rounded half away from zero to five.
  TDecimalDigits rounded = SignificantDigits(std::fabs(value), ExactSignificantDecimals + 1);
  RoundDigitsHalfUp(rounded, 5);
  const std::string& digits = rounded.Digits;
  const int exponent = rounded.Exponent;

  std::string label;
  if (value < 0) label += '-';
  label += digits[0];
  if (digits.size() > 1) {
    label += decimalSeparator;
    label.append(digits, 1);
  }
  label += 'E';
  label += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) label += '0';
  label += std::to_string(magnitude);
  return label;
}

std::string FormatBottomAxisLabel(double value, char decimalSeparator,
                                  std::string_view thousandsSeparator) {
  if (!std::isfinite(value)) return NonFiniteText(value);

  // "iii.fff…": the exact integer part and decimals of |value|.
  std::array<char, 1400> buffer;
  const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                     std::chars_format::fixed, ExactFractionDecimals);
  const std::string_view text(buffer.data(), printed.ptr - buffer.data());
  const std::size_t point = text.find('.');

  // Integer digits and three decimals in one string, rounded half away from zero.
  std::string digits = std::string(text.substr(0, point)) + std::string(text.substr(point + 1, 3));
  if (text[point + 4] >= '5' && IncrementDigits(digits)) digits.insert(digits.begin(), '1');
  const std::string integerPart = digits.substr(0, digits.size() - 3);
  std::string decimals = digits.substr(digits.size() - 3);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();

  std::string label;
  if (value < 0 && (integerPart != "0" || !decimals.empty())) label += '-';
  for (std::size_t i = 0; i < integerPart.size(); ++i) {
    if (i > 0 && (integerPart.size() - i) % 3 == 0) label += thousandsSeparator;
    label += integerPart[i];
  }
  if (!decimals.empty()) {
    label += decimalSeparator;
    label += decimals;
  }
  return label;
}

}  // namespace tscsim
