#include "presentation/value_with_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace tscsim {
namespace {

struct TCase {
  double value, error;
  const char* shownValue;
  const char* shownError;
};

class RoundedToErrorWrites : public testing::TestWithParam<TCase> {};

TEST_P(RoundedToErrorWrites, TheValueToTheErrorsSecondDigit) {
  const TCase& c = GetParam();
  const TValueWithError rounded = RoundedToError(c.value, c.error);
  EXPECT_EQ(rounded.Value, c.shownValue);
  EXPECT_EQ(rounded.Error, c.shownError);
}

constexpr double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundedToErrorWrites,
    testing::Values(TCase{0.930490123, 9.65392e-06, "0.9304901", "0.0000097"},
                    TCase{0.930490123, 9.96e-06, "0.930490", "0.000010"},  // rounds up a place
                    TCase{0.8, 2.3, "0.8", "2.3"}, TCase{19.6, 0.25, "19.60", "0.25"},
                    TCase{-0.0123, 0.0004, "-0.01230", "0.00040"},
                    TCase{97390612.3, 1.2e6, "9.74e+07", "1.2e+06"},
                    TCase{1.00072e13, 3.1e10, "1.0007e+13", "3.1e+10"},
                    TCase{1e13, 5e13, "1.0e+13", "5.0e+13"},  // the error beyond the value
                    TCase{1.5e-12, 2.25e-14, "1.500e-12", "2.2e-14"},
                    TCase{0, 0.05, "0.000", "0.050"},
                    TCase{0.123456789, 0, "0.123457", ""},  // no error: six digits
                    TCase{0.123456789, Inf, "0.123457", ""},
                    TCase{0.123456789, std::nan(""), "0.123457", ""}));

// The shown value is the value to within half a unit of its last digit, and
// the shown error the error to within 5 %, whatever the sizes.
TEST(RoundedToError, KeepsTheValueAndTheErrorOnRandomPairs) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-20, 20), spread(-6, 1), mantissa(1, 10);
  for (int i = 0; i < 20000; ++i) {
    const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
    const double error = std::fabs(value) * std::pow(10.0, spread(random));
    const TValueWithError rounded = RoundedToError(value, error);
    const double shownError = std::stod(rounded.Error);
    ASSERT_NEAR(shownError, error, 0.05 * error) << value << " ± " << error;
    // The last shown digit of the value is at most the error's second digit.
    ASSERT_NEAR(std::stod(rounded.Value), value, 0.5 * shownError / 10 * 1.0001 + 1e-300)
        << value << " ± " << error << " -> " << rounded.Value;
  }
}

TEST(ValueAndError, JoinsThemWithPlusMinus) {
  EXPECT_EQ(ValueAndError(0.930490123, 9.65392e-06), "0.9304901 ± 0.0000097");
  EXPECT_EQ(ValueAndError(0.930490123, 0), "0.93049");
}

}  // namespace
}  // namespace tscsim
