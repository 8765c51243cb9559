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

// The noise of one point, from successive differences of the n residuals,
// which a smooth misfit hardly moves.
template <typename TResidual>
double PointNoise(std::size_t n, const TResidual& residual) {
  if (n < 2) return 0;
  double squares = 0;
  for (std::size_t i = 1; i < n; ++i) {
    squares += (residual(i) - residual(i - 1)) * (residual(i) - residual(i - 1));
  }
  return std::sqrt(squares / (2.0 * static_cast<double>(n - 1)));
}

// The sums over a tail's points, in their order.
struct TTailSums {
  double Current = 0, Residual = 0;
  std::size_t Count = 0;
};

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

bool FrequencyBeyond(const TLevelFit& level, double low, double high) {
  const double nu = level.Level.EscapeFrequency;
  if (nu < low) return true;
  const double logError = nu > 0 ? level.Error.EscapeFrequency / nu : 0;
  return std::log(nu) - 2 * (std::isfinite(logError) ? logError : 0) > std::log(high);
}

std::vector<TFitWarning> PlausibilityWarnings(const TFitResult& fit, const TFitData& data,
                                              const TFitSettings& settings) {
  std::vector<TFitWarning> warnings;
  const std::vector<TCurvePoint>& points = data.Points;
  const std::vector<double>& fitted = fit.Curves[0].Fitted;
  const std::size_t n = points.size();
  if (n < 16 || fitted.size() != n || fit.Levels.empty()) return warnings;
  // Computed where needed, point by point: a long curve needs no copies.
  const auto residual = [&](std::size_t i) { return points[i].Current - fitted[i]; };
  const auto levels = [&](std::size_t i) {
    return fitted[i] - (fit.Curves[0].Background.size() == n ? fit.Curves[0].Background[i] : 0);
  };
  double top = 0;
  std::size_t peak = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (levels(i) > levels(peak)) peak = i;
    top = std::max(top, fitted[i]);
  }
  if (!(top > 0)) return warnings;
  const double noise = PointNoise(n, residual);

  // Data that begin high and rising: the heating began below them.
  const std::size_t k = std::max<std::size_t>(3, n / 50);
  double headSum = 0;
  for (std::size_t i = 0; i < k; ++i) headSum += points[i].Current;
  const double head = headSum / static_cast<double>(k);
  if (!settings.StartTemperature && !data.Heating && head > 0.15 * top &&
      head > Clear * noise / std::sqrt(static_cast<double>(k)) && peak >= k) {
    warnings.push_back({.Kind = EFitWarning::RisingFlank,
                        .Value = head / top,
                        .Frequency = std::min(StartBelow(fit), points.front().Temperature)});
  }

  // The tails, where the levels are below 1 % of their top: a baseline below
  // zero in either, or one that differs between them.
  if (fit.Background == EBackground::None) {
    TTailSums low, high;
    const double peakLevel = levels(peak);
    for (std::size_t i = 0; i < n; ++i) {
      if (levels(i) < 0.01 * peakLevel) {
        TTailSums& tail = i < peak ? low : high;
        tail.Current += points[i].Current;
        tail.Residual += residual(i);
        ++tail.Count;
      }
    }
    const auto error = [&](const TTailSums& tail) {
      return noise / std::sqrt(static_cast<double>(tail.Count));
    };
    const auto mean = [](double sum, const TTailSums& tail) {
      return sum / static_cast<double>(tail.Count);
    };
    double lowest = 0;
    for (const TTailSums* tail : {&low, &high}) {
      if (tail->Count < 8) continue;
      const double current = mean(tail->Current, *tail);
      if (current < -Clear * error(*tail) && current < -SmallestShift * top) {
        lowest = std::min(lowest, current);
      }
    }
    if (lowest < 0) {
      warnings.push_back({.Kind = EFitWarning::BaselineBelowZero, .Value = -lowest / top});
    }
    if (low.Count >= 8 && high.Count >= 8) {
      const double shift = mean(high.Residual, high) - mean(low.Residual, low);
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
    for (const TCurvePoint& point : points) largest = std::max(largest, std::fabs(point.Current));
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
    if (FrequencyBeyond(level, LowestFrequency, HighestFrequency)) {
      warnings.push_back({.Kind = EFitWarning::FrequencyImplausible,
                          .Index = static_cast<int>(l + 1),
                          .Value = level.Level.ActivationEnergy,
                          .Frequency = nu});
    }
  }
  return warnings;
}

}  // namespace tscsim
