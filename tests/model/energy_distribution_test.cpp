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
  const long double low = std::max(level.Energy / 1000, level.Energy - 25 * level.Sigma);
  const long double high = level.Energy + 25 * level.Sigma;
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

// The model against the reference across the curve, into the tails at 1e-30
// of the peak, at temperatures far apart. It asks 1e-10; the two agree to the
// rounding.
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
      EXPECT_NEAR(double(model[i] - expected), 0, 1e-13) << sigma << " " << temperatures[i];
    }
  }
}

// Dense curves, along which G is carried from temperature to temperature,
// under each heating (a record whose rate changes partway) against the same
// reference. The order of the temperatures does not matter.
TEST(GaussianDistribution, DenseCurvesUnderEachHeatingMatchTheReference) {
  std::vector<double> times, recorded;
  for (int i = 0; i <= 12; ++i) {
    times.push_back(i < 6 ? 375.0 * i : 2250 + 125.0 * (i - 6));
    recorded.push_back(200 + 25 * i);
  }
  std::vector<double> temperatures;
  for (int i = 0; i < 1000; ++i) temperatures.push_back(200 + 0.25 * i);
  for (const THeating& heating :
       {LinearHeating(200, Beta), HyperbolicHeating(200, Beta), RecordedHeating(times, recorded)}) {
    for (const double sigma : {0.003, 0.02, 0.07}) {
      const TTrapLevel level = Gaussian(sigma);
      const std::vector<long double> model =
          LogGaussianReleaseRates(level, heating, temperatures, SIConstants);
      const long double peak = *std::max_element(model.begin(), model.end());
      for (std::size_t i = 0; i < temperatures.size(); i += 97) {
        if (model[i] < peak - std::log(1e30L)) continue;
        EXPECT_NEAR(double(model[i] - TrapezoidalLogRelease(level, heating, temperatures[i])), 0,
                    1e-13)
            << sigma << " " << temperatures[i] << " " << int(heating.Kind);
      }
      if (heating.Kind != THeatingKind::Linear) continue;
      const std::vector<double> reversed(temperatures.rbegin(), temperatures.rend());
      std::vector<long double> backwards =
          LogGaussianReleaseRates(level, heating, reversed, SIConstants);
      std::reverse(backwards.begin(), backwards.end());
      EXPECT_EQ(backwards, model);
    }
  }
}

// So wide a distribution that at the start of the heating, where nothing has
// been released (G = 0), the integrand reaches E/1000. There the integral is
// the normal density times exp(-E'/kT) above E/1000 in closed form:
//   s exp(-E/kT + sigma^2 / 2 (kT)^2) erfc((E/1000 - E + sigma^2/kT) / sigma sqrt 2) / 2.
TEST(GaussianDistribution, WideDistributionAtTheStartIsTheClosedForm) {
  const long double kT = SIConstants.BoltzmannEv() * Start;
  for (const double sigma : {0.1, 0.3}) {
    const TTrapLevel level = Gaussian(sigma);
    const long double mean = level.Energy, shifted = mean - sigma * sigma / kT;
    const long double expected =
        std::log(static_cast<long double>(level.Frequency)) - mean / kT +
        sigma * sigma / (2 * kT * kT) +
        std::log(std::erfc((mean / 1000 - shifted) / (sigma * std::sqrt(2.0L))) / 2);
    // Beside it, no temperature and one below the start: NaN.
    const double temperatures[] = {std::nan(""), Start, Start - 1};
    const std::vector<long double> rates =
        LogGaussianReleaseRates(level, LinearHeating(Start, Beta), temperatures, SIConstants);
    EXPECT_NEAR(double(rates[1] - expected), 0, 1e-12) << sigma;
    EXPECT_TRUE(std::isnan(rates[0]) && std::isnan(rates[2]));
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
