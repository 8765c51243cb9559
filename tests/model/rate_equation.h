// Independent references for the kinetics: the rate equation integrated step
// by step (classical Runge-Kutta in extended precision on ln u over the
// temperature) and Gauss-Legendre quadrature, sharing nothing with the closed
// forms of the model.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "model/kinetics.h"

namespace tscsim {

struct TRateEquationPoint {
  double Temperature = 0;
  long double LogU = 0;        // ln of the fraction still trapped
  long double LogRelease = 0;  // ln(-du/dt) in ln(1/s)
};

// Integrates d ln u / dT = -(s / rate(T)) exp(-theta/T) R(u) from startTemperature
// with steps of `step` K, R = u^(b-1) for first and general order,
// a u + 1 - a for mixed order and u / ((1 - R) u + R/F) for OTOR, and returns the state at
// startTemperature + k * every.
inline std::vector<TRateEquationPoint> IntegrateRateEquation(
    const TTrapLevel& level, long double theta, const std::function<long double(long double)>& rate,
    double startTemperature, double endTemperature, double every, long double step) {
  const long double s = level.Frequency, b = KineticOrder(level), a = level.Mixing;
  const bool mixed = level.Kinetics == TKinetics::Mixed, otor = level.Kinetics == TKinetics::Otor;
  const long double retrapping = level.Retrapping, filling = level.Filling;
  const auto r = [&](long double logU) {
    const long double u = std::exp(logU);
    if (otor) return u / ((1 - retrapping) * u + retrapping / filling);
    return mixed ? a * u + 1 - a : std::exp((b - 1) * logU);
  };
  const auto slope = [&](long double t, long double logU) {
    return -s / rate(t) * std::exp(-theta / t) * r(logU);
  };
  std::vector<TRateEquationPoint> points;
  long double logU = 0;
  const long double stepsPerPoint = std::round(every / step);
  const long double h = every / stepsPerPoint;
  for (int k = 0;; ++k) {
    const long double t = startTemperature + k * static_cast<long double>(every);
    if (t > endTemperature) break;
    points.push_back(
        {static_cast<double>(t), logU, std::log(s) - theta / t + logU + std::log(r(logU))});
    for (int i = 0; i < stepsPerPoint; ++i) {
      const long double t0 = t + i * h;
      const long double k1 = slope(t0, logU);
      const long double k2 = slope(t0 + h / 2, logU + h / 2 * k1);
      const long double k3 = slope(t0 + h / 2, logU + h / 2 * k2);
      const long double k4 = slope(t0 + h, logU + h * k3);
      logU += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }
  }
  return points;
}

struct TQuadratureNode {
  long double Position = 0, Weight = 0;
};

// The nodes of 5-point Gauss-Legendre on `panels` equal panels of [low, high]:
// the sum of Weight f(Position) is the integral of f.
inline std::vector<TQuadratureNode> GaussLegendreNodes(long double low, long double high,
                                                       int panels) {
  const long double r = 2 * std::sqrt(10.0L / 7), q = 13 * std::sqrt(70.0L);
  const long double nodes[5] = {-std::sqrt(5 + r) / 3, -std::sqrt(5 - r) / 3, 0,
                                std::sqrt(5 - r) / 3, std::sqrt(5 + r) / 3};
  const long double weights[5] = {(322 - q) / 900, (322 + q) / 900, 128.0L / 225, (322 + q) / 900,
                                  (322 - q) / 900};
  const long double width = (high - low) / panels;
  std::vector<TQuadratureNode> result;
  for (int p = 0; p < panels; ++p) {
    const long double centre = low + (p + 0.5L) * width;
    for (int j = 0; j < 5; ++j) {
      result.push_back({centre + width / 2 * nodes[j], weights[j] * width / 2});
    }
  }
  return result;
}

}  // namespace tscsim
