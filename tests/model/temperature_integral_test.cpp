/*
 * Checks the scaled exponential integrals, the temperature integral built on them and its slope in
 * theta against 256-bit MPFR values, and the exact curve against the numerical run. The Mpfr
 * functions evaluate the defining formulas at high precision and round to long double at the end,
 * so their own error hardly counts beside the tolerances. A Simpson sum gives the temperature
 * integral a second reference that uses no exponential integral. The last tests run whole curves
 * from the default parameters and check how zero heating rate and zero trap energy are reported.
 */
#include "model/temperature_integral.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"
#include "core/run_parameters.h"
#include "model/exact_run.h"
#include "tests/model/curve_points.h"

namespace tscsim {
namespace {

// The spacing of long doubles at 1. Multiplied by a value r it gives between one and two units in
// the last place of r, so the bounds below are relative.
constexpr long double Ulp = std::numeric_limits<long double>::epsilon();

// MPFR numbers at a working precision far above the extended format.
class TMpfr {
 public:
  // MPFR allocates the digits here and leaves the number as NaN until something is stored in it.
  TMpfr() { mpfr_init2(value, 256); }
  // Delegating first makes sure the number is initialised before it is set; 256 bits hold a long
  // double exactly.
  explicit TMpfr(long double v) : TMpfr() { mpfr_set_ld(value, v, MPFR_RNDN); }
  ~TMpfr() { mpfr_clear(value); }
  // The object owns the memory behind mpfr_t. A memberwise copy would share it, and both
  // destructors would clear it.
  TMpfr(const TMpfr&) = delete;
  TMpfr& operator=(const TMpfr&) = delete;
  long double Get() const { return mpfr_get_ld(value, MPFR_RNDN); }
  mpfr_t value;
};

// e^x E1(x) and e^x E2(x) = 1 - x e^x E1(x), with E1(x) = -Ei(-x).
void MpfrScaled(long double x, TMpfr& e1, TMpfr& e2) {
  TMpfr arg(-x);
  mpfr_eint(e1.value, arg.value, MPFR_RNDN);
  mpfr_neg(e1.value, e1.value, MPFR_RNDN);
  TMpfr ex(x);
  mpfr_exp(ex.value, ex.value, MPFR_RNDN);
  mpfr_mul(e1.value, e1.value, ex.value, MPFR_RNDN);
  TMpfr xe1(x);
  mpfr_mul(xe1.value, xe1.value, e1.value, MPFR_RNDN);
  // For large x the product nears 1 and leading bits cancel: at x = 1e6 the result is about 1e-6,
  // a loss of some 20 bits out of 256.
  mpfr_ui_sub(e2.value, 1, xe1.value, MPFR_RNDN);
}

// T E2(E/kT) - To E2(E/kTo) at 256 bits.
long double MpfrIntegral(long double energy, long double to, long double t) {
  // Computes T E2(E/kT) for one limit of the integral. The quotient E/kT is formed at 256 bits
  // too, because an error in it would be magnified by the exponential.
  const auto term = [&](long double temperature, TMpfr& out) {
    TMpfr x(energy);
    TMpfr kT(static_cast<long double>(BoltzmannConstant));
    TMpfr temp(temperature);
    mpfr_mul(kT.value, kT.value, temp.value, MPFR_RNDN);
    mpfr_div(x.value, x.value, kT.value, MPFR_RNDN);
    TMpfr negX;
    mpfr_neg(negX.value, x.value, MPFR_RNDN);
    TMpfr e1;
    mpfr_eint(e1.value, negX.value, MPFR_RNDN);  // -E1(x)
    TMpfr expNeg;
    mpfr_exp(expNeg.value, negX.value, MPFR_RNDN);
    mpfr_fma(out.value, x.value, e1.value, expNeg.value, MPFR_RNDN);  // e^-x - x E1(x)
    mpfr_mul(out.value, out.value, temp.value, MPFR_RNDN);
  };
  TMpfr upper, lower;
  term(t, upper);
  term(to, lower);
  // The integral is the difference of its two limits, still at full precision, so close limits
  // such as 200 K and 205 K lose nothing that matters.
  mpfr_sub(upper.value, upper.value, lower.value, MPFR_RNDN);
  return upper.Get();
}

// Composite Simpson rule in extended precision.
long double SimpsonIntegral(long double energy, long double to, long double t, int intervals) {
  // The number of intervals must be even, or the alternating weights do not fit the rule.
  const long double h = (t - to) / intervals;
  const auto f = [&](long double temperature) {
    // At 0.8 eV and 10 K the exponent is about -928 and the value near 1e-403, which is zero in
    // double but not in 80-bit extended precision.
    return std::exp(-energy / (static_cast<long double>(BoltzmannConstant) * temperature));
  };
  long double sum = f(to) + f(t);
  // The ends weigh 1, odd points 4 and even points 2: four intervals give 1, 4, 2, 4, 1, times
  // h/3.
  for (int i = 1; i < intervals; ++i) sum += f(to + i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

TEST(ScaledExpIntegral, AgreesWithMpfrToAFewUlps) {
  // The values 0.999, 1 and 1.001 close in on x = 1, the lower end of the continued fraction's
  // range.
  for (const long double x : {1e-12L, 1e-6L, 0.01L, 0.3L, 0.75L, 0.999L, 1.0L, 1.001L, 1.5L, 2.0L,
                              5.0L, 10.0L, 24.6L, 46.5L, 100.0L, 1e3L, 1e4L, 1e6L}) {
    TMpfr e1, e2;
    MpfrScaled(x, e1, e2);
    const long double r1 = e1.Get(), r2 = e2.Get();
    EXPECT_LE(std::fabs(ScaledExpIntegralE1(x) - r1), 4 * Ulp * r1) << "E1 at x = " << double(x);
    EXPECT_LE(std::fabs(ScaledExpIntegralE2(x) - r2), 4 * Ulp * r2) << "E2 at x = " << double(x);
  }
}

// The continued fraction's length comes from a bound in x: every x from 1
// to 1e6 in steps of 1 % keeps the few ulps.
TEST(ScaledExpIntegral, KeepsItsAccuracyOverTheWholeContinuedFractionRange) {
  // Growing by a factor spaces the points evenly in ln x, about 1390 of them over the six decades.
  for (long double x = 1.0001L; x < 1e6L; x *= 1.01L) {
    TMpfr e1, e2;
    MpfrScaled(x, e1, e2);
    const long double r1 = e1.Get(), r2 = e2.Get();
    EXPECT_LE(std::fabs(ScaledExpIntegralE1(x) - r1), 4 * Ulp * r1) << "E1 at x = " << double(x);
    EXPECT_LE(std::fabs(ScaledExpIntegralE2(x) - r2), 4 * Ulp * r2) << "E2 at x = " << double(x);
  }
}

struct TIntegralCase {
  double Energy;  // eV
  double Start, Temperature;
};

TEST(TemperatureIntegral, AgreesWithMpfrAndFineQuadrature) {
  const std::vector<TIntegralCase> cases = {
      {0.8, 200, 378}, {0.8, 200, 400}, {0.3, 100, 300}, {1.5, 300, 600},
      {0.8, 200, 205}, {0.1, 10, 500},  {0.8, 5, 10},  // e^(-E/kT) far below the smallest double
  };
  for (const TIntegralCase& c : cases) {
    const long double energy = c.Energy * ElementaryCharge;
    // The model takes the energy as a temperature, E/k in kelvin, while both references take it in
    // joules; 0.8 eV is about 9283.6 K.
    const long double theta = energy / BoltzmannConstant;
    const long double exact = TemperatureIntegral(theta, c.Start, c.Temperature);
    const long double reference = MpfrIntegral(energy, c.Start, c.Temperature);
    // The bounds below scale with the reference, so they would mean nothing if it had come out as
    // zero.
    ASSERT_GT(reference, 0);
    // Rounding x = E/kT to extended moves e^-x by about x units in the last
    // place, so the bound grows with x.
    const long double x = energy / (BoltzmannConstant * c.Temperature);
    // For 0.8 eV, x is about 23 at 400 K and allows some 62 Ulp; at 10 K it is about 928 and
    // allows some 1870.
    EXPECT_LE(std::fabs(exact - reference), (16 + 2 * x) * Ulp * reference)
        << c.Energy << " eV from " << c.Start << " to " << c.Temperature << " K";
    const long double simpson = SimpsonIntegral(energy, c.Start, c.Temperature, 200000);
    EXPECT_NEAR(double(exact / simpson), 1.0, 1e-12)
        << c.Energy << " eV from " << c.Start << " to " << c.Temperature << " K";
  }
  // With equal limits the result must be exactly 0, not a rounding remainder.
  EXPECT_EQ(TemperatureIntegral(9283.6L, 300, 300), 0);
}

// ln J and d ln J / d theta = -(E1(x) - E1(xo)) / J at 256 bits, in theta (K).
void MpfrLogIntegralSlope(long double theta, long double to, long double t, long double* log,
                          long double* slope) {
  // Both sums start at 0 and gather the upper limit with sign 1 and the lower with sign -1. The
  // slope follows from d/d theta of T E2(theta/T) being -E1(theta/T).
  TMpfr j(0), e1Difference(0);
  for (const auto& [temperature, sign] : {std::pair{t, 1}, std::pair{to, -1}}) {
    TMpfr x(theta), temp(temperature), negX, e1, ex, term;
    mpfr_div(x.value, x.value, temp.value, MPFR_RNDN);
    mpfr_neg(negX.value, x.value, MPFR_RNDN);
    mpfr_eint(e1.value, negX.value, MPFR_RNDN);  // -E1(x)
    mpfr_exp(ex.value, negX.value, MPFR_RNDN);
    mpfr_fma(term.value, x.value, e1.value, ex.value, MPFR_RNDN);  // E2(x) = e^-x - x E1(x)
    mpfr_mul(term.value, term.value, temp.value, MPFR_RNDN);
    if (sign > 0) {
      mpfr_add(j.value, j.value, term.value, MPFR_RNDN);
      // The variable e1 holds -E1(x), so subtracting it adds E1 for the upper limit, and the other
      // branch takes E1 off for the lower one.
      mpfr_sub(e1Difference.value, e1Difference.value, e1.value, MPFR_RNDN);
    } else {
      mpfr_sub(j.value, j.value, term.value, MPFR_RNDN);
      mpfr_add(e1Difference.value, e1Difference.value, e1.value, MPFR_RNDN);
    }
  }
  TMpfr ratio;
  // The division needs J itself, so it has to come before j is overwritten by its logarithm.
  mpfr_div(ratio.value, e1Difference.value, j.value, MPFR_RNDN);
  *slope = -ratio.Get();
  mpfr_log(j.value, j.value, MPFR_RNDN);
  *log = j.Get();
}

TEST(TemperatureIntegralSlope, AgreesWithMpfr) {
  // theta in K, To, T; the last two far in the tails of a peak.
  const std::vector<std::array<long double, 3>> cases = {
      {9283.6L, 200, 378}, {9283.6L, 200, 201}, {3481.4L, 100, 300}, {17406.8L, 300, 600},
      {9283.6L, 5, 10},    {1160.4L, 10, 500},  {46418.0L, 300, 320}};
  for (const auto& [theta, to, t] : cases) {
    const TTemperatureIntegralSlope integral(theta, to);
    const TLogIntegralSlope value = integral.At(t);
    long double log = 0, slope = 0;
    MpfrLogIntegralSlope(theta, to, t, &log, &slope);
    // ln J to within the rounding of x = theta/T, about x ulps of J.
    EXPECT_NEAR(double(value.Log), double(log), double((16 + 2 * theta / t) * Ulp))
        << double(theta) << " K from " << double(to) << " to " << double(t) << " K";
    EXPECT_NEAR(double(value.SlopeInTheta / slope), 1.0, 1e-15)
        << double(theta) << " K from " << double(to) << " to " << double(t) << " K";
  }
  // At T = To the integral is 0 and its logarithm minus infinity, yet the slope stays finite: just
  // above To, J is nearly (T - To) exp(-theta/To), whose logarithm has slope -1/To, here -0.005
  // per kelvin.
  const TLogIntegralSlope start = TTemperatureIntegralSlope(9283.6L, 200).At(200);
  EXPECT_EQ(start.Log, -std::numeric_limits<long double>::infinity());
  EXPECT_DOUBLE_EQ(double(start.SlopeInTheta), -1.0 / 200);
}

TRunParameters DefaultParameters() {
  return ReadParameters(DefaultInputTexts, '.');
}

TEST(ComputeCurveExact, FollowsTheNumericalRunOnTheSameTemperatures) {
  const TRunParameters params = DefaultParameters();
  const auto numerical = CurvePoints(params, false);
  const auto exact = CurvePoints(params, true);
  // The loop indexes both curves with one counter, so a difference in length must stop the test
  // here.
  ASSERT_EQ(exact.size(), numerical.size());
  std::size_t peak = 0;
  for (std::size_t i = 0; i < exact.size(); ++i) {
    EXPECT_EQ(exact[i].Temperature, numerical[i].Temperature);
    EXPECT_NEAR(exact[i].Current / numerical[i].Current, 1.0, 0.02) << exact[i].Temperature;
    // The strict comparison keeps the first point if two share the highest current.
    if (exact[i].Current > exact[peak].Current) peak = i;
  }
  EXPECT_EQ(exact[peak].Temperature, 378);
  // The curve must carry the value of ExactCurrent, merely rounded to double.
  EXPECT_DOUBLE_EQ(exact[peak].Current, static_cast<double>(ExactCurrent(params, 378)));
}

TEST(ComputeCurveExact, KeepsTheRunsFloatingPointFaults) {
  TRunParameters params = DefaultParameters();
  params.HeatingRate = 0;
  EXPECT_THROW(CurvePoints(params, true), EZeroDivide);
  // Fresh parameters keep the zero heating rate above from influencing the check of the trap
  // energy.
  params = DefaultParameters();
  EXPECT_FALSE(CheckExactIntegral(params));
  params.TrapEnergy = 0;
  EXPECT_TRUE(CheckExactIntegral(params));
}

}  // namespace
}  // namespace tscsim
