#include "core/exp.h"

#include <fpu_control.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/exp_table.h"
#include "core/run_parameters.h"
#include "tests/core/run_exp_arguments.h"

namespace tscsim {
namespace {

// The 80 bits of a long double, for comparisons that tell every value apart.
struct TBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  bool operator==(const TBits&) const = default;
};
TBits BitsOf(long double v) {
  TBits bits;
  std::memcpy(&bits.significand, &v, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return bits;
}

// The arguments among xs where ExpExtended differs from MPFR, as text.
std::vector<std::string> DifferencesFromMpfr(const std::vector<double>& xs) {
  std::vector<std::string> differences;
  for (double x : xs) {
    if (!(x > ExpUnderflowArgument && x < ExpOverflowArgument)) continue;
    const long double ours = ExpExtended(x), reference = ExpExtendedMpfr(x);
    if (!(BitsOf(ours) == BitsOf(reference)) && differences.size() < 10) {
      char text[128];
      std::snprintf(text, sizeof text, "x=%a: %La, MPFR %La", x, ours, reference);
      differences.push_back(text);
    }
  }
  return differences;
}

TEST(ExpTable, HoldsPowersOfTwoToAbout128Bits) {
  mpfr_t exact, part;
  mpfr_init2(exact, 256);
  mpfr_init2(part, 64);
  for (int j = 0; j < exp_detail::ExpTableSize; ++j) {
    mpfr_set_ui(exact, j, MPFR_RNDN);
    mpfr_div_ui(exact, exact, exp_detail::ExpTableSize, MPFR_RNDN);
    mpfr_exp2(exact, exact, MPFR_RNDN);
    mpfr_set(part, exact, MPFR_RNDN);
    ASSERT_EQ(exp_detail::ExpTable[j].Head, mpfr_get_ld(part, MPFR_RNDN)) << j;
    mpfr_sub(exact, exact, part, MPFR_RNDN);
    mpfr_set(part, exact, MPFR_RNDN);
    ASSERT_EQ(exp_detail::ExpTable[j].Tail, mpfr_get_ld(part, MPFR_RNDN)) << j;
  }
  mpfr_clear(exact);
  mpfr_clear(part);
}

// Arguments where a slip shows first: the range bounds, zero and the
// smallest magnitudes, values that land e^x next to a midpoint (1 +- 2^-65),
// integers, and the edges of the reduction (multiples of ln2 and ln2/2048).
std::vector<double> EdgeArguments() {
  const double under = ExpUnderflowArgument, over = ExpOverflowArgument;
  std::vector<double> xs = {
      0.0,
      -0.0,
      1e-300,
      -1e-300,
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      DBL_MIN,
      -DBL_MIN,
      0x1p-64,
      -0x1p-64,
      0x1p-65,
      -0x1p-65,
      0x1.0000000000001p-65,
      0x1.fffffffffffffp-65,
      0x1.0000000000001p-64,
      -0x1.0000000000001p-65,
      -0x1.fffffffffffffp-66,
      -0x1.0000000000001p-66,
      0x1p-63,
      -0x1p-63,
      std::nextafter(under, 0.0),
      std::nextafter(std::nextafter(under, 0.0), 0.0),
      under + 1e-9,
      -708.3,
      std::nextafter(over, 0.0),
      over - 1e-9,
      709.78,
      -46.40,  // the first grid term of the default run
  };
  for (int i = -708; i <= 709; ++i) xs.push_back(i);
  for (int k = -1021; k <= 1023; ++k) {
    const double multiple = k * 0.6931471805599453;
    xs.push_back(multiple);
    xs.push_back(std::nextafter(multiple, -INFINITY));
    xs.push_back(std::nextafter(multiple, INFINITY));
  }
  const double halfStep = 0.6931471805599453 / 2048;
  for (int m = -8; m <= 8; ++m) {
    for (double d : {-1e-12, 0.0, 1e-12}) xs.push_back(m * halfStep + d);
  }
  return xs;
}

TEST(ExpExtended, MatchesMpfrOnEdgeArguments) {
  EXPECT_EQ(DifferencesFromMpfr(EdgeArguments()), std::vector<std::string>{});
}

// Uniform over the whole range, and with magnitudes spread evenly over the
// binades down to the subnormals.
TEST(ExpExtended, MatchesMpfrOnAMillionRandomArguments) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> uniform(ExpUnderflowArgument, ExpOverflowArgument);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> binade(-1074, 9);
  std::vector<double> xs;
  for (int i = 0; i < 500'000; ++i) {
    xs.push_back(uniform(random));
    const double magnitude = std::ldexp(mantissa(random), binade(random));
    xs.push_back(random() % 2 ? magnitude : -magnitude);
  }
  EXPECT_EQ(DifferencesFromMpfr(xs), std::vector<std::string>{});
}

TEST(ExpExtended, MatchesMpfrOnEveryArgumentOfTheDefaultRun) {
  const TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  const TRunExpArguments run = CollectRunExpArguments(params);
  // With MPFR's exponential in place of the fast one the run gives the same
  // points bit for bit.
  std::vector<TCurvePoint> points;
  ComputeCurve(
      params, [&](const TCurvePoint& point, const TCurvePeak&) { points.push_back(point); },
      [](const std::string&) {});
  ASSERT_EQ(run.Points.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(run.Points[i].Current),
              std::bit_cast<std::uint64_t>(points[i].Current))
        << points[i].Temperature;
  }
  // 4000 grid terms and three more per point: the sum is carried over.
  EXPECT_EQ(run.Arguments.size(), 4000u + 3 * 201);
  EXPECT_EQ(DifferencesFromMpfr(run.Arguments), std::vector<std::string>{});
}

// The caller's rounding mode and precision control change neither the
// result nor the caller's settings.
TEST(ExpExtended, IgnoresAndKeepsTheCallersFloatSettings) {
  const std::vector<double> xs = {-46.40, 1e-300, -0x1p-65, 0.5, 709.5, -708.0};
  std::vector<long double> expected;
  for (double x : xs) expected.push_back(ExpExtendedMpfr(x));

  struct {
    int rounding;
    fpu_control_t precision;
  } settings[] = {
      {FE_UPWARD, _FPU_EXTENDED},  {FE_DOWNWARD, _FPU_EXTENDED}, {FE_TOWARDZERO, _FPU_EXTENDED},
      {FE_TONEAREST, _FPU_DOUBLE}, {FE_UPWARD, _FPU_SINGLE},
  };
  fpu_control_t original;
  _FPU_GETCW(original);
  for (const auto& s : settings) {
    std::fesetround(s.rounding);
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = (cw & ~_FPU_EXTENDED) | s.precision;
    _FPU_SETCW(cw);
    std::vector<long double> results;
    for (double x : xs) results.push_back(ExpExtended(x));
    fpu_control_t after;
    _FPU_GETCW(after);
    _FPU_SETCW(original);
    EXPECT_EQ(after, cw) << s.rounding << " " << s.precision;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_TRUE(BitsOf(results[i]) == BitsOf(expected[i]))
          << xs[i] << " " << s.rounding << " " << s.precision;
    }
  }
}

TEST(Exp, AppliesTheRangeRules) {
  struct {
    double x;
    long double result;
    bool reported;
  } cases[] = {
      {ExpOverflowArgument, INFINITY, true},
      {1000, INFINITY, true},
      {std::nextafter(ExpOverflowArgument, 0.0),
       ExpExtendedMpfr(std::nextafter(ExpOverflowArgument, 0.0)), false},
      {ExpUnderflowArgument, 0, false},
      {-1000, 0, false},
      {-INFINITY, 0, false},
      {0, 1, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> reports;
    const long double result = exp(c.x, [&](const std::string& r) { reports.push_back(r); });
    EXPECT_TRUE(BitsOf(result) == BitsOf(c.result)) << c.x;
    EXPECT_EQ(reports, c.reported ? std::vector<std::string>{"exp: OVERFLOW error"}
                                  : std::vector<std::string>{})
        << c.x;
  }
  // Just inside the lower bound the result is still a normal number, not 0.
  EXPECT_GT(exp(std::nextafter(ExpUnderflowArgument, 0.0), [](const std::string&) {}), 0);
}

}  // namespace
}  // namespace tscsim
