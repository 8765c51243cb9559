// Exact first-order curves from the model, for the tests of the analyses.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "core/curve.h"
#include "model/constants.h"
#include "model/first_order.h"

namespace tscsim {

struct TSyntheticLevel {
  double Energy = 0.8;     // eV
  double Frequency = 1e8;  // Hz
  double Rate = 1.0 / 30;  // K/s
  double Charge = 1e-8;    // C held at the start
};

inline long double Theta(double energy) {
  return energy / SIConstants.BoltzmannEv();
}

// I(T) on the grid from start to end (K) in steps of step, heating from start.
inline std::vector<TCurvePoint> FirstOrderCurve(const TSyntheticLevel& level, double start,
                                                double end, double step) {
  std::vector<TCurvePoint> points;
  for (int i = 0;; ++i) {
    const double t = start + i * step;
    if (t > end + step / 2) break;
    const long double log = LogFirstOrderCurrent(Theta(level.Energy), std::log(level.Frequency),
                                                 std::log(level.Charge), level.Rate, start, t);
    points.push_back({t, static_cast<double>(std::exp(log))});
  }
  return points;
}

// The same points with 1 % Gaussian noise on each current.
inline std::vector<TCurvePoint> WithNoise(std::vector<TCurvePoint> points, std::mt19937_64& rng,
                                          double relative = 0.01) {
  std::normal_distribution<double> noise(0, relative);
  for (TCurvePoint& p : points) p.Current *= 1 + noise(rng);
  return points;
}

}  // namespace tscsim
