#include "model/otor_kinetics.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "model/kinetics.h"
#include "model/lambert_w.h"
#include "model/model_input.h"
#include "model/simulation.h"
#include "rate_equation.h"

namespace tscsim {
namespace {

constexpr double Beta = 1.0 / 30;  // 2 K/min
constexpr double Start = 90, End = 700;

std::string Scientific(long double value) {
  std::ostringstream text;
  text << std::scientific << std::setprecision(2) << static_cast<double>(value);
  return text.str();
}

TTrapLevel Otor(double retrapping, double filling = 1) {
  TTrapLevel level{TKinetics::Otor, 0.8, 1e8, 1e13};
  level.Retrapping = retrapping;
  level.Filling = filling;
  return level;
}

// The closed form against the OTOR rate equation integrated step by step in
// extended precision (tests/model/rate_equation.h), from 1e-30 of the peak
// below it to 1e-20 of it above (or the end, for the slow tails of large R),
// for retrapping ratios on both branches of W and through R = 1.
TEST(OtorKinetics, ClosedFormFollowsTheRateEquation) {
  const double ratios[] = {1e-3, 0.1, 0.5, 0.99, 1, 1.01, 2, 10, 100};
  const double fillings[] = {1, 0.3};
  const long double theta = SIConstants.ActivationTemperature(0.8);
  long double worstOfAll = 0;
  for (const double filling : fillings) {
    for (const double retrapping : ratios) {
      const TTrapLevel level = Otor(retrapping, filling);
      const std::vector<TRateEquationPoint> reference = IntegrateRateEquation(
          level, theta, [](long double) { return Beta; }, Start, End, 1, 1.0L / 256);
      std::vector<double> temperatures;
      for (const TRateEquationPoint& point : reference) temperatures.push_back(point.Temperature);
      const std::vector<long double> model =
          LogLevelCurrents(level, LinearHeating(Start, Beta), temperatures);
      const long double logCharge = LogLevelCharge(level, {}, SIConstants);
      long double logPeak = -INFINITY;
      for (const TRateEquationPoint& point : reference)
        logPeak = std::max(logPeak, point.LogRelease);
      long double worst = 0;
      for (std::size_t i = 0; i < reference.size(); ++i) {
        if (reference[i].LogRelease < logPeak - std::log(1e30L)) continue;
        worst = std::max(worst, std::fabs(model[i] - logCharge - reference[i].LogRelease));
      }
      EXPECT_LT(worst, 1e-12) << "R " << retrapping << ", F " << filling;
      worstOfAll = std::max(worstOfAll, worst);
    }
  }
  RecordProperty("WorstRelativeDifference", Scientific(worstOfAll));
}

// w with w e^w = x to 100 bits by Newton's method from a start near the
// branch, independent of the iteration of the model.
long double ReferenceW(long double x, long double start) {
  mpfr_t w, e, f, slope, target;
  mpfr_inits2(100, w, e, f, slope, target, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ld(w, start, MPFR_RNDN);
  mpfr_set_ld(target, x, MPFR_RNDN);
  for (int k = 0; k < 200; ++k) {
    mpfr_exp(e, w, MPFR_RNDN);
    mpfr_mul(f, w, e, MPFR_RNDN);
    mpfr_sub(f, f, target, MPFR_RNDN);  // w e^w - x
    mpfr_add_ui(slope, w, 1, MPFR_RNDN);
    mpfr_mul(slope, slope, e, MPFR_RNDN);  // (w + 1) e^w
    mpfr_div(f, f, slope, MPFR_RNDN);
    mpfr_sub(w, w, f, MPFR_RNDN);
  }
  const long double result = mpfr_get_ld(w, MPFR_RNDN);
  mpfr_clears(w, e, f, slope, target, static_cast<mpfr_ptr>(nullptr));
  return result;
}

constexpr long double InverseE = 0.367879441171442321595523770161460867L;

// Within 1e-6 of -1/e, W changes as 1/sqrt(1 + e x): the rounding of 1 + e x
// is worth about 1e-16 of W, whatever the method.
bool NearBranchPoint(long double x) {
  return x < -InverseE * (1 - 1e-5L);
}

TEST(LambertW, BothBranchesMatchAHundredBitNewtonSolution) {
  long double worst = 0;
  const long double principal[] = {-InverseE * (1 - 1e-6L),
                                   -0.3L,
                                   -0.1L,
                                   -1e-10L,
                                   1e-300L,
                                   1e-8L,
                                   0.5L,
                                   1,
                                   2.718281828L,
                                   10,
                                   1e3L,
                                   1e20L,
                                   1e300L,
                                   1e4000L};
  for (const long double x : principal) {
    const long double expected = ReferenceW(x, x < 1 ? -0.5L * (x < 0) : std::log(x));
    const long double error = std::fabs(LambertW0(x) / expected - 1);
    EXPECT_LT(error, NearBranchPoint(x) ? 1e-15L : 1e-17L) << static_cast<double>(x);
    if (!NearBranchPoint(x)) worst = std::max(worst, error);
  }
  const long double lower[] = {-InverseE * (1 - 1e-6L),
                               -0.36L,
                               -0.3L,
                               -0.1L,
                               -1e-3L,
                               -1e-10L,
                               -1e-100L,
                               -1e-300L,
                               -1e-4000L};
  for (const long double x : lower) {
    const long double expected = ReferenceW(x, x > -0.3L ? std::log(-x) - 1 : -2.0L);
    ASSERT_LT(expected, -1) << static_cast<double>(x) << ": the reference left the branch";
    const long double error = std::fabs(LambertWm1(x) / expected - 1);
    EXPECT_LT(error, NearBranchPoint(x) ? 1e-15L : 1e-17L) << static_cast<double>(x);
    if (!NearBranchPoint(x)) worst = std::max(worst, error);
  }
  RecordProperty("WorstRelativeError", Scientific(worst));
  EXPECT_TRUE(std::isnan(LambertW0(-0.37L)));
  EXPECT_TRUE(std::isnan(LambertWm1(0)));
  EXPECT_EQ(LambertWm1(-InverseE), -1);
}

// For arguments beyond any range, through their logarithms: w + ln w = t.
TEST(LambertW, LogarithmicFormsSolveTheirEquations) {
  for (const long double t : {-700.0L, -20.0L, -1.0L, 0.0L, 1.0L, 50.0L, 1e6L, 1e18L}) {
    const long double w = WrightOmega(t);
    EXPECT_NEAR(static_cast<double>((w + std::log(w) - t) / std::max(1.0L, std::fabs(t))), 0, 1e-18)
        << static_cast<double>(t);
  }
  for (const long double l : {-1.0L - 1e-12L, -1.5L, -10.0L, -1e5L, -1e18L}) {
    const long double w = LambertWm1OfNegExp(l);
    EXPECT_LE(w, -1);
    EXPECT_NEAR(static_cast<double>((std::log(-w) + w - l) / std::fabs(l)), 0, 1e-18)
        << static_cast<double>(l);
  }
}

// R -> 0 at F = 1 is first order while u stays far above R (below it the
// retrapping holds the tail back); R = 1 is second order with s'' = s F, and
// R = 1 +- 1e-15 joins it without losing digits.
TEST(OtorKinetics, JoinsFirstAndSecondOrderAtItsLimits) {
  const THeating heating = LinearHeating(Start, Beta);
  const std::vector<double> all = {200, 350, 378, 400, 420, 450, 600};
  const std::vector<double> beforeTheTail = {200, 350, 378, 400};     // u above 1e-2
  const std::vector<double> intoTheTail = {200, 350, 378, 400, 450};  // u above 1e-20
  const TTrapLevel first{TKinetics::First, 0.8, 1e8, 1e13};
  const auto second = [](double filling) {
    return TTrapLevel{TKinetics::Second, 0.8, 1e8 * filling, 1e13};
  };
  const struct {
    TTrapLevel Level, Limit;
    const std::vector<double>& Temperatures;
    double Tolerance;
  } joins[] = {
      {Otor(1e-300), first, intoTheTail, 1e-15}, {Otor(1e-12), first, beforeTheTail, 1e-10},
      {Otor(1e-6), first, beforeTheTail, 1e-4},  {Otor(1), second(1), all, 1e-15},
      {Otor(1, 0.25), second(0.25), all, 1e-15}, {Otor(1 - 1e-15, 0.25), second(0.25), all, 1e-13},
      {Otor(1 + 1e-15), second(1), all, 1e-13},
  };
  for (const auto& join : joins) {
    const std::vector<long double> near = LogLevelCurrents(join.Level, heating, join.Temperatures);
    const std::vector<long double> limit = LogLevelCurrents(join.Limit, heating, join.Temperatures);
    for (std::size_t i = 0; i < near.size(); ++i) {
      EXPECT_LE(std::fabs(near[i] - limit[i]), join.Tolerance * std::max(1.0L, std::fabs(limit[i])))
          << join.Level.Retrapping << " at " << join.Temperatures[i];
    }
  }
}

// Near R = 1, -ln u = y2 - d y2 / (c + X) + O(d^2), y2 = ln(1 + X/c), d = 1 - R,
// c = R/F: the first-order term in d, from differentiating c (e^y - 1) + d y = X.
TEST(OtorKinetics, NearEqualRetrappingFollowsTheSecondOrderExpansion) {
  for (const double d : {1e-5, -1e-5}) {
    for (const double filling : {1.0, 0.4}) {
      const long double c = (1 - static_cast<long double>(d)) / filling;
      for (const long double x : {1e-3L, 0.5L, 3.0L, 100.0L}) {
        const long double y2 = std::log1p(x / c), expected = y2 - d * y2 / (c + x);
        const long double y = -OtorLogTrappedFraction({1 - d, filling}, std::log(x));
        EXPECT_NEAR(static_cast<double>(y / expected - 1), 0, 1e-9) << d << " " << x;
      }
    }
  }
}

TEST(OtorKinetics, RefusesRetrappingAndFillingOutsideTheirRange) {
  const struct {
    TTrapLevel Level;
    const char* Message;
  } cases[] = {
      {Otor(0), "retrapping"}, {Otor(-1), "retrapping"},  {Otor(INFINITY), "retrapping"},
      {Otor(1, 0), "(0, 1]"},  {Otor(1, 1.01), "(0, 1]"}, {Otor(1, NAN), "(0, 1]"},
  };
  for (const auto& c : cases) {
    try {
      LevelCurrents(c.Level, LinearHeating(Start, Beta), {300});
      ADD_FAILURE() << c.Message;
    } catch (const EModelInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tscsim
