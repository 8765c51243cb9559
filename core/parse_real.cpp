#include "core/parse_real.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/errors.h"
#include "core/extended_precision.h"

namespace tscsim {
namespace {

// Powers of ten rounded to extended (the compiler rounds each literal once;
// up to 1e27 they are exact). A scaling by 10^n uses at most one of each table.
constexpr long double kPow10Units[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                         1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                         1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                         1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kPow10Thirtytwos[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                              1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                              1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kPow10FiveTwelves[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                               1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exponent digits are taken only while the exponent read so far is below this.
constexpr int kExponentDigitLimit = 500;

}  // namespace

double ParseReal(const std::string& text, char decimalSeparator) {
  const auto reject = [&text] {
    return EConvertError("'" + text + "' は浮動小数点数ではありません");
  };
  const std::size_t end = text.size();
  std::size_t i = 0;

  while (i < end && text[i] == ' ') ++i;

  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // The mantissa's digits accumulate as v = v * 10 + digit, each operation
  // rounded to extended.
  long double v = 0;
  bool hasMantissa = false;
  std::int64_t fractionDigits = 0;
  const auto takeDigits = [&](bool afterSeparator) {
    while (i < end && IsDigit(text[i])) {
      v = v * 10;
      v = v + (text[i] - '0');
      if (std::isinf(v)) throw reject();
      if (afterSeparator) ++fractionDigits;
      hasMantissa = true;
      ++i;
    }
  };
  takeDigits(false);
  if (i < end && text[i] == decimalSeparator) {
    hasMantissa = true;
    ++i;
    takeDigits(true);
  }
  if (!hasMantissa) throw reject();

  // "1e", "1e+" and "1e-" have the exponent 0. The digit that brings the
  // exponent to 500 or more is the last one taken: "1e0500" reads 1e500,
  // while "1e5000" leaves its last 0 over and is rejected below.
  std::int64_t exponent = 0;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    while (i < end && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (i < end && text[i] == ' ') ++i;
  if (i != end) throw reject();

  // Scale by 10^n in up to three steps, each power and each product or
  // quotient rounded to extended. A power beyond the extended range (10^5120
  // and up, reached only through thousands of fraction digits) is infinite
  // and divides the value to zero.
  const std::int64_t n = exponent - fractionDigits;
  const std::uint64_t magnitude = n < 0 ? -static_cast<std::uint64_t>(n) : n;
  const auto scale = [&](long double power) {
    v = n > 0 ? v * power : v / power;
    if (std::isinf(v) || std::isnan(v)) throw reject();
  };
  scale(kPow10Units[magnitude % 32]);
  if (const auto k = (magnitude / 32) % 16; k != 0) scale(kPow10Thirtytwos[k]);
  if (const auto m = magnitude / 512; m != 0) {
    scale(m < 10 ? kPow10FiveTwelves[m] : std::numeric_limits<long double>::infinity());
  }
  if (negative) v = -v;

  const double result = static_cast<double>(v);
  if (std::isinf(result)) throw EOverflow();
  return result;
}

}  // namespace tscsim
