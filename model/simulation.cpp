/*
 * Turns trap levels and a heating into currents, staying in logarithms until the last step so that
 * very small rates do not underflow on the way. LogLevelCurrents does the work: it refuses bad
 * input, takes ln of the release rate by the route for the level's kinetics and adds ln of the
 * level's charge. LevelCurrents and CurveCurrents call it and take the exponentials, the latter
 * summing over the levels. Nothing is kept between calls.
 */
#include "model/simulation.h"

#include <cmath>
#include <sstream>

#include "core/extended_precision.h"
#include "model/energy_distribution.h"
#include "model/exponential_distribution.h"
#include "model/first_order.h"
#include "model/model_input.h"

namespace tscsim {

namespace {

void CheckTemperatures(const THeating& heating, const std::vector<double>& temperatures) {
  const double start = HeatingStartTemperature(heating), end = HeatingEndTemperature(heating);
  for (const double t : temperatures) {
    // Written as a negated range so that a NaN temperature, which fails both comparisons, is
    // refused too; the two ends themselves are allowed.
    if (!(t >= start && t <= end)) {
      std::ostringstream message;
      // With the stream's default six digits, 299.9999999 would print as 300 and seem to lie
      // inside a heating that starts at 300 K.
      message.precision(15);
      message << "the temperature " << t << " K lies outside the heating (" << start << " K to "
              << end << " K)";
      throw EModelInput(message.str());
    }
  }
}

}  // namespace

long double LogLevelCharge(const TTrapLevel& level, const TCurveUnits& units,
                           const TPhysicalConstants& constants) {
  if (units.Arbitrary) return std::log(static_cast<long double>(level.Density));
  return std::log(TrappedCharge(constants, level.Density, units.AreaMm2));
}

std::vector<long double> LogLevelCurrents(const TTrapLevel& level, const THeating& heating,
                                          const std::vector<double>& temperatures,
                                          const TCurveUnits& units,
                                          const TPhysicalConstants& constants) {
  CheckTrapLevel(level);
  CheckHeating(heating);
  if (!units.Arbitrary && !(units.AreaMm2 > 0 && std::isfinite(units.AreaMm2))) {
    throw EModelInput("the electrode area must be above 0 mm2");
  }
  CheckTemperatures(heating, temperatures);
  TFloatEnvironmentGuard environment;
  const long double logCharge = LogLevelCharge(level, units, constants);
  std::vector<long double> currents;
  currents.reserve(temperatures.size());
  if (level.Kinetics == TKinetics::Gaussian) {
    currents = LogGaussianReleaseRates(level, heating, temperatures, constants);
    // Adding the logarithm multiplies the rate by the charge; a rate of -inf stays -inf.
    for (long double& current : currents) current += logCharge;
    return currents;
  }
  if (level.Kinetics == TKinetics::Exponential) {
    currents = LogExponentialReleaseRates(level, heating, temperatures, constants);
    for (long double& current : currents) current += logCharge;
    return currents;
  }
  // The remaining kinetics use a single energy, so theta, ln of the frequency and the integral are
  // set up once and serve the whole temperature list.
  const long double theta = constants.ActivationTemperature(level.Energy);
  const long double logFrequency = std::log(static_cast<long double>(level.Frequency));
  const THeatingIntegral integral(heating, theta);
  for (const double t : temperatures) {
    currents.push_back(logCharge + LogReleaseRate(level, theta, logFrequency, t, integral.Log(t)));
  }
  return currents;
}

std::vector<double> LevelCurrents(const TTrapLevel& level, const THeating& heating,
                                  const std::vector<double>& temperatures, const TCurveUnits& units,
                                  const TPhysicalConstants& constants) {
  const std::vector<long double> logs =
      LogLevelCurrents(level, heating, temperatures, units, constants);
  // The guard inside LogLevelCurrents ended with that call, so the exponentials take their own.
  TFloatEnvironmentGuard environment;
  std::vector<double> currents(logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    currents[i] = static_cast<double>(std::exp(logs[i]));
  }
  return currents;
}

std::vector<double> CurveCurrents(const std::vector<TTrapLevel>& levels, const THeating& heating,
                                  const std::vector<double>& temperatures, const TCurveUnits& units,
                                  const TPhysicalConstants& constants) {
  // Summed in long double and rounded to double once, at the return. With no levels the result is
  // a zero for each temperature.
  std::vector<long double> sum(temperatures.size(), 0.0L);
  for (const TTrapLevel& level : levels) {
    const std::vector<long double> logs =
        LogLevelCurrents(level, heating, temperatures, units, constants);
    TFloatEnvironmentGuard environment;
    for (std::size_t i = 0; i < logs.size(); ++i) sum[i] += std::exp(logs[i]);
  }
  return {sum.begin(), sum.end()};
}

}  // namespace tscsim
