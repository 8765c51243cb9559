/*
 * Takes a double's digits and exponent from the scientific text of std::to_chars, then rounds them
 * as text, where a carry out of the front turns into a higher exponent.
 */
#include "presentation/decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tscsim {

TDecimalDigits SignificantDigits(double magnitude, int count) {
  // "d.ddd…e±x"
  std::array<char, 800> buffer;
  const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                     std::chars_format::scientific, count - 1);
  const std::string_view text(buffer.data(), printed.ptr - buffer.data());
  const std::size_t e = text.find('e');
  TDecimalDigits d;
  d.Digits = std::string(1, text[0]);
  if (e > 2) d.Digits += text.substr(2, e - 2);
  // std::from_chars accepts a minus sign but no plus, so "e+03" is read from the 0 and "e-02" from
  // the minus.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  d.Exponent);
  return d;
}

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

void RoundDigitsHalfUp(TDecimalDigits& d, std::size_t count) {
  if (d.Digits.size() > count) {
    const bool roundUp = d.Digits[count] >= '5';
    d.Digits.resize(count);
    if (roundUp && IncrementDigits(d.Digits)) {
      d.Digits = "1";
      ++d.Exponent;
    }
  }
  const std::size_t last = d.Digits.find_last_not_of('0');
  // When all digits are zero, one "0" stays, so zero still has a digit to print.
  d.Digits.erase(last == std::string::npos ? 1 : last + 1);
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace tscsim
