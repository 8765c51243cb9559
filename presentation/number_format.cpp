/*
 * Turns a double into text by taking its decimal digits and exponent, rounding them, and then
 * placing the separator in fixed or scientific notation.
 */
#include "presentation/number_format.h"

#include <cmath>

#include "presentation/decimal_digits.h"

namespace tscsim {

namespace {

constexpr int ExactDigits = 18;
constexpr int ShownDigits = 15;

}  // namespace

std::string FormatReal(double value, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";

  // The 18 leading digits, correctly rounded, then rounded to 15 on them:
  // 45/158 = 0.28481012658227848... -> "284810126582278481" -> "284810126582279".
  TDecimalDigits rounded = SignificantDigits(std::fabs(value), ExactDigits);
  RoundDigitsHalfUp(rounded, ShownDigits);
  const std::string& digits = rounded.Digits;
  const int n = static_cast<int>(digits.size());
  // Taken after rounding, which can carry into a higher power: 9.999999999999999e-5 moves x from
  // -4 to -3 and so becomes fixed.
  const int x = rounded.Exponent + 1;  // |value| = 0.d1d2... x 10^x
  std::string text = value < 0 ? "-" : "";

  if (x >= -3 && x <= 15) {
    if (x <= 0) {
      text += '0';
      text += decimalSeparator;
      text.append(-x, '0');
      text += digits;
    } else {
      text += digits.substr(0, x);
      // Zeros fill up to the units place: digits "25" with x = 3 give "250".
      if (n < x) text.append(x - n, '0');
      if (n > x) {
        text += decimalSeparator;
        text += digits.substr(x);
      }
    }
    return text;
  }

  text += digits[0];
  if (n > 1) {
    text += decimalSeparator;
    text += digits.substr(1);
  }
  text += 'E';
  // Scientific form has one digit before the separator, hence x - 1.
  text += std::to_string(x - 1);
  return text;
}

}  // namespace tscsim
