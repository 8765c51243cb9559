// Curves of fitted levels from the model, with seeded noise, for the fit's
// tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {

// 2 K/min, 1 mm2, heated from 150 K.
inline const TMeasurement SyntheticMeasurement{2, 1, 150};

// The model's curve of the levels at n temperatures evenly spaced from 150 to
// 450 K, with Gaussian noise of noiseFraction of the largest current (none
// when 0) drawn from a generator seeded with seed:
//   n = 301 -> 150, 151, ..., 450 K.
inline std::vector<TCurvePoint> LevelsCurve(const std::vector<TFittedLevel>& levels, std::size_t n,
                                            double noiseFraction, unsigned seed) {
  std::vector<TCurvePoint> points;
  double top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = 150 + 300.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    long double current = 0;
    for (const TFittedLevel& level : levels) {
      current += LevelCurrent(level, SyntheticMeasurement, t);
    }
    points.push_back({t, static_cast<double>(current)});
    top = std::max(top, points.back().Current);
  }
  if (noiseFraction > 0) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0, noiseFraction * top);
    for (TCurvePoint& point : points) point.Current += noise(generator);
  }
  return points;
}

// A first-order level of energy e (eV) whose own peak lies at tm (K) at the
// rate above: the frequency from the peak condition
// beta E / k Tm^2 = nu exp(-E / k Tm).
inline TFittedLevel LevelPeakingAt(double e, double tm, double density) {
  const double k = 8.617333262e-5;  // eV/K
  const double beta = SyntheticMeasurement.HeatingRate / 60;
  return {e, beta * e / (k * tm * tm) * std::exp(e / (k * tm)), density};
}

// The settings of a fit of that many levels to a curve measured as above.
inline TFitSettings SyntheticFitSettings(int levels) {
  TFitSettings settings;
  settings.Levels = levels;
  settings.HeatingRate = SyntheticMeasurement.HeatingRate;
  settings.ElectrodeArea = SyntheticMeasurement.ElectrodeArea;
  return settings;
}

}  // namespace tscsim
