/*
 * Checks the curve analysis against the default run, whose peak and energy are known. The analytic
 * peak is tested first on its own equation; the analysis then gets an exact curve, where it must
 * recover the known values, a numerical one, where it must measure a small error, and curves cut
 * short or without current, where the results that need a full peak must be absent.
 */
#include "analysis/curve_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/exact_run.h"
#include "tests/model/curve_points.h"

namespace tscsim {
namespace {

TEST(AnalyticPeakTemperature, SolvesThePeakConditionOfTheDefaultRun) {
  const TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  const auto tm = AnalyticPeakTemperature(params);
  ASSERT_TRUE(tm);
  EXPECT_NEAR(*tm, 378.0848, 1e-4);
  // beta E / (k Tm^2) = nu exp(-E / k Tm), as the difference of the logarithms,
  // changes sign within 1e-9 K of the root.
  const auto condition = [&](long double t) {
    // MinuteFactor turns the rate per minute into one per second, to match the escape frequency.
    const long double beta = MinuteFactor * params.HeatingRate;
    return std::log(beta * params.TrapEnergy / (BoltzmannConstant * t * t)) -
           std::log(static_cast<long double>(params.EscapeFrequency)) +
           params.TrapEnergy / (BoltzmannConstant * t);
  };
  // Both terms that depend on t fall as t grows, so the condition is positive below the root and
  // negative above it.
  EXPECT_GT(condition(*tm - 1e-9L), 0);
  EXPECT_LT(condition(*tm + 1e-9L), 0);

  // Without heating the logarithm of beta has no value, so no peak temperature may come back.
  TRunParameters noRate = params;
  noRate.HeatingRate = 0;
  EXPECT_FALSE(AnalyticPeakTemperature(noRate));
}

TEST(CheckCurve, RecoversTheEnergyFromTheShapeOfAFineExactCurve) {
  TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  // The fine step keeps the error of interpolating between points small enough for the tolerances
  // below.
  params.TemperatureInterval = 0.1;
  const TCurveCheck check = CheckCurve(params, CurvePoints(params, true));
  ASSERT_TRUE(check.InterpolatedPeakTemperature && check.SymmetryFactor);
  EXPECT_NEAR(*check.InterpolatedPeakTemperature, *check.AnalyticPeakTemperature, 1e-3);
  EXPECT_NEAR(*check.FullWidth, *check.LowHalfWidth + *check.HighHalfWidth, 1e-9);
  EXPECT_NEAR(*check.SymmetryFactor, 0.42, 0.01);  // first order
  for (const auto& energy : {check.ChenEnergyTau, check.ChenEnergyDelta, check.ChenEnergyOmega}) {
    ASSERT_TRUE(energy);
    // The shape methods are approximations and get 1.5 %, so 0.788 to 0.812 eV passes; the initial
    // rise below has to come within 0.2 %, or 0.0016 eV.
    EXPECT_NEAR(*energy, 0.8, 0.8 * 0.015);
  }
  ASSERT_TRUE(check.InitialRiseEnergy);
  EXPECT_NEAR(*check.InitialRiseEnergy, 0.8, 0.8 * 0.002);
  // On exact points nothing but rounding may remain, unlike in the numerical run of the next test.
  EXPECT_LT(std::fabs(*check.CurrentDeviationAtPeak), 1e-14);
  EXPECT_LT(std::fabs(*check.IntegralDeviationAtPeak), 1e-14);
}

TEST(CheckCurve, MeasuresTheErrorOfTheNumericalRunAtThePeak) {
  const TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  const TCurveCheck check = CheckCurve(params, CurvePoints(params, false));
  // The run's peak is one of its sampled points, hence 378 and not the 378.0848 K of the analytic
  // root.
  EXPECT_EQ(check.RunPeak.PeakTemperature, 378);
  // Compared exactly on purpose: any change in the arithmetic of the run, even in the last digit,
  // shows up here.
  EXPECT_EQ(check.RunPeak.PeakCurrent, 1.372292658236754e-11);
  ASSERT_TRUE(check.CurrentDeviationAtPeak && check.IntegralDeviationAtPeak);
  // The sum of step 0.05 K is close to the truth but measurably off, and a
  // larger integral means a smaller current.
  EXPECT_GT(std::fabs(*check.IntegralDeviationAtPeak), 1e-8);
  EXPECT_LT(std::fabs(*check.IntegralDeviationAtPeak), 1e-4);
  EXPECT_LT(*check.IntegralDeviationAtPeak * *check.CurrentDeviationAtPeak, 0);
  EXPECT_NEAR(*check.ExactCurrentAtPeak, 1.37229e-11, 1e-15);
}

TEST(CheckCurve, LeavesOutWhatACurveWithoutAFullPeakCannotGive) {
  TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  params.EndTemperature = 360;  // still rising at the end: no T2, no peak parabola
  const TCurveCheck rising = CheckCurve(params, CurvePoints(params, false));
  EXPECT_EQ(rising.RunPeak.PeakTemperature, 360);
  EXPECT_FALSE(rising.InterpolatedPeakTemperature);
  EXPECT_FALSE(rising.HighHalfMaximumTemperature);
  EXPECT_FALSE(rising.ChenEnergyOmega);
  // This one comes from the parameters alone, so it is there although the curve stops at 360 K,
  // short of the peak near 378 K.
  EXPECT_TRUE(rising.AnalyticPeakTemperature);

  // The end at 360 K still holds for this case.
  params.TrapDensity = 0;  // no current at all
  const TCurveCheck empty = CheckCurve(params, CurvePoints(params, false));
  EXPECT_EQ(empty.RunPeak.PeakCurrent, 0);
  EXPECT_FALSE(empty.InitialRiseEnergy);
  EXPECT_FALSE(empty.CurrentDeviationAtPeak);
  // No points at all must be accepted too, and give no energy.
  EXPECT_FALSE(CheckCurve(params, {}).InitialRiseEnergy);
}

}  // namespace
}  // namespace tscsim
