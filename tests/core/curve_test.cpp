/*
 * Runs ComputeCurve on variations of the default parameters and checks its points, its peak, its
 * math-error reports and the errors it throws. ComputeInto collects what the two handlers receive
 * into a TCurve; Compute wraps it for runs that are expected to finish. Besides plain figures, the
 * tests pin down the edges of floating point: drift of the temperatures, underflow to zero,
 * overflow to infinity, and the caller's rounding mode and exception flags.
 */
#include "core/curve.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"

namespace tscsim {
namespace {

// One computed curve: its points, the peak after the last point, and the
// math-error reports shown.
struct TCurve {
  std::vector<TCurvePoint> points;
  // Overwritten with each point, so after an error it still holds the peak that came with the last
  // point handed over.
  TCurvePeak peak;
  std::vector<std::string> reports;

  // Looks for the exact temperature, which works for whole kelvins at an interval of 1 K. A
  // missing point fails the test and yields NAN, which no EXPECT_NEAR accepts either.
  double CurrentAt(double temperature) const {
    for (const TCurvePoint& p : points) {
      if (p.Temperature == temperature) return p.Current;
    }
    ADD_FAILURE() << "no point at " << temperature;
    return NAN;
  }
};

TRunParameters Defaults() {
  return ReadParameters(DefaultInputTexts, '.');
}

// Fills curve as far as the computation gets, then rethrows its error.
void ComputeInto(const TRunParameters& params, TCurve& curve) {
  ComputeCurve(
      params,
      [&](const TCurvePoint& point, const TCurvePeak& peak) {
        curve.points.push_back(point);
        curve.peak = peak;
      },
      [&](const std::string& report) { curve.reports.push_back(report); });
}

// If the computation throws, the collected points are lost with the local curve; tests that need
// them call ComputeInto.
TCurve Compute(const TRunParameters& params) {
  TCurve curve;
  ComputeInto(params, curve);
  return curve;
}

TEST(ComputeCurve, DefaultRunReproducesItsFigures) {
  const TCurve curve = Compute(Defaults());
  ASSERT_EQ(curve.points.size(), 201u);
  EXPECT_EQ(curve.points.front().Temperature, 200);
  EXPECT_EQ(curve.points.back().Temperature, 400);
  EXPECT_NEAR(curve.CurrentAt(200), 1.10697e-20, 0.00001e-20);
  EXPECT_NEAR(curve.CurrentAt(201), 1.39456e-20, 0.00001e-20);
  EXPECT_NEAR(curve.CurrentAt(377), 1.36871e-11, 0.00001e-11);
  EXPECT_NEAR(curve.CurrentAt(379), 1.36965e-11, 0.00001e-11);
  EXPECT_NEAR(curve.CurrentAt(400), 2.51744e-12, 0.00001e-12);
  EXPECT_EQ(curve.peak.PeakTemperature, 378);
  // Compared exactly, unlike the currents above, so a change in the last bit of the arithmetic
  // shows here.
  EXPECT_EQ(curve.peak.PeakCurrent, 1.372292658236754e-11);
  EXPECT_TRUE(curve.reports.empty());
}

// From 300 K, nine additions of 0.1 reach 300.9000000000002 and a tenth passes 301, so the run
// ends after 10 points without one at the end temperature. From 100 K the error goes the other
// way: the tenth addition gives 100.99999999999994, still within 101, and there are 11 points.
TEST(ComputeCurve, PointTemperaturesAccumulateByRepeatedAddition) {
  struct {
    double start, end, interval;
    std::size_t points;
    double last;
  } cases[] = {
      {300, 301, 0.1, 10, 300.9000000000002},
      {100, 101, 0.1, 11, 100.99999999999994},
      {300, 300, 1, 1, 300},
  };
  for (const auto& c : cases) {
    TRunParameters p = Defaults();
    p.StartTemperature = c.start;
    p.EndTemperature = c.end;
    p.TemperatureInterval = c.interval;
    const TCurve curve = Compute(p);
    ASSERT_EQ(curve.points.size(), c.points) << c.start;
    EXPECT_EQ(curve.points.back().Temperature, c.last) << c.start;
  }
}

TEST(ComputeCurve, SinglePointAt300K) {
  TRunParameters p = Defaults();
  p.StartTemperature = p.EndTemperature = 300;
  const TCurve curve = Compute(p);
  ASSERT_EQ(curve.points.size(), 1u);
  EXPECT_NEAR(curve.points[0].Current, 5.81175e-14, 0.00001e-14);
}

// The exponential yields exactly zero at and below its lower bound, never a
// subnormal: from 503 K on every current is 0.
TEST(ComputeCurve, CurrentsFallToExactlyZeroPastTheExpBound) {
  TRunParameters p = Defaults();
  p.EndTemperature = 600;
  const TCurve curve = Compute(p);
  // This last current above zero is still a normal double, whose smallest value is about 2.2e-308.
  EXPECT_NEAR(curve.CurrentAt(502), 2.87928e-306, 0.00001e-306);
  for (const TCurvePoint& point : curve.points) {
    if (point.Temperature >= 503) {
      EXPECT_EQ(point.Current, 0) << point.Temperature;
    }
  }
}

// A negative heating rate makes the exponent grow: from 504 K on exp
// overflows, is reported once for the run, and yields +inf.
TEST(ComputeCurve, OverflowingExpIsReportedOnceAndGoesOnWithInfinity) {
  TRunParameters p = Defaults();
  p.HeatingRate = -2;
  p.EndTemperature = 600;
  const TCurve curve = Compute(p);
  ASSERT_EQ(curve.points.size(), 401u);
  // One kelvin before the overflow the current is huge but finite.
  EXPECT_NEAR(curve.CurrentAt(503), 1.69153e302, 0.00001e302);
  int infinite = 0;
  for (const TCurvePoint& point : curve.points) {
    if (std::isinf(point.Current)) {
      EXPECT_GE(point.Temperature, 504);
      ++infinite;
    }
  }
  // 504 to 600 K in steps of 1 K is 97 points, so together with the check in the loop every point
  // from 504 K on is infinite.
  EXPECT_EQ(infinite, 97);
  EXPECT_EQ(curve.reports, std::vector<std::string>{"exp: OVERFLOW error"});
  // The later infinities equal this one and do not replace it: a peak moves only for a larger
  // current.
  EXPECT_EQ(curve.peak.PeakTemperature, 504);
  EXPECT_EQ(curve.peak.PeakCurrent, INFINITY);
}

// An overflow inside the sum makes the integral infinite and every current 0.
TEST(ComputeCurve, OverflowInTheSumIsReportedOnce) {
  TRunParameters p = Defaults();
  // The energy is held twice, in eV here and in joules below, and both are changed together. At
  // 200 K, -20 eV makes the exponent about 20 / (8.617e-5 * 200) = 1160, far above the 709 or so
  // where exp leaves the range of a double.
  p.ActivationEnergy = -20;
  p.TrapEnergy = -20 * ElementaryCharge;
  p.EndTemperature = 210;
  const TCurve curve = Compute(p);
  EXPECT_EQ(curve.reports.size(), 1u);
  for (const TCurvePoint& point : curve.points) EXPECT_EQ(point.Current, 0);
  EXPECT_EQ(curve.peak.PeakCurrent, 0);
}

// The peak starts at 0 K and 0 A, and only a current above zero moves it. Zero or negative
// currents are still handed over as points.
TEST(ComputeCurve, NoCurrentAboveZeroLeavesThePeakAtZero) {
  // The unary + turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not form one list.
  for (auto change : {+[](TRunParameters& p) { p.TrapDensity = 0; },
                      +[](TRunParameters& p) { p.TrapDensity = -1e13; },
                      +[](TRunParameters& p) { p.ElectrodeArea = -1; }}) {
    TRunParameters p = Defaults();
    change(p);
    const TCurve curve = Compute(p);
    EXPECT_EQ(curve.points.size(), 201u);
    EXPECT_EQ(curve.peak.PeakTemperature, 0);
    EXPECT_EQ(curve.peak.PeakCurrent, 0);
  }
}

// Each fault ends the computation at its operation: the failing point is not
// handed over and the peak keeps its last value.
TEST(ComputeCurve, FaultsRaiseTheirErrorAndHandOverNothingAfterThem) {
  // The expected messages say, in Japanese, division by zero, invalid operation, or overflow.
  // pointsBefore is the number of points handed over before the fault.
  struct TCase {
    const char* name;
    void (*change)(TRunParameters&);
    const char* message;
    std::size_t pointsBefore;
  };
  const TCase cases[] = {
      {"heating rate 0", [](TRunParameters& p) { p.HeatingRate = 0; }, "0 による浮動小数点数除算",
       0},
      {"heating rate and frequency 0",
       [](TRunParameters& p) {
         // With both at zero the quotient is 0 / 0, an invalid operation and not a division by
         // zero.
         p.HeatingRate = 0;
         p.EscapeFrequency = 0;
       },
       "不正な浮動小数点数演算命令", 0},
      {"current beyond a double",
       [](TRunParameters& p) {
         // The product of density and area would be 1e600, while a double ends near 1.8e308.
         p.TrapDensity = 1e300;
         p.ElectrodeArea = 1e300;
       },
       "浮動小数点数のオーバーフロー", 0},
      {"exp argument beyond a double",
       [](TRunParameters& p) {
         // This is the smallest positive double. It is not zero, so dividing by it overflows where
         // a true zero would raise the division error.
         p.StartTemperature = 5e-324;
         p.EndTemperature = 1e-300;
       },
       "浮動小数点数のオーバーフロー", 0},
      // Infinite integral times a zero frequency: 0 x inf.
      {"infinite sum, frequency 0",
       [](TRunParameters& p) {
         p.TrapEnergy = -20 * ElementaryCharge;
         p.EscapeFrequency = 0;
       },
       "不正な浮動小数点数演算命令", 0},
      // From 504 K the exponential is +inf; with p = 0 the product is invalid.
      {"infinite exp, density 0",
       [](TRunParameters& p) {
         // The 304 points from 200 to 503 K come through first, since zero times a finite
         // exponential is still valid.
         p.HeatingRate = -2;
         p.EndTemperature = 600;
         p.TrapDensity = 0;
       },
       "不正な浮動小数点数演算命令", 304},
  };
  for (const TCase& c : cases) {
    TRunParameters p = Defaults();
    c.change(p);
    // Declared outside the try block so that the points gathered before the error can be counted
    // after it.
    TCurve curve;
    try {
      ComputeInto(p, curve);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(curve.points.size(), c.pointsBefore) << c.name;
  }
}

TEST(ComputeCurve, RestoresTheCallersFloatingPointEnvironment) {
  std::fesetround(FE_UPWARD);
  std::feclearexcept(FE_ALL_EXCEPT);
  // The computation has to set its own rounding: under upward rounding its peak must match the
  // default figure to the last bit.
  const TCurve upward = Compute(Defaults());
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  // The rounding mode outlasts the test, so it is put back before later comparisons and tests
  // depend on it.
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(upward.peak.PeakCurrent, 1.372292658236754e-11);

  TRunParameters failing = Defaults();
  failing.HeatingRate = 0;
  // The environment must also be restored when the run ends by an exception, and the run after it
  // must give the usual peak.
  EXPECT_THROW(Compute(failing), EZeroDivide);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(Compute(Defaults()).peak.PeakCurrent, 1.372292658236754e-11);
}

}  // namespace
}  // namespace tscsim
