#include "model/energy_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/simulation.h"
#include "rate_equation.h"

namespace tscsim {
namespace {

constexpr double Beta = 1.0 / 30, Start = 150;

TTrapLevel Gaussian(double sigma) {
  return {TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, sigma};
}

// ln(-du/dt) of the distribution by the trapezoidal rule over the energies
// with steps of 1/40 of the narrower of sigma and kT: for an integrand that is
// analytic and negligible at both ends this converges geometrically, so it is
// exact to the rounding of the sum. Each energy's rate is the first-order one.
long double TrapezoidalLogRelease(const TTrapLevel& level, const THeating& heating, double t) {
  const long double kT = SIConstants.BoltzmannEv() * t;
  const long double h = std::min<long double>(level.Sigma, kT) / 40;
  const long double low = level.Energy / 1000, high = level.Energy + 25 * level.Sigma;
  const TTrapLevel first{TKinetics::First, 0, level.Frequency, level.Density};
  const long double logFrequency = std::log(static_cast<long double>(level.Frequency));
  std::vector<long double> logs;
  for (long double e = low; e <= high; e += h) {
    const long double theta = SIConstants.ActivationTemperature(e);
    const long double z = (e - level.Energy) / level.Sigma;
    logs.push_back(-z * z / 2 + LogReleaseRate(first, theta, logFrequency, t,
                                               THeatingIntegral(heating, theta).Log(t)));
  }
  const long double top = *std::max_element(logs.begin(), logs.end());
  long double sum = 0;
  for (const long double l : logs) sum += std::exp(l - top);
  return top + std::log(sum * h / (level.Sigma * std::sqrt(2 * std::numbers::pi_v<long double>)));
}

// The adaptive quadrature against the trapezoidal rule across the curve, into
// the tails at 1e-30 of the peak.
TEST(GaussianDistribution, MatchesAnIndependentQuadratureIntoTheTails) {
  const THeating heating = LinearHeating(Start, Beta);
  for (const double sigma : {0.005, 0.03, 0.06}) {
    const TTrapLevel level = Gaussian(sigma);
    std::vector<double> temperatures;
    for (double t = Start; t <= 700; t += 25) temperatures.push_back(t);
    const std::vector<long double> model = LogLevelCurrents(level, heating, temperatures);
    const long double logCharge = LogLevelCharge(level, {}, SIConstants);
    long double peak = *std::max_element(model.begin(), model.end());
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      if (model[i] < peak - std::log(1e30L)) continue;
      const long double expected =
          logCharge + TrapezoidalLogRelease(level, heating, temperatures[i]);
      EXPECT_NEAR(double(model[i] - expected), 0, 1e-10) << sigma << " " << temperatures[i];
    }
  }
}

// sigma -> 0 is the first-order level of the mean energy.
TEST(GaussianDistribution, NarrowDistributionIsTheFirstOrderLevel) {
  const THeating heating = LinearHeating(Start, Beta);
  const std::vector<double> temperatures = {200, 300, 360, 378, 390, 410, 430};
  const std::vector<long double> narrow = LogLevelCurrents(Gaussian(1e-8), heating, temperatures);
  const std::vector<long double> first =
      LogLevelCurrents({TKinetics::First, 0.8, 1e8, 1e13}, heating, temperatures);
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    EXPECT_NEAR(double(narrow[i] - first[i]), 0, 1e-10) << temperatures[i];
  }
}

// All the charge of the distribution comes out by 900 K.
TEST(GaussianDistribution, ReleasedChargeEqualsTheTrappedCharge) {
  const TTrapLevel level = Gaussian(0.05);
  const std::vector<TQuadratureNode> nodes = GaussLegendreNodes(Start, 900, 1500);
  std::vector<double> temperatures;
  for (const TQuadratureNode& node : nodes) temperatures.push_back(double(node.Position));
  const std::vector<long double> logs =
      LogLevelCurrents(level, LinearHeating(Start, Beta), temperatures);
  long double released = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    released += nodes[i].Weight * std::exp(logs[i]) / Beta;
  }
  EXPECT_NEAR(double(released / std::exp(LogLevelCharge(level, {}, SIConstants))), 1, 1e-10);
}

}  // namespace
}  // namespace tscsim
