#include "analysis/fit/fit_plausibility.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/constants.h"

namespace tscsim {

namespace {

constexpr double SitesPerMonolayer = 1e15;  // cm-2, about one atom per 0.3 nm square
constexpr double MostMonolayers = 100;      // beyond: more charge than a sample's surface holds
constexpr double LargestCurrent = 1e-3;     // A: TSC currents are pA to uA
constexpr double LowestFrequency = 1e5;     // Hz, the range of attempt frequencies of traps
constexpr double HighestFrequency = 1e20;
constexpr double Clear = 5;              // standard errors a signal must stand out by
constexpr double SmallestShift = 0.003;  // of the top: below, no baseline worth a word

// The noise of one point, from successive differences of the residuals, which
// a smooth misfit hardly moves.
double PointNoise(const std::vector<double>& residual) {
  if (residual.size() < 2) return 0;
  double squares = 0;
  for (std::size_t i = 1; i < residual.size(); ++i) {
    squares += (residual[i] - residual[i - 1]) * (residual[i] - residual[i - 1]);
  }
  return std::sqrt(squares / (2.0 * static_cast<double>(residual.size() - 1)));
}

double Mean(const std::vector<double>& values, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += values[i];
  return sum / static_cast<double>(to - from);
}

// Where heating must have started at the latest for the level that peaks first
// to have emitted nothing yet: its current falls to 1/1000 of the peak's
// there, by exp(-E/k (1/T - 1/Tm)).
double StartBelow(const TFitResult& fit) {
  const TLevelFit& first = *std::min_element(
      fit.Levels.begin(), fit.Levels.end(),
      [](const TLevelFit& a, const TLevelFit& b) { return a.PeakTemperature < b.PeakTemperature; });
  const double k = static_cast<double>(SIConstants.BoltzmannEv());
  return 1 / (1 / first.PeakTemperature + std::log(1000.0) * k / first.Level.ActivationEnergy);
}

}  // namespace

std::vector<TFitWarning> PlausibilityWarnings(const TFitResult& fit, const TFitData& data,
                                              const TFitSettings& settings) {
  std::vector<TFitWarning> warnings;
  const std::vector<TCurvePoint>& points = data.Points;
  const std::vector<double>& fitted = fit.Curves[0].Fitted;
  const std::size_t n = points.size();
  if (n < 16 || fitted.size() != n || fit.Levels.empty()) return warnings;
  std::vector<double> y(n), residual(n), levels(n);
  double top = 0;
  std::size_t peak = 0;
  for (std::size_t i = 0; i < n; ++i) {
    y[i] = points[i].Current;
    residual[i] = y[i] - fitted[i];
    levels[i] =
        fitted[i] - (fit.Curves[0].Background.size() == n ? fit.Curves[0].Background[i] : 0);
    if (levels[i] > levels[peak]) peak = i;
    top = std::max(top, fitted[i]);
  }
  if (!(top > 0)) return warnings;
  const double noise = PointNoise(residual);

  // Data that begin high and rising: the heating began below them.
  const std::size_t k = std::max<std::size_t>(3, n / 50);
  const double head = Mean(y, 0, k);
  if (!settings.StartTemperature && !data.Heating && head > 0.15 * top &&
      head > Clear * noise / std::sqrt(static_cast<double>(k)) && peak >= k) {
    warnings.push_back({.Kind = EFitWarning::RisingFlank,
                        .Value = head / top,
                        .Frequency = std::min(StartBelow(fit), points.front().Temperature)});
  }

  // The tails, where the levels are below 1 % of their top: a baseline below
  // zero in either, or one that differs between them.
  if (fit.Background == EBackground::None) {
    std::vector<std::size_t> low, high;
    for (std::size_t i = 0; i < n; ++i) {
      if (levels[i] < 0.01 * levels[peak]) (i < peak ? low : high).push_back(i);
    }
    const auto tailMean = [&](const std::vector<std::size_t>& tail, const std::vector<double>& of) {
      double sum = 0;
      for (const std::size_t i : tail) sum += of[i];
      return sum / static_cast<double>(tail.size());
    };
    const auto error = [&](const std::vector<std::size_t>& tail) {
      return noise / std::sqrt(static_cast<double>(tail.size()));
    };
    double lowest = 0;
    for (const std::vector<std::size_t>* tail : {&low, &high}) {
      if (tail->size() < 8) continue;
      const double mean = tailMean(*tail, y);
      if (mean < -Clear * error(*tail) && mean < -SmallestShift * top) {
        lowest = std::min(lowest, mean);
      }
    }
    if (lowest < 0) {
      warnings.push_back({.Kind = EFitWarning::BaselineBelowZero, .Value = -lowest / top});
    }
    if (low.size() >= 8 && high.size() >= 8) {
      const double shift = tailMean(high, residual) - tailMean(low, residual);
      if (std::fabs(shift) > Clear * std::hypot(error(low), error(high)) &&
          std::fabs(shift) > SmallestShift * top) {
        warnings.push_back({.Kind = EFitWarning::BaselineSloping, .Value = std::fabs(shift) / top});
      }
    }
  }

  // Amounts no sample gives: in SI units only, where they are amounts.
  if (settings.Units == EUnits::SI) {
    for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
      const double density = fit.Levels[l].Level.TrapDensity;
      if (density > MostMonolayers * SitesPerMonolayer) {
        warnings.push_back({.Kind = EFitWarning::DensityImplausible,
                            .Index = static_cast<int>(l + 1),
                            .Value = density,
                            .Frequency = density / SitesPerMonolayer});
      }
    }
    double largest = 0;
    for (const double current : y) largest = std::max(largest, std::fabs(current));
    if (largest > LargestCurrent) {
      warnings.push_back({.Kind = EFitWarning::CurrentImplausible, .Value = largest});
    }
  }

  // A frequency no trap has, where it is an attempt frequency (first order, a
  // distribution of E, OTOR): the level fits something else, a background or
  // a tail, or (OTOR) a broad peak of strong retrapping read as a shallow level.
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    const TLevelFit& level = fit.Levels[l];
    if (level.Kinetics != TKinetics::First && level.Kinetics != TKinetics::Gaussian &&
        level.Kinetics != TKinetics::Exponential && level.Kinetics != TKinetics::Otor) {
      continue;
    }
    const double nu = level.Level.EscapeFrequency;
    if (nu < LowestFrequency || nu > HighestFrequency) {
      warnings.push_back({.Kind = EFitWarning::FrequencyImplausible,
                          .Index = static_cast<int>(l + 1),
                          .Value = level.Level.ActivationEnergy,
                          .Frequency = nu});
    }
  }
  return warnings;
}

}  // namespace tscsim
