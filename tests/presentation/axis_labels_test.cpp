/*
 * Checks how a number becomes the text of an axis label, in exponent form for the left axis and as
 * a grouped plain number for the bottom one. Each parameterized suite runs one comparison over a
 * table of values and texts with fixed separators, and separate tests vary the separators.
 */
#include "presentation/axis_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace tscsim {
namespace {

struct TLabelCase {
  double value;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLabelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TLabelCase& c, std::ostream* os) {
  *os << c.text;
}

class LeftAxisLabel : public testing::TestWithParam<TLabelCase> {};

// The mantissa keeps at most four decimals, without trailing zeros, and the exponent at least two
// digits. Rounding may carry into the exponent: the mantissa of 9.999996e-12 rounds to 10.0000, so
// the label is 1E-11.
TEST_P(LeftAxisLabel, IsMantissaEAndSignedExponent) {
  EXPECT_EQ(FormatLeftAxisLabel(GetParam().value, '.'), GetParam().text);
}

// Rounding is on the exact value of the double: 1.23455e-10 is stored as
// 1.2345499999…e-10 and goes down, 123445 is an exact tie and goes up (not to
// even), and ticks that miss a round value by one ulp still read round.
INSTANTIATE_TEST_SUITE_P(
    Values, LeftAxisLabel,
    testing::Values(
        TLabelCase{1.5e-12, "1.5E-12"}, TLabelCase{2e-11, "2E-11"},
        TLabelCase{2.0000000000000002e-11, "2E-11"}, TLabelCase{1.234567e-10, "1.2346E-10"},
        TLabelCase{9.999996e-12, "1E-11"}, TLabelCase{350000, "3.5E+05"}, TLabelCase{0.0, "0E+00"},
        TLabelCase{-0.0, "0E+00"}, TLabelCase{-2.5e-11, "-2.5E-11"}, TLabelCase{-9.99995, "-1E+01"},
        TLabelCase{9.99994999999, "9.9999E+00"}, TLabelCase{1.23455e-10, "1.2345E-10"},
        TLabelCase{1.23445e-10, "1.2345E-10"}, TLabelCase{123445, "1.2345E+05"},
        TLabelCase{123455, "1.2346E+05"}, TLabelCase{1, "1E+00"},
        TLabelCase{0.30000000000000004, "3E-01"}, TLabelCase{1e100, "1E+100"},
        TLabelCase{std::numeric_limits<double>::max(), "1.7977E+308"},
        TLabelCase{std::numeric_limits<double>::denorm_min(), "4.9407E-324"},
        TLabelCase{INFINITY, "INF"}, TLabelCase{-INFINITY, "-INF"}, TLabelCase{NAN, "NAN"}));

TEST(LeftAxisLabelSeparator, IsTheGivenCharacter) {
  EXPECT_EQ(FormatLeftAxisLabel(1.5e-12, ','), "1,5E-12");
  EXPECT_EQ(FormatLeftAxisLabel(-1.234567e-10, ','), "-1,2346E-10");
  // With no decimals left, the separator is dropped too.
  EXPECT_EQ(FormatLeftAxisLabel(2e-11, ','), "2E-11");
}

class BottomAxisLabel : public testing::TestWithParam<TLabelCase> {};

// A carry can add a group: 999.9995 rounds to 1000.000 and reads 1,000. A value that rounds to
// zero loses its sign, so -0.0004 reads 0.
TEST_P(BottomAxisLabel, IsGroupedWithUpToThreeDecimals) {
  EXPECT_EQ(FormatBottomAxisLabel(GetParam().value, '.', ","), GetParam().text);
}

// 1.0005 is stored just below the half and goes down, 2.0005 just above it.
INSTANTIATE_TEST_SUITE_P(
    Values, BottomAxisLabel,
    testing::Values(TLabelCase{250, "250"}, TLabelCase{1234.5, "1,234.5"},
                    TLabelCase{12.3456, "12.346"}, TLabelCase{0.0004, "0"},
                    TLabelCase{0.0005, "0.001"}, TLabelCase{1.0005, "1"},
                    TLabelCase{2.0005, "2.001"}, TLabelCase{0.9995, "1"},
                    TLabelCase{999.9995, "1,000"}, TLabelCase{1234567.0005, "1,234,567.001"},
                    TLabelCase{123456, "123,456"}, TLabelCase{0.0, "0"}, TLabelCase{-0.0, "0"},
                    TLabelCase{-0.0004, "0"}, TLabelCase{-1234.5, "-1,234.5"},
                    TLabelCase{-0.25, "-0.25"}, TLabelCase{200.29999999999998, "200.3"},
                    TLabelCase{1e21, "1,000,000,000,000,000,000,000"},
                    TLabelCase{std::numeric_limits<double>::denorm_min(), "0"},
                    TLabelCase{INFINITY, "INF"}, TLabelCase{NAN, "NAN"}));

TEST(BottomAxisLabelSeparators, AreTheGivenOnes) {
  EXPECT_EQ(FormatBottomAxisLabel(1234.5, ',', "."), "1.234,5");
  // The group separator is a string, so it can be a no-break space, which takes more than one byte
  // in UTF-8, or empty for no grouping.
  EXPECT_EQ(FormatBottomAxisLabel(1234567.125, ',', "\u00a0"), "1\u00a0234\u00a0567,125");
  EXPECT_EQ(FormatBottomAxisLabel(-1234.5, '.', "\u202f"), "-1\u202f234.5");
  EXPECT_EQ(FormatBottomAxisLabel(1234.5, '.', ""), "1234.5");
}

}  // namespace
}  // namespace tscsim
