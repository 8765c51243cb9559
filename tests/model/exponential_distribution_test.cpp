#include "model/exponential_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/simulation.h"
#include "rate_equation.h"

namespace tscsim {
namespace {

constexpr double Beta = 1.0 / 30, Start = 150;

TTrapLevel Exponential(double sigma) {
  return {TKinetics::Exponential, 0.8, 1e8, 1e13, 1, 0, sigma};
}

// ln(-du/dt) of the distribution by 5-point Gauss-Legendre on panels of 1/16
// of the narrower of sigma and kT, from the threshold (an end of the first
// panel, so the cut-off costs nothing) until the integrand, past its maximum,
// has fallen to e^-70 of it: for an integrand this smooth on each panel the
// rule is exact to the rounding. Each energy's rate is the first-order one.
long double GaussLegendreLogRelease(const TTrapLevel& level, const THeating& heating, double t) {
  const long double kT = SIConstants.BoltzmannEv() * t;
  const long double width = std::min<long double>(level.Sigma, kT) / 16;
  const TTrapLevel first{TKinetics::First, 0, level.Frequency, level.Density};
  const long double logFrequency = std::log(static_cast<long double>(level.Frequency));
  std::vector<long double> logs, weights;
  long double top = -INFINITY;
  for (long double low = 0;; low += width) {
    long double panelTop = -INFINITY;
    for (const TQuadratureNode& node : GaussLegendreNodes(low, low + width, 1)) {
      const long double e = level.Energy + node.Position;
      const long double theta = SIConstants.ActivationTemperature(e);
      const long double log =
          -node.Position / level.Sigma +
          LogReleaseRate(first, theta, logFrequency, t, THeatingIntegral(heating, theta).Log(t));
      logs.push_back(log);
      weights.push_back(node.Weight);
      panelTop = std::max(panelTop, log);
    }
    top = std::max(top, panelTop);
    // Past the maximum (falling) and far below it.
    if (panelTop < top - 70 && logs.back() < logs[logs.size() - 5]) break;
  }
  long double sum = 0;
  for (std::size_t i = 0; i < logs.size(); ++i) sum += weights[i] * std::exp(logs[i] - top);
  return top + std::log(sum / level.Sigma);
}

// The model against the reference across the curve, into the tails at 1e-30
// of the peak, from a width far below kT to one far above it.
TEST(ExponentialDistribution, MatchesAnIndependentQuadratureIntoTheTails) {
  const THeating heating = LinearHeating(Start, Beta);
  for (const double sigma : {0.002, 0.03, 0.12}) {
    const TTrapLevel level = Exponential(sigma);
    std::vector<double> temperatures;
    for (double t = Start; t <= 800; t += 25) temperatures.push_back(t);
    const std::vector<long double> model = LogLevelCurrents(level, heating, temperatures);
    const long double logCharge = LogLevelCharge(level, {}, SIConstants);
    const long double peak = *std::max_element(model.begin(), model.end());
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      if (model[i] < peak - std::log(1e30L)) continue;
      const long double expected =
          logCharge + GaussLegendreLogRelease(level, heating, temperatures[i]);
      EXPECT_NEAR(double(model[i] - expected), 0, 1e-14) << sigma << " " << temperatures[i];
    }
  }
}

// Dense curves, along which G and its derivatives at the threshold are
// carried from temperature to temperature, under each heating (a record
// whose rate changes partway) against the same reference. The order of the
// temperatures does not matter.
TEST(ExponentialDistribution, DenseCurvesUnderEachHeatingMatchTheReference) {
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
      const TTrapLevel level = Exponential(sigma);
      const std::vector<long double> model =
          LogExponentialReleaseRates(level, heating, temperatures, SIConstants);
      const long double peak = *std::max_element(model.begin(), model.end());
      for (std::size_t i = 0; i < temperatures.size(); i += 97) {
        if (model[i] < peak - std::log(1e30L)) continue;
        EXPECT_NEAR(double(model[i] - GaussLegendreLogRelease(level, heating, temperatures[i])), 0,
                    1e-14)
            << sigma << " " << temperatures[i] << " " << int(heating.Kind);
      }
      if (heating.Kind != THeatingKind::Linear) continue;
      const std::vector<double> reversed(temperatures.rbegin(), temperatures.rend());
      std::vector<long double> backwards =
          LogExponentialReleaseRates(level, heating, reversed, SIConstants);
      std::reverse(backwards.begin(), backwards.end());
      EXPECT_EQ(backwards, model);
    }
  }
}

// At the start of the heating nothing has been released (G = 0) and the
// integral is in closed form, s exp(-E0/kT) / (1 + sigma/kT): the integrand
// is all cut-off, and the trapezoidal sum alone would be off by (h lambda)^2/12.
TEST(ExponentialDistribution, AtTheStartIsTheClosedForm) {
  const long double kT = SIConstants.BoltzmannEv() * Start;
  for (const double sigma : {1e-4, 0.01, 0.1, 1.0}) {
    const TTrapLevel level = Exponential(sigma);
    const long double expected = std::log(static_cast<long double>(level.Frequency)) -
                                 level.Energy / kT - std::log1p(sigma / kT);
    // Beside it, no temperature and one below the start: NaN.
    const double temperatures[] = {std::nan(""), Start, Start - 1};
    const std::vector<long double> rates =
        LogExponentialReleaseRates(level, LinearHeating(Start, Beta), temperatures, SIConstants);
    EXPECT_NEAR(double(rates[1] - expected), 0, 1e-15) << sigma;
    EXPECT_TRUE(std::isnan(rates[0]) && std::isnan(rates[2]));
  }
}

// sigma -> 0 is the first-order level at the threshold.
TEST(ExponentialDistribution, NarrowDistributionIsTheFirstOrderLevel) {
  const THeating heating = LinearHeating(Start, Beta);
  const std::vector<double> temperatures = {200, 300, 360, 378, 390, 410, 430};
  const std::vector<long double> narrow =
      LogLevelCurrents(Exponential(1e-9), heating, temperatures);
  const std::vector<long double> first =
      LogLevelCurrents({TKinetics::First, 0.8, 1e8, 1e13}, heating, temperatures);
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    EXPECT_NEAR(double(narrow[i] - first[i]), 0, 1e-5) << temperatures[i];
  }
}

// All the charge of the distribution comes out by 1200 K.
TEST(ExponentialDistribution, ReleasedChargeEqualsTheTrappedCharge) {
  const TTrapLevel level = Exponential(0.05);
  const std::vector<TQuadratureNode> nodes = GaussLegendreNodes(Start, 1200, 2100);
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
