#include "presentation/axis_labels.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tscsim {
namespace {

// A double's exact decimal value has at most 767 significant digits and 1074
// decimals; printing that many makes the truncated digits exact, so rounding
// on them is a rounding of the true value.
constexpr int ExactSignificantDecimals = 766;
constexpr int ExactFractionDecimals = 1074;

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Adds one unit in the last place of a string of decimal digits; returns true
// when the carry runs out of the front ("999" becomes "000").
bool IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

std::string FormatLeftAxisLabel(double value, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0E+00";

  // "d.ddd…e±x": the exact digits of |value| and its decimal exponent.
  std::array<char, 800> buffer;
  const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                     std::chars_format::scientific, ExactSignificantDecimals);
  const std::string_view text(buffer.data(), printed.ptr - buffer.data());
  const std::size_t e = text.find('e');
  std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);

  const bool roundUp = digits[5] >= '5';
  digits.resize(5);
  if (roundUp && IncrementDigits(digits)) {  // 9.99995 and up becomes 1.0000 × 10
    digits = "10000";
    ++exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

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
