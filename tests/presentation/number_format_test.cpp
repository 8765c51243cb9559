/*
 * Checks how a double is written with at most 15 significant digits, first on chosen values and
 * then on random ones against MPFR. For the random check, ReferenceDigits computes the expected
 * digits and WrittenDigits takes them back out of the text; both return digits without trailing
 * zeros and an exponent for a point placed before the first digit, so the two can be compared
 * directly. Signs are left out of that comparison and rest on the chosen values.
 */
#include "presentation/number_format.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tscsim {
namespace {

struct TCase {
  double value;
  const char* text;
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.text;
}

class FormatRealWrites : public testing::TestWithParam<TCase> {};

TEST_P(FormatRealWrites, TheListingText) {
  EXPECT_EQ(FormatReal(GetParam().value, '.'), GetParam().text);
}

// The form is chosen after rounding: 9.999999999999999e-5 has sixteen nines, rounds up to 1E-4 and
// is written plainly, while fifteen nines stay below that bound and get an exponent. At the upper
// end 999999999999999 is plain and 1e15 is not.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatRealWrites,
    testing::Values(TCase{0.0, "0"}, TCase{-0.0, "0"}, TCase{1, "1"}, TCase{0.05, "0.05"},
                    TCase{0.8, "0.8"}, TCase{-2.5, "-2.5"}, TCase{123.456, "123.456"},
                    TCase{12345678.9, "12345678.9"}, TCase{1e8, "100000000"},
                    TCase{1e13, "10000000000000"}, TCase{999999999999999.0, "999999999999999"},
                    TCase{1e15, "1E15"}, TCase{1234567890123456.0, "1.23456789012346E15"},
                    TCase{1e21, "1E21"}, TCase{0.0001, "0.0001"}, TCase{0.00012, "0.00012"},
                    TCase{0.000123456789012345678, "0.000123456789012346"},
                    TCase{9.999999999999999e-5, "0.0001"},
                    TCase{9.99999999999999e-5, "9.99999999999999E-5"}, TCase{0.00001, "1E-5"},
                    TCase{1.5e-12, "1.5E-12"}, TCase{3.5e-12, "3.5E-12"},
                    TCase{-2.5e-11, "-2.5E-11"}, TCase{1.0 / 3, "0.333333333333333"},
                    TCase{2.0 / 3, "0.666666666666667"}, TCase{0.1 + 0.2, "0.3"},
                    TCase{200.29999999999998, "200.3"}, TCase{45.0 / 158, "0.284810126582279"},
                    TCase{99999999999999.98, "100000000000000"},
                    TCase{std::numeric_limits<double>::max(), "1.79769313486232E308"},
                    TCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                    TCase{1.372292658236754e-11, "1.37229265823675E-11"}, TCase{INFINITY, "INF"},
                    TCase{-INFINITY, "-INF"}, TCase{NAN, "NAN"}, TCase{-NAN, "NAN"}));

TEST(FormatReal, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatReal(0.05, ','), "0,05");
  EXPECT_EQ(FormatReal(1.5e-12, ','), "1,5E-12");
  EXPECT_EQ(FormatReal(1234567890123456.0, ','), "1,23456789012346E15");
}

// The reference: MPFR's correctly rounded 18 digits (ties to even), then the
// second rounding to 15 digits by hand, written in scientific form only.
std::string ReferenceDigits(double value, int& exponent) {
  mpfr_t x;
  // A double has 53 significant bits, so this copy is exact and the only roundings are the two
  // below.
  mpfr_init2(x, 53);
  mpfr_set_d(x, std::fabs(value), MPFR_RNDN);
  char digits[32];
  mpfr_exp_t e;
  mpfr_get_str(digits, &e, 10, 18, x, MPFR_RNDN);
  mpfr_clear(x);
  std::string d(digits, 18);
  // Rounding twice can differ from rounding once: a tail of 4996 after the fifteenth digit becomes
  // 500 at 18 digits and then rounds up.
  bool up = d[15] >= '5';
  d.resize(15);
  for (int i = 14; up && i >= 0; --i) {
    if (d[i] == '9') {
      d[i] = '0';
    } else {
      ++d[i];
      up = false;
    }
  }
  // The carry ran through fifteen nines, leaving only zeros: the value is the next power of ten.
  if (up) {
    d = "1";
    ++e;
  }
  d.erase(d.find_last_not_of('0') + 1);
  exponent = static_cast<int>(e);
  return d;
}

// The digits and exponent FormatReal wrote, read back from its scientific or
// fixed text.
std::string WrittenDigits(const std::string& text, int& exponent) {
  std::string digits;
  std::size_t i = text[0] == '-' ? 1 : 0;
  int pointAt = -1;
  exponent = 0;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      pointAt = static_cast<int>(digits.size());
    } else {
      digits += text[i];
    }
  }
  const int intDigits = pointAt < 0 ? static_cast<int>(digits.size()) : pointAt;
  // "1.5E-12" gives 1 - 12 = -11. "0.05" gives 1, less the two leading zeros removed below, so -1,
  // as in 0.5E-1.
  exponent = intDigits + (i < text.size() ? std::stoi(text.substr(i + 1)) : 0);
  const std::size_t first = digits.find_first_not_of('0');
  exponent -= static_cast<int>(first);
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(FormatReal, AgreesWithMpfrOnRandomDoubles) {
  std::mt19937_64 random(20261214);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 200000; ++i) {
    double value;
    const std::uint64_t b = bits(random);
    // Random bit patterns, unlike a uniform range of values, reach very large and very small
    // exponents alike.
    std::memcpy(&value, &b, sizeof value);
    // Zero must be skipped: it has no nonzero digit for WrittenDigits to find.
    if (!std::isfinite(value) || value == 0) continue;
    int expectedExponent, writtenExponent;
    const std::string expected = ReferenceDigits(value, expectedExponent);
    const std::string text = FormatReal(value, '.');
    ASSERT_EQ(WrittenDigits(text, writtenExponent), expected) << text;
    ASSERT_EQ(writtenExponent, expectedExponent) << text;
  }
}

}  // namespace
}  // namespace tscsim
