#include "analysis/curve_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "analysis/peak_shape.h"
#include "core/extended_precision.h"
#include "model/constants.h"
#include "model/first_order.h"

namespace tscsim {

namespace {

constexpr long double BoltzmannEv = SIConstants.BoltzmannEv();

// Parameters of one level as the solver sees them: the energy (eV), the peak
// temperature (K) and the logarithm of the density (cm-2). Position, width
// and height of a peak depend on them nearly independently, which keeps the
// problem well conditioned; energy and frequency alone are tightly coupled.
constexpr std::size_t ParametersPerLevel = 3;

struct TBounds {
  double Low = 0, High = 0;
};

// Maps an unbounded solver value z into (low, high) and back.
double Bounded(double z, const TBounds& b) {
  return b.Low + (b.High - b.Low) / (1 + std::exp(-z));
}
double Unbounded(double p, const TBounds& b) {
  const double margin = 1e-6 * (b.High - b.Low);
  p = std::clamp(p, b.Low + margin, b.High - margin);
  return std::log((p - b.Low) / (b.High - p));
}
double BoundedSlope(double z, const TBounds& b) {
  const double s = 1 / (1 + std::exp(-z));
  return (b.High - b.Low) * s * (1 - s);
}

long double HeatingRateSI(const TMeasurement& m) {
  return KelvinPerSecond(m.HeatingRate);
}

// ln nu from the first-order peak condition.
long double LogFrequency(long double energyEv, long double peakTemperature, const TMeasurement& m) {
  return LogFirstOrderFrequency(SIConstants.ActivationTemperature(energyEv), peakTemperature,
                                HeatingRateSI(m));
}

// The current of a level given ln nu and ln Nt.
long double LevelCurrentLog(long double energyEv, long double logFrequency, long double logDensity,
                            const TMeasurement& m, double t) {
  const long double logCharge =
      logDensity + std::log(TrappedCharge(SIConstants, 1, m.ElectrodeArea));
  return std::exp(LogFirstOrderCurrent(SIConstants.ActivationTemperature(energyEv), logFrequency,
                                       logCharge, HeatingRateSI(m), m.StartTemperature, t));
}

struct TLevelGuess {
  double Energy = 0;           // eV
  double PeakTemperature = 0;  // K
  double Density = 0;          // cm-2
};

// What the solver's functions need.
struct TProblem {
  const std::vector<TCurvePoint>* Data = nullptr;
  TMeasurement Measurement;
  std::size_t Levels = 0;
  std::vector<TBounds> Bounds;  // per parameter
  double Scale = 1;             // 1 / largest current, so residuals are of order 1
};

TLevelGuess LevelAt(const gsl_vector* z, std::size_t level, const TProblem& problem) {
  const std::size_t i = level * ParametersPerLevel;
  return {Bounded(gsl_vector_get(z, i), problem.Bounds[i]),
          Bounded(gsl_vector_get(z, i + 1), problem.Bounds[i + 1]),
          std::exp(Bounded(gsl_vector_get(z, i + 2), problem.Bounds[i + 2]))};
}

long double ModelCurrent(const std::vector<TLevelGuess>& levels, const TMeasurement& m, double t) {
  long double current = 0;
  for (const TLevelGuess& level : levels) {
    current += LevelCurrentLog(level.Energy, LogFrequency(level.Energy, level.PeakTemperature, m),
                               std::log(static_cast<long double>(level.Density)), m, t);
  }
  return current;
}

std::vector<TLevelGuess> Levels(const gsl_vector* z, const TProblem& problem) {
  std::vector<TLevelGuess> levels;
  for (std::size_t l = 0; l < problem.Levels; ++l) levels.push_back(LevelAt(z, l, problem));
  return levels;
}

int Residuals(const gsl_vector* z, void* parameters, gsl_vector* f) {
  TFloatEnvironmentGuard environment;
  const TProblem& problem = *static_cast<const TProblem*>(parameters);
  const std::vector<TLevelGuess> levels = Levels(z, problem);
  const std::vector<TCurvePoint>& data = *problem.Data;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const long double model = ModelCurrent(levels, problem.Measurement, data[i].Temperature);
    double r = static_cast<double>((model - data[i].Current) * problem.Scale);
    if (!std::isfinite(r)) r = 1e10;  // keeps the solver away without ending it
    gsl_vector_set(f, i, r);
  }
  return GSL_SUCCESS;
}

// The starting levels read off the curve: the highest local maxima as peak
// temperatures, the energy from the low-side half width (Chen's tau formula
// for first order), the densities from the charge under the curve.
std::vector<TLevelGuess> InitialLevels(const std::vector<TCurvePoint>& data, std::size_t count,
                                       const TMeasurement& m) {
  const std::size_t n = data.size();
  std::vector<double> smooth(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= 2 ? i - 2 : 0, to = std::min(n - 1, i + 2);
    double sum = 0;
    for (std::size_t j = from; j <= to; ++j) sum += data[j].Current;
    smooth[i] = sum / static_cast<double>(to - from + 1);
  }
  const double top = *std::max_element(smooth.begin(), smooth.end());
  std::vector<std::size_t> maxima;
  for (std::size_t i = 0; i < n; ++i) {
    const bool left = i == 0 || smooth[i] >= smooth[i - 1];
    const bool right = i + 1 == n || smooth[i] > smooth[i + 1];
    if (left && right && smooth[i] > 0.02 * top) maxima.push_back(i);
  }
  std::sort(maxima.begin(), maxima.end(),
            [&](std::size_t a, std::size_t b) { return smooth[a] > smooth[b]; });

  // The charge under the curve, q Nt S = integral I dT / beta.
  long double charge = 0;
  for (std::size_t i = 1; i < n; ++i) {
    charge += 0.5L * (data[i].Current + data[i - 1].Current) *
              (data[i].Temperature - data[i - 1].Temperature);
  }
  charge /= HeatingRateSI(m);
  const long double totalDensity =
      std::max<long double>(charge / TrappedCharge(SIConstants, 1, m.ElectrodeArea), 1);

  const auto lowHalfWidth = [&](std::size_t peak) {
    for (std::size_t i = peak; i > 0; --i) {
      if (smooth[i - 1] <= smooth[peak] / 2)
        return data[peak].Temperature - data[i - 1].Temperature;
      if (smooth[i - 1] > smooth[i]) break;  // a valley before half height
    }
    return 0.0;
  };

  std::vector<TLevelGuess> levels;
  double heights = 0;
  for (std::size_t k = 0; k < count; ++k) {
    TLevelGuess level;
    double height;
    if (k < maxima.size()) {
      level.PeakTemperature = data[maxima[k]].Temperature;
      height = smooth[maxima[k]];
      const double tau = lowHalfWidth(maxima[k]);
      const double tm = level.PeakTemperature;
      if (tau > 0) level.Energy = ChenTauEnergy(tm, tau, FirstOrderSymmetryFactor, BoltzmannEv);
    } else {
      // More levels than maxima: spread the rest over the curve's span.
      const double first = data.front().Temperature, last = data.back().Temperature;
      level.PeakTemperature = first + (last - first) * (k + 1.0) / (count + 1.0);
      height = 0.3 * top;
    }
    if (!(level.Energy > 0.05)) level.Energy = 30 * BoltzmannEv * level.PeakTemperature;
    level.Density = height;
    heights += height;
    levels.push_back(level);
  }
  for (TLevelGuess& level : levels) {
    level.Density = static_cast<double>(totalDensity * level.Density / heights);
  }
  return levels;
}

struct TGslDeleter {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
  void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
using TGslVector = std::unique_ptr<gsl_vector, TGslDeleter>;
using TGslMatrix = std::unique_ptr<gsl_matrix, TGslDeleter>;
using TGslWorkspace = std::unique_ptr<gsl_multifit_nlinear_workspace, TGslDeleter>;

// Switches GSL's abort-on-error handler off for the lifetime of the object.
class TGslErrorsReturned {
 public:
  TGslErrorsReturned() : previous_(gsl_set_error_handler_off()) {}
  ~TGslErrorsReturned() { gsl_set_error_handler(previous_); }
  TGslErrorsReturned(const TGslErrorsReturned&) = delete;
  TGslErrorsReturned& operator=(const TGslErrorsReturned&) = delete;

 private:
  gsl_error_handler_t* previous_;
};

struct TSolution {
  TGslVector Position;
  TGslMatrix Covariance;  // of the solver's values, scaled by the residual variance
  double Cost = std::numeric_limits<double>::infinity();
};

TSolution Solve(TProblem& problem, const std::vector<TLevelGuess>& start) {
  const std::size_t n = problem.Data->size();
  const std::size_t p = problem.Levels * ParametersPerLevel;
  TGslVector z(gsl_vector_alloc(p));
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    const std::size_t i = l * ParametersPerLevel;
    gsl_vector_set(z.get(), i, Unbounded(start[l].Energy, problem.Bounds[i]));
    gsl_vector_set(z.get(), i + 1, Unbounded(start[l].PeakTemperature, problem.Bounds[i + 1]));
    gsl_vector_set(z.get(), i + 2, Unbounded(std::log(start[l].Density), problem.Bounds[i + 2]));
  }

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = nullptr;  // forward differences
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  TGslWorkspace workspace(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));
  TSolution solution;
  if (!workspace || gsl_multifit_nlinear_init(z.get(), &fdf, workspace.get()) != GSL_SUCCESS) {
    return solution;
  }
  int info = 0;
  const int status = gsl_multifit_nlinear_driver(100, 1e-12, 1e-12, 1e-14, nullptr, nullptr, &info,
                                                 workspace.get());
  if (status != GSL_SUCCESS && status != GSL_EMAXITER) return solution;

  const gsl_vector* residuals = gsl_multifit_nlinear_residual(workspace.get());
  double cost = 0;
  gsl_blas_ddot(residuals, residuals, &cost);
  if (!std::isfinite(cost)) return solution;
  solution.Cost = cost;
  solution.Position.reset(gsl_vector_alloc(p));
  gsl_vector_memcpy(solution.Position.get(), gsl_multifit_nlinear_position(workspace.get()));
  solution.Covariance.reset(gsl_matrix_alloc(p, p));
  gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(workspace.get()), 0.0,
                             solution.Covariance.get());
  const double variance = n > p ? cost / static_cast<double>(n - p) : 0;
  gsl_matrix_scale(solution.Covariance.get(), variance);
  return solution;
}

void CheckSettings(const std::vector<TCurvePoint>& data, const TFitSettings& settings) {
  if (settings.Levels < 1) throw EFitError("the number of levels must be at least 1");
  if (!(settings.HeatingRate > 0) || !std::isfinite(settings.HeatingRate)) {
    throw EFitError("the heating rate must be above 0 K/min");
  }
  if (!(settings.ElectrodeArea > 0) || !std::isfinite(settings.ElectrodeArea)) {
    throw EFitError("the electrode area must be above 0 mm2");
  }
  const std::size_t needed = ParametersPerLevel * static_cast<std::size_t>(settings.Levels) + 1;
  if (data.size() < needed) {
    throw EFitError("a fit of " + std::to_string(settings.Levels) + " level" +
                    (settings.Levels > 1 ? "s" : "") + " needs at least " + std::to_string(needed) +
                    " points, the data have " + std::to_string(data.size()));
  }
  if (settings.StartTemperature &&
      !(*settings.StartTemperature > 0 && *settings.StartTemperature <= data.front().Temperature)) {
    throw EFitError(
        "the start temperature must be above 0 K and not above the first data "
        "temperature");
  }
  const bool positive =
      std::any_of(data.begin(), data.end(), [](const TCurvePoint& p) { return p.Current > 0; });
  if (!positive) throw EFitError("the data have no current above 0 A");
}

}  // namespace

long double LevelCurrent(const TTrapLevel& level, const TMeasurement& measurement, double t) {
  TFloatEnvironmentGuard environment;
  return LevelCurrentLog(level.ActivationEnergy,
                         std::log(static_cast<long double>(level.EscapeFrequency)),
                         std::log(static_cast<long double>(level.TrapDensity)), measurement, t);
}

TFitResult FitCurve(const std::vector<TCurvePoint>& data, const TFitSettings& settings) {
  CheckSettings(data, settings);
  const TGslErrorsReturned gslErrors;

  TProblem problem;
  problem.Data = &data;
  problem.Levels = static_cast<std::size_t>(settings.Levels);
  problem.Measurement = {settings.HeatingRate, settings.ElectrodeArea,
                         settings.StartTemperature.value_or(data.front().Temperature)};
  double top = 0;
  for (const TCurvePoint& point : data) top = std::max(top, std::fabs(point.Current));
  problem.Scale = 1 / top;

  const std::vector<TLevelGuess> guess = InitialLevels(data, problem.Levels, problem.Measurement);
  const double first = data.front().Temperature, last = data.back().Temperature;
  const double span = last - first;
  long double totalDensity = 0;
  for (const TLevelGuess& level : guess) totalDensity += level.Density;
  const double logTotal = std::log(static_cast<double>(totalDensity));
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    problem.Bounds.push_back({0.02, 5.0});                                                     // eV
    problem.Bounds.push_back({std::max(0.5 * first, first - 0.5 * span), last + 0.5 * span});  // K
    problem.Bounds.push_back({logTotal - 30, logTotal + 10});  // ln cm-2
  }

  // Several starts: the curve's own estimate and the energies scaled around it.
  TSolution best;
  for (const double factor : {1.0, 0.7, 1.4, 0.5, 2.0}) {
    std::vector<TLevelGuess> start = guess;
    for (TLevelGuess& level : start) level.Energy *= factor;
    TSolution solution = Solve(problem, start);
    if (solution.Cost < best.Cost) best = std::move(solution);
  }
  if (!best.Position) throw EFitError("the fit did not converge from any start");

  TFloatEnvironmentGuard environment;
  TFitResult result;
  result.Measurement = problem.Measurement;
  const std::vector<TLevelGuess> levels = Levels(best.Position.get(), problem);
  std::vector<std::size_t> order(problem.Levels);
  for (std::size_t l = 0; l < order.size(); ++l) order[l] = l;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return levels[a].PeakTemperature < levels[b].PeakTemperature;
  });
  for (const std::size_t l : order) {
    const std::size_t i = l * ParametersPerLevel;
    const TLevelGuess& level = levels[l];
    // Covariance of (E, Tm, ln Nt) from that of the solver's values.
    double slope[ParametersPerLevel];
    for (std::size_t k = 0; k < ParametersPerLevel; ++k) {
      slope[k] = BoundedSlope(gsl_vector_get(best.Position.get(), i + k), problem.Bounds[i + k]);
    }
    const auto covariance = [&](std::size_t a, std::size_t b) {
      return slope[a] * slope[b] * gsl_matrix_get(best.Covariance.get(), i + a, i + b);
    };
    const long double logFrequency =
        LogFrequency(level.Energy, level.PeakTemperature, problem.Measurement);
    // d ln nu / dE and d ln nu / dTm.
    const double dE = static_cast<double>(1 / static_cast<long double>(level.Energy) +
                                          1 / (BoltzmannEv * level.PeakTemperature));
    const double dT = static_cast<double>(
        -2 / static_cast<long double>(level.PeakTemperature) -
        level.Energy / (BoltzmannEv * level.PeakTemperature * level.PeakTemperature));
    const double logFrequencyVariance =
        dE * dE * covariance(0, 0) + 2 * dE * dT * covariance(0, 1) + dT * dT * covariance(1, 1);
    TLevelFit fit;
    fit.Level = {level.Energy, static_cast<double>(std::exp(logFrequency)), level.Density};
    fit.Error = {std::sqrt(std::max(0.0, covariance(0, 0))),
                 fit.Level.EscapeFrequency * std::sqrt(std::max(0.0, logFrequencyVariance)),
                 level.Density * std::sqrt(std::max(0.0, covariance(2, 2)))};
    for (std::size_t k = 0; k < ParametersPerLevel; ++k) {
      // z beyond 12 puts the parameter within 6e-6 of the bound's range.
      if (std::fabs(gsl_vector_get(best.Position.get(), i + k)) > 12) fit.Undetermined = true;
    }
    if (!(fit.Error.TrapDensity < fit.Level.TrapDensity)) fit.Undetermined = true;
    result.Levels.push_back(fit);
  }

  long double absoluteDeviation = 0, fittedSum = 0;
  result.LevelCurrents.assign(problem.Levels, std::vector<double>(data.size()));
  for (std::size_t i = 0; i < data.size(); ++i) {
    long double model = 0;
    for (std::size_t l = 0; l < result.Levels.size(); ++l) {
      const long double current =
          LevelCurrent(result.Levels[l].Level, result.Measurement, data[i].Temperature);
      result.LevelCurrents[l][i] = static_cast<double>(current);
      model += current;
    }
    result.Fitted.push_back(static_cast<double>(model));
    absoluteDeviation += std::fabs(data[i].Current - model);
    fittedSum += model;
  }
  result.FigureOfMerit = static_cast<double>(100 * absoluteDeviation / fittedSum);
  return result;
}

}  // namespace tscsim
