#include "core/parse_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/errors.h"
#include "core/extended_precision.h"

namespace tscsim {
namespace {

struct TAccepted {
  std::string text;
  char separator;
  double value;
};

void PrintTo(const TAccepted& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseRealAccepts : public testing::TestWithParam<TAccepted> {};

TEST_P(ParseRealAccepts, ReadsTheDouble) {
  const TAccepted& c = GetParam();
  const double value = ParseReal(c.text, c.separator);
  EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRealAccepts,
    testing::Values(
        // The default texts.
        TAccepted{"0.8", '.', 0.8}, TAccepted{"1e8", '.', 1e8}, TAccepted{"10e12", '.', 1e13},
        TAccepted{"200", '.', 200}, TAccepted{"0.05", '.', 0.05},
        // Grammar corners.
        TAccepted{" 200 ", '.', 200}, TAccepted{"+5", '.', 5}, TAccepted{"-2.5", '.', -2.5},
        TAccepted{"5.", '.', 5}, TAccepted{".5", '.', 0.5}, TAccepted{".", '.', 0},
        TAccepted{"-0", '.', -0.0}, TAccepted{"1e", '.', 1}, TAccepted{"1e+", '.', 1},
        TAccepted{"1e-", '.', 1}, TAccepted{"2E-3", '.', 0.002}, TAccepted{"1e-400", '.', 0},
        TAccepted{"1e0000005", '.', 1e5}, TAccepted{"1,5", ',', 1.5},
        // Up to 19 digits and |n| <= 27 the value is rounded once to extended,
        // then to double: the nearest double here.
        TAccepted{"1234567890123456789", '.', 1234567890123456789.0}, TAccepted{"0.1", '.', 0.1},
        TAccepted{"123.456", '.', 123.456},
        // Subnormal results are kept.
        TAccepted{"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        TAccepted{"1.7976931348623157e308", '.', std::numeric_limits<double>::max()}));

struct TRejected {
  std::string text;
  char separator;
};

void PrintTo(const TRejected& c, std::ostream* os) {
  *os << '"' << c.text.substr(0, 20) << '"';
}

class ParseRealRejects : public testing::TestWithParam<TRejected> {};

TEST_P(ParseRealRejects, WithTheWholeTextInTheMessage) {
  const TRejected& c = GetParam();
  try {
    ParseReal(c.text, c.separator);
    FAIL() << "accepted \"" << c.text << '"';
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + c.text + "' は浮動小数点数ではありません");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRealRejects,
    testing::Values(TRejected{"", '.'}, TRejected{"   ", '.'}, TRejected{"+", '.'},
                    TRejected{"-", '.'}, TRejected{"e5", '.'}, TRejected{"1 000", '.'},
                    TRejected{"0x10", '.'}, TRejected{"1e5x", '.'}, TRejected{"1..2", '.'},
                    TRejected{"1e5000", '.'}, TRejected{"1e4999", '.'}, TRejected{"\t1", '.'},
                    TRejected{"１", '.'}, TRejected{"1,5", '.'}, TRejected{"1.5", ','},
                    TRejected{"- 1", '.'}, TRejected{"1　", '.'}, TRejected{"1e+-2", '.'},
                    // Digits beyond the extended range while accumulating.
                    TRejected{std::string(5000, '9'), '.'}));

TEST(ParseReal, NumbersBeyondTheDoubleRangeOverflow) {
  for (const char* text : {"1e400", "1e0500", "-1e309", "1.8e308"}) {
    try {
      ParseReal(text, '.');
      FAIL() << "accepted " << text;
    } catch (const EOverflow& e) {
      EXPECT_STREQ(e.what(), "浮動小数点数のオーバーフロー") << text;
    }
  }
}

// Within the exactness range the power of ten is exact and the digits fit a
// 64-bit significand, so the value is the decimal rounded once to extended:
// the same as the compiler's long double literal, then rounded to double.
TEST(ParseReal, IsRoundedOnceToExtendedInTheExactRange) {
  TFloatEnvironmentGuard environment;
  EXPECT_EQ(ParseReal("9007199254740993", '.'), static_cast<double>(9007199254740993.0L));
  EXPECT_EQ(ParseReal("0.3", '.'), static_cast<double>(0.3L));
  EXPECT_EQ(ParseReal("12345678901234567e-27", '.'), static_cast<double>(12345678901234567e-27L));
}

// Many fraction digits: the scaling divides by 10^(512 m) as well.
TEST(ParseReal, LongFractionsScaleThroughEveryPowerTable) {
  const std::string text = "0." + std::string(600, '0') + "1e900";
  EXPECT_NEAR(ParseReal(text, '.'), 1e299, 1e285);
  EXPECT_EQ(ParseReal("0." + std::string(6000, '0'), '.'), 0.0);
}

}  // namespace
}  // namespace tscsim
