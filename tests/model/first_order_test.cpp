#include "model/first_order.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/run_parameters.h"
#include "model/exact_run.h"

namespace tscsim {
namespace {

// The level's current in logarithms with the listing program's constants
// equals the listing's exact run, computed product by product in extended
// precision: two evaluations of one formula that share only the integral.
TEST(FirstOrderLevel, LogarithmicFormMatchesTheExactRun) {
  const TRunParameters params = ReadParameters(DefaultInputTexts, '.');
  // The run rounds E to double in J; so does theta here.
  const long double theta = params.TrapEnergy / ListingConstants.Boltzmann;
  const long double beta = KelvinPerSecond(params.HeatingRate);
  const long double logCharge =
      std::log(TrappedCharge(ListingConstants, params.TrapDensity, params.ElectrodeArea));
  for (const double t : {200.0, 300.0, 378.0, 400.0}) {
    const long double current = std::exp(
        LogFirstOrderCurrent(theta, std::log(static_cast<long double>(params.EscapeFrequency)),
                             logCharge, beta, params.StartTemperature, t));
    EXPECT_NEAR(double(current / ExactCurrent(params, t)), 1, 2e-15) << t;
  }
}

// The peak condition both ways: the frequency that puts the peak at Tm gives
// back Tm, and the curve computed with it is highest there.
TEST(FirstOrderLevel, PeakConditionBothWays) {
  const long double theta = SIConstants.ActivationTemperature(0.8L), beta = 1.0L / 30;
  const long double logFrequency = LogFirstOrderFrequency(theta, 378.0L, beta);
  EXPECT_NEAR(double(FirstOrderPeakTemperature(theta, std::exp(logFrequency), beta)), 378, 1e-8);
  const auto logCurrent = [&](long double t) {
    return LogFirstOrderCurrent(theta, logFrequency, 0, beta, 200, t);
  };
  EXPECT_GT(logCurrent(378), logCurrent(377.99));
  EXPECT_GT(logCurrent(378), logCurrent(378.01));
  EXPECT_EQ(FirstOrderPeakTemperature(theta, 0, beta), 0);
}

}  // namespace
}  // namespace tscsim
