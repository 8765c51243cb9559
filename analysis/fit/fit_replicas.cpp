#include "analysis/fit/fit_replicas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <thread>

#include "analysis/fit/progress_report.h"

namespace tscsim {

namespace {

// The replica's data: the model plus the residual, its sign drawn.
std::vector<TFitData> Replica(const std::vector<TFitData>& curves, const TFitResult& result,
                              std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<TFitData> replica = curves;
  for (std::size_t c = 0; c < replica.size(); ++c) {
    const std::vector<double>& model = result.Curves[c].Fitted;
    for (std::size_t i = 0; i < replica[c].Points.size(); ++i) {
      TCurvePoint& point = replica[c].Points[i];
      const double residual = point.Current - model[i];
      point.Current = model[i] + ((random() >> 63) != 0 ? residual : -residual);
    }
  }
  return replica;
}

TFitSettings ReplicaSettings(const TFitSettings& settings, const TFitResult& result) {
  TFitSettings replica = settings;
  replica.Observer = nullptr;  // a replica's steps are one step of this fit
  replica.Levels = static_cast<int>(result.Levels.size());
  replica.KineticsPerLevel.clear();
  for (const TLevelFit& level : result.Levels) replica.KineticsPerLevel.push_back(level.Kinetics);
  replica.Background = result.Background;
  replica.Diagnose = false;
  replica.Threads = 1;
  replica.Replicas = 0;
  // Each replica starts where the fit ended: its spread is that of the
  // minimum as the noise moves it, and a refit costs one solve.
  double total = 0;
  for (const TLevelFit& level : result.Levels) total += level.Level.TrapDensity;
  for (const TLevelFit& level : result.Levels) {
    replica.StartFrom.push_back({level.Level.ActivationEnergy, level.PeakTemperature,
                                 total > 0 ? level.Level.TrapDensity / total : 0});
  }
  return replica;
}

// Half the range between the 16th and 84th percentiles: one standard
// deviation of a normal spread, untouched by the odd replica that ran away.
double Spread(std::vector<double> values) {
  if (values.size() < 2) return 0;
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) {
    const double x = q * static_cast<double>(values.size() - 1);
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return i + 1 < values.size() ? values[i] * (1 - f) + values[i + 1] * f : values[i];
  };
  return (at(0.84) - at(0.16)) / 2;
}

void Widen(double& error, double spread) {
  if (std::isfinite(spread)) error = std::max(error, spread);
}

}  // namespace

bool ErrorsNeedReplicas(const TFitResult& result) {
  return std::any_of(
      result.WarningKinds.begin(), result.WarningKinds.end(), [](const TFitWarning& w) {
        return w.Kind == EFitWarning::LevelsTrade || w.Kind == EFitWarning::Undetermined ||
               w.Kind == EFitWarning::NarrowLevel;
      });
}

int WidenErrorsByReplicas(const std::vector<TFitData>& curves, const TFitSettings& settings,
                          TFitResult& result) {
  if (settings.Replicas <= 0 || result.Curves.size() != curves.size()) return 0;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    if (result.Curves[c].Fitted.size() != curves[c].Points.size()) return 0;
  }
  const TFitSettings replicaSettings = ReplicaSettings(settings, result);
  const auto count = static_cast<std::size_t>(settings.Replicas);
  std::vector<std::optional<std::vector<TLevelFit>>> fitted(count);
  const auto workers = static_cast<std::size_t>(std::max(1, settings.Threads));
  fit::TProgressReport progress(settings.Observer, EFitStage::Replicas, settings.Replicas);
  std::vector<std::exception_ptr> failures(workers);
  {
    std::vector<std::jthread> threads;
    for (std::size_t w = 0; w < workers; ++w) {
      threads.emplace_back([&, w] {
        try {
          for (std::size_t k = w; k < count; k += workers) {
            try {
              fitted[k] = FitCurves(Replica(curves, result, 0x7e91ca5 + k), replicaSettings).Levels;
            } catch (const EFitCancelled&) {
              throw;
            } catch (const EFitError&) {
              // A replica the search cannot fit adds nothing to the spread.
            }
            progress.Step();
          }
        } catch (...) {
          failures[w] = std::current_exception();
        }
      });
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }

  int converged = 0;
  for (const auto& levels : fitted) converged += levels && levels->size() == result.Levels.size();
  if (converged < 2) return converged;
  // Levels are matched by their place in peak temperature: a level that
  // changes places with its neighbour from one replica to the next is one whose
  // parameters the data do not hold, and its spread says so.
  for (std::size_t l = 0; l < result.Levels.size(); ++l) {
    TLevelFit& level = result.Levels[l];
    std::vector<double> energy, logFrequency;
    std::vector<std::vector<double>> densities(level.Densities.size());
    for (const auto& levels : fitted) {
      if (!levels || levels->size() != result.Levels.size()) continue;
      const TLevelFit& r = (*levels)[l];
      energy.push_back(r.Level.ActivationEnergy);
      logFrequency.push_back(std::log(r.Level.EscapeFrequency));
      for (std::size_t c = 0; c < densities.size() && c < r.Densities.size(); ++c) {
        densities[c].push_back(r.Densities[c]);
      }
    }
    Widen(level.Error.ActivationEnergy, Spread(energy));
    Widen(level.Error.EscapeFrequency, level.Level.EscapeFrequency * Spread(logFrequency));
    for (std::size_t c = 0; c < densities.size() && c < level.DensityErrors.size(); ++c) {
      Widen(level.DensityErrors[c], Spread(densities[c]));
    }
    if (!level.DensityErrors.empty()) level.Error.TrapDensity = level.DensityErrors[0];
    // A level the data do not determine may lie anywhere: an energy at a
    // bound, or a level fitted to a bump of the noise, is no estimate of a trap
    // whatever the replicas say.
    if (level.Undetermined) Widen(level.Error.ActivationEnergy, level.Level.ActivationEnergy);
  }
  return converged;
}

}  // namespace tscsim
