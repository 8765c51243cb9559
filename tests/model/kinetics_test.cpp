/*
 * Holds the model's closed-form currents against a step-by-step integration of the rate equation
 * for first, second, general and mixed order, under linear and hyperbolic heating. HeatingOf hands
 * the heating to the model and RateAt hands the same heating to the reference as dT/dt, so the two
 * must change together. One test compares the curves point by point, another compares their time
 * integral with the trapped charge. The other tests check that kinetics meet at their limits and
 * that parameters out of range are refused. Currents stay in logarithms so that tails far below
 * the peak can still be compared.
 */
#include "model/kinetics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/model_input.h"
#include "model/simulation.h"
#include "rate_equation.h"

namespace tscsim {
namespace {

constexpr double Beta = 1.0 / 30;  // 2 K/min
constexpr double Start = 90, End = 600;

// A level together with the heating law it is run under; the name identifies the case in failure
// messages.
struct TKineticsCase {
  const char* Name;
  TTrapLevel Level;
  bool Hyperbolic = false;
};

// The last member, the Gaussian width, stays 0 because none of the levels built here is Gaussian;
// the refusal test writes its Gaussian levels out in full.
TTrapLevel Level(TKinetics kinetics, double order = 1, double mixing = 0) {
  return {kinetics, 0.8, 1e8, 1e13, order, mixing, 0};
}

// Shared by the tail test and the charge test. Besides ordinary values it holds the limits a = 0
// and a = 1 and close neighbours of a limit, b = 1.0001 and a = 0.999999.
const TKineticsCase Cases[] = {
    {"first", Level(TKinetics::First)},
    {"second", Level(TKinetics::Second)},
    {"general b=1.0001", Level(TKinetics::General, 1.0001)},
    {"general b=1.5", Level(TKinetics::General, 1.5)},
    {"general b=3", Level(TKinetics::General, 3)},
    {"mixed a=0", Level(TKinetics::Mixed, 1, 0)},
    {"mixed a=0.3", Level(TKinetics::Mixed, 1, 0.3)},
    {"mixed a=0.999999", Level(TKinetics::Mixed, 1, 0.999999)},
    {"mixed a=1", Level(TKinetics::Mixed, 1, 1)},
    {"first, hyperbolic", Level(TKinetics::First), true},
    {"general b=1.7, hyperbolic", Level(TKinetics::General, 1.7), true},
    {"mixed a=0.6, hyperbolic", Level(TKinetics::Mixed, 1, 0.6), true},
};

THeating HeatingOf(const TKineticsCase& c) {
  return c.Hyperbolic ? HyperbolicHeating(Start, Beta) : LinearHeating(Start, Beta);
}

// dT/dt: beta, or gamma T^2 for hyperbolic heating.
long double RateAt(const TKineticsCase& c, long double t) {
  // At T = Start this is Beta for both laws, so they begin at the same rate; by 600 K the
  // hyperbolic one is (600/90)^2, about 44 times, faster.
  return c.Hyperbolic ? Beta / (Start * Start) * t * t : Beta;
}

// One point per kelvin from 90 K to 600 K inclusive, 511 in all, with 256 integration steps
// between neighbours.
std::vector<TRateEquationPoint> Reference(const TKineticsCase& c) {
  const long double theta = SIConstants.ActivationTemperature(c.Level.Energy);
  return IntegrateRateEquation(
      c.Level, theta, [&](long double t) { return RateAt(c, t); }, Start, End, 1, 1.0L / 256);
}

// The closed forms against the rate equation integrated step by step, from
// 1e-30 of the peak below it to 1e-30 of the peak above it (or the end, for
// the slow tails of b > 1), in A with q Nt S for 1e13 cm-2 and 1 mm2.
TEST(Kinetics, ClosedFormsFollowTheRateEquationIntoTheTails) {
  for (const TKineticsCase& c : Cases) {
    const std::vector<TRateEquationPoint> reference = Reference(c);
    std::vector<double> temperatures;
    for (const TRateEquationPoint& point : reference) temperatures.push_back(point.Temperature);
    const std::vector<long double> model = LogLevelCurrents(c.Level, HeatingOf(c), temperatures);
    // The reference knows only the fraction released per second; adding the log of the charge
    // turns it into ln I.
    const long double logCharge = LogLevelCharge(c.Level, {}, SIConstants);
    long double logPeak = -INFINITY;
    for (const TRateEquationPoint& point : reference) {
      logPeak = std::max(logPeak, point.LogRelease + logCharge);
    }
    long double worst = 0, lowest = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      const long double expected = reference[i].LogRelease + logCharge;
      if (expected < logPeak - std::log(1e30L)) continue;
      worst = std::max(worst, std::fabs(model[i] - expected));  // = relative difference of I
      // Tracks how far down the comparison really went. Without it, a cut that skipped too much
      // would let the test pass on the points near the peak alone.
      lowest = std::min(lowest, expected - logPeak);
    }
    EXPECT_LT(worst, 1e-10) << c.Name;
    EXPECT_LT(lowest, std::log(1e-25L)) << c.Name << ": the comparison reached the far tail";
  }
}

// All the charge comes out: the integral of I over the time up to the end
// equals q Nt S (1 - u(end)), with u(end) from the rate equation.
TEST(Kinetics, ReleasedChargeEqualsTheTrappedCharge) {
  for (const TKineticsCase& c : Cases) {
    const long double charge = std::exp(LogLevelCharge(c.Level, {}, SIConstants));
    // The last reference point lies at End itself. Its trapped fraction must be taken off because
    // slow tails can still hold charge there.
    const long double left = std::exp(Reference(c).back().LogU);
    const THeating heating = HeatingOf(c);
    // I dt = I dT / rate(T), by Gauss-Legendre on 0.1 K panels.
    const std::vector<TQuadratureNode> nodes = GaussLegendreNodes(Start, End, 5100);
    std::vector<double> temperatures;
    for (const TQuadratureNode& node : nodes) {
      // The model takes double temperatures, and the rate below is evaluated at the same rounded
      // values, so current and rate belong to one temperature.
      temperatures.push_back(static_cast<double>(node.Position));
    }
    const std::vector<long double> logCurrents = LogLevelCurrents(c.Level, heating, temperatures);
    long double released = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      released += nodes[i].Weight * std::exp(logCurrents[i]) / RateAt(c, temperatures[i]);
    }
    EXPECT_NEAR(double(released / (charge * (1 - left))), 1, 1e-10) << c.Name;
  }
}

// b -> 1 joins first order without cancellation; so do a -> 0 and a -> 1 the
// first and second orders.
TEST(Kinetics, OrdersJoinAtTheirLimits) {
  const THeating heating = LinearHeating(Start, Beta);
  const std::vector<double> temperatures = {200, 350, 378, 400, 420, 450};
  const auto curve = [&](TTrapLevel level) {
    return LogLevelCurrents(level, heating, temperatures);
  };
  // The tolerance follows the distance from the limit: b - 1 of 1e-12 is allowed 1e-9, and 1e-15
  // is allowed 1e-12.
  const struct {
    TTrapLevel Level, Limit;
    double Tolerance;
  } joins[] = {
      {Level(TKinetics::General, 1 + 1e-12), Level(TKinetics::First), 1e-9},
      {Level(TKinetics::General, 1 + 1e-15), Level(TKinetics::First), 1e-12},
      {Level(TKinetics::Mixed, 1, 1e-15), Level(TKinetics::First), 1e-12},
      {Level(TKinetics::Mixed, 1, 1 - 1e-15), Level(TKinetics::Second), 1e-12},
      {Level(TKinetics::General, 2), Level(TKinetics::Second), 0},
  };
  for (const auto& join : joins) {
    const std::vector<long double> near = curve(join.Level), limit = curve(join.Limit);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      EXPECT_LE(std::fabs(near[i] - limit[i]), join.Tolerance * std::max(1.0L, std::fabs(limit[i])))
          << temperatures[i];
    }
  }
}

TEST(Kinetics, RefusesParametersOutsideTheirRange) {
  // Message is a fragment that must occur in the exception text, so rewording an error in the
  // model can break these cases. Order 1 is refused for general kinetics although it is the
  // default order elsewhere.
  const struct {
    TTrapLevel Level;
    const char* Message;
  } cases[] = {
      {Level(TKinetics::General, 1), "(1, 3]"},
      {Level(TKinetics::General, 3.0000001), "(1, 3]"},
      {Level(TKinetics::General, NAN), "(1, 3]"},
      {Level(TKinetics::Mixed, 1, -0.01), "[0, 1]"},
      {Level(TKinetics::Mixed, 1, 1.01), "[0, 1]"},
      {{TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, 0}, "sigma"},
      {{TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, -0.1}, "sigma"},
      {{TKinetics::First, 0, 1e8, 1e13}, "energy"},
      {{TKinetics::First, 0.8, INFINITY, 1e13}, "frequency"},
      {{TKinetics::First, 0.8, 1e8, -1}, "density"},
  };
  for (const auto& c : cases) {
    try {
      LevelCurrents(c.Level, LinearHeating(Start, Beta), {300});
      // Reached when nothing was thrown; without this line an accepted bad parameter would pass
      // unnoticed.
      ADD_FAILURE() << c.Message;
    } catch (const EModelInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tscsim
