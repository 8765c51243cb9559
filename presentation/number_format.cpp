#include "presentation/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tscsim {

namespace {

constexpr int kExactDigits = 18;
constexpr int kShownDigits = 15;

// The significant digits d1 ... dn (no trailing zeros) of a magnitude equal
// to 0.d1...dn x 10^exponent.
struct TDecimalDigits {
  std::string digits;
  int exponent = 0;
};

TDecimalDigits RoundedDigits(double magnitude) {
  // "d.ddddddddddddddddde+XX": the 18 leading digits, correctly rounded, ties to even.
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kExactDigits - 1);
  const std::string_view text(buffer, result.ptr - buffer);
  const std::size_t e = text.find('e');
  TDecimalDigits d;
  d.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;

  // Then round the 18 digits to 15: digit 16 of 5 or more rounds up.
  const bool roundUp = d.digits[kShownDigits] >= '5';
  d.digits.resize(kShownDigits);
  if (roundUp) {
    int i = kShownDigits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits = "1";
      ++d.exponent;
    }
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

}  // namespace

std::string FormatReal(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  const TDecimalDigits d = RoundedDigits(std::fabs(value));
  const int n = static_cast<int>(d.digits.size());
  const int x = d.exponent;
  std::string text = value < 0 ? "-" : "";

  if (x >= -3 && x <= 15) {
    if (x <= 0) {
      text += '0';
      text += decimalSeparator;
      text.append(-x, '0');
      text += d.digits;
    } else {
      text += d.digits.substr(0, x);
      if (n < x) text.append(x - n, '0');
      if (n > x) {
        text += decimalSeparator;
        text += d.digits.substr(x);
      }
    }
    return text;
  }

  text += d.digits[0];
  if (n > 1) {
    text += decimalSeparator;
    text += d.digits.substr(1);
  }
  text += 'E';
  text += std::to_string(x - 1);
  return text;
}

}  // namespace tscsim
