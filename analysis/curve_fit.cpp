#include "analysis/curve_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_eigen.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <future>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <string>

#include "analysis/fit_plausibility.h"
#include "analysis/fit_replicas.h"
#include "analysis/fit_starts.h"
#include "analysis/peak_shape.h"
#include "core/extended_precision.h"
#include "model/constants.h"
#include "model/first_order.h"

namespace tscsim {

namespace {

constexpr long double BoltzmannEv = SIConstants.BoltzmannEv();
constexpr std::size_t BinnedAbove = 20000;  // points per curve fitted as they are
constexpr std::size_t Bins = 4000;
constexpr double BoundHit = 12;  // |z| beyond: within 6e-6 of the range from a bound
// A first-order level's frequency above this (Hz) is beyond known traps
// (glow peaks reach 1e20): a level that narrow fits a bump of the noise.
constexpr double HighestFrequency = 1e22;
// Two levels whose parameters correlate beyond this are not told apart.
constexpr double TradingCorrelation = 0.95;
// A search of the number of levels ends after this many counts in a row that
// do not lower the BIC, once the residuals look like noise or those counts'
// levels are not all determined.
constexpr int CountsWithoutGain = 2;
constexpr double ClearBicGain = 2;             // a lower BIC by less is no gain
constexpr std::size_t PointsPerParameter = 3;  // at least, for a count to be tried
// Solver steps of a start; of a start in a search of the count, where a level
// too many crawls along a valley the data do not determine.
constexpr int FullSteps = 100;
constexpr int SearchSteps = 20;

std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string ExtraName(EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return "order b";
    case EExtraParameter::Mixing:
      return "mixing alpha";
    case EExtraParameter::Sigma:
      return "width sigma";
  }
  return {};
}

// What an extra parameter at a bound says about the curve.
std::string BoundMeaning(EExtraParameter which, bool high) {
  switch (which) {
    case EExtraParameter::Order:
      return high ? ": more than second order, or a wrong model"
                  : ": the peak is first order; try --kinetics first";
    case EExtraParameter::Mixing:
      return high ? ": the peak is second order; try --kinetics second"
                  : ": the peak is first order; try --kinetics first";
    case EExtraParameter::Sigma:
      return high ? ": a distribution this wide is not determined by one peak"
                  : ": the energies do not spread; try --kinetics first";
  }
  return {};
}

// Adds a warning to the result, as a kind and as the command line's text.
void Warn(TFitResult& result, const TFitWarning& warning) {
  result.WarningKinds.push_back(warning);
  result.Warnings.push_back(FitWarningText(warning));
}

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// ---- Parameters ----------------------------------------------------------
// Per level: energy (eV), peak temperature at the first curve's rate (K), per
// curve ln of the density (cm-2) or of the scale (a.u. s), then the extra
// parameters its kinetics fits (b, alpha or sigma). Position, width
// and height of a peak depend on them nearly independently, which keeps the
// problem well conditioned; energy and frequency alone are tightly coupled.
// The frequency follows from the first-order peak condition, a mere change of
// variables for any kinetics. Then per curve the background's parameters.

struct TBounds {
  double Low = 0, High = 0;
  bool Open = false;  // unbounded: the solver's value is the parameter
};

double Bounded(double z, const TBounds& b) {
  return b.Open ? z : b.Low + (b.High - b.Low) / (1 + std::exp(-z));
}
double Unbounded(double p, const TBounds& b) {
  if (b.Open) return p;
  const double margin = 1e-6 * (b.High - b.Low);
  p = std::clamp(p, b.Low + margin, b.High - margin);
  return std::log((p - b.Low) / (b.High - p));
}
double BoundedSlope(double z, const TBounds& b) {
  if (b.Open) return 1;
  const double s = 1 / (1 + std::exp(-z));
  return (b.High - b.Low) * s * (1 - s);
}

std::size_t BackgroundParameterCount(EBackground background) {
  switch (background) {
    case EBackground::Constant:
      return 1;
    case EBackground::Linear:
    case EBackground::Exponential:
      return 2;
    default:
      return 0;
  }
}

struct TCurveData {
  std::vector<double> T, Y, Weight;  // weight: the sigma each residual is divided by
  THeating Heating;
  long double Beta = 0;           // K/s, the rate the peak temperatures are taken at
  long double Start = 0;          // K
  long double LogChargeUnit = 0;  // ln Q per unit of density
  double Top = 0, First = 0, Span = 0;
};

struct TProblem {
  std::vector<TCurveData> Curves;
  // One kinetics for every level, or one per level.
  std::vector<std::shared_ptr<const TLevelKinetics>> Models;
  std::size_t Levels = 0;
  EBackground Background = EBackground::None;
  std::vector<TBounds> Bounds;
  std::size_t Points = 0;
  int Threads = 2;  // starts solved at once
  // Solver steps of a start: fewer while a search of the count compares
  // counts, whose choice is then solved to the end.
  int MaxSteps = FullSteps;
  const std::atomic<bool>* Cancel = nullptr;  // the settings' flag

  const TLevelKinetics& Model(std::size_t level) const {
    return *Models[Models.size() == 1 ? 0 : level];
  }
  // The first of the level's extra parameters, after its amounts.
  std::size_t ExtraIndex() const { return 2 + Curves.size(); }
  std::size_t LevelSize(std::size_t level) const {
    return ExtraIndex() + Model(level).Extras().size();
  }
  std::size_t LevelOffset(std::size_t level) const {
    std::size_t offset = 0;
    for (std::size_t l = 0; l < level; ++l) offset += LevelSize(l);
    return offset;
  }
  std::size_t BackgroundOffset() const { return LevelOffset(Levels); }
  bool CostlyDerivatives() const {
    return std::any_of(Models.begin(), Models.end(),
                       [](const auto& model) { return model->CostlyDerivatives(); });
  }
  std::size_t Parameters() const {
    return BackgroundOffset() + Curves.size() * BackgroundParameterCount(Background);
  }
};

// The level's natural values on curve c from the parameters p.
TLevelValues LevelValues(const std::vector<double>& p, std::size_t level, std::size_t c,
                         const TProblem& problem) {
  const std::size_t i = problem.LevelOffset(level);
  TLevelValues values;
  values.Theta = SIConstants.ActivationTemperature(p[i]);
  values.LogFrequency = LogFirstOrderFrequency(values.Theta, p[i + 1], problem.Curves[0].Beta);
  values.LogCharge = p[i + 2 + c] + problem.Curves[c].LogChargeUnit;
  const std::size_t extras = problem.Model(level).Extras().size();
  for (std::size_t k = 0; k < extras; ++k) values.Extra[k] = p[i + problem.ExtraIndex() + k];
  return values;
}

// Residuals (model - y) / weight and their Jacobian in the solver's values z,
// row-major n x p.
class TEvaluator {
 public:
  explicit TEvaluator(const TProblem& problem) : problem_(problem) {}

  // False, with f set to 0, once the fit is cancelled.
  bool Evaluate(const gsl_vector* z, gsl_vector* f, gsl_matrix* jacobian) {
    const std::size_t np = problem_.Parameters();
    std::vector<double>& p = p_;
    std::vector<double>& slope = slope_;
    p.resize(np);
    slope.resize(np);
    for (std::size_t k = 0; k < np; ++k) {
      p[k] = Bounded(gsl_vector_get(z, k), problem_.Bounds[k]);
      slope[k] = BoundedSlope(gsl_vector_get(z, k), problem_.Bounds[k]);
    }
    if (jacobian) gsl_matrix_set_zero(jacobian);
    std::size_t row0 = 0;
    for (std::size_t c = 0; c < problem_.Curves.size(); ++c) {
      const TCurveData& curve = problem_.Curves[c];
      const std::size_t n = curve.T.size();
      model_.assign(n, 0);
      for (std::size_t l = 0; l < problem_.Levels; ++l) {
        const TLevelValues values = LevelValues(p, l, c, problem_);
        points_.resize(n);
        const TLevelKinetics& model = problem_.Model(l);
        // A costly kinetics a few points at a time, so that a cancel is seen
        // within a few points.
        const std::size_t chunk = model.CostlyDerivatives() && problem_.Cancel ? 16 : n;
        for (std::size_t from = 0; from < n; from += chunk) {
          if (Cancelled(problem_.Cancel)) {
            gsl_vector_set_zero(f);
            return false;
          }
          const std::size_t count = std::min(chunk, n - from);
          model.Evaluate(values, curve.Heating,
                         std::span<const double>(curve.T).subspan(from, count),
                         std::span<TLevelPoint>(points_).subspan(from, count), jacobian != nullptr);
        }
        const std::size_t i = problem_.LevelOffset(l), extras = model.Extras().size();
        const long double theta = values.Theta, tm = p[i + 1];
        // d ln nu / d theta and d ln nu / d Tm of the peak condition.
        const long double nuTheta = 1 / theta + 1 / tm;
        const long double nuTm = -2 / tm - theta / (tm * tm);
        for (std::size_t k = 0; k < n; ++k) {
          const TLevelPoint& point = points_[k];
          model_[k] += point.Current;
          if (!jacobian) continue;
          const double w = curve.Weight[k];
          const double dE =
              static_cast<double>((point.dTheta + point.dLogFrequency * nuTheta) / BoltzmannEv / w);
          const double dTm = static_cast<double>(point.dLogFrequency * nuTm / w);
          const double dA = static_cast<double>(point.dLogCharge / w);
          double* row = gsl_matrix_ptr(jacobian, row0 + k, 0);
          row[i] = std::isfinite(dE) ? dE * slope[i] : 0;
          row[i + 1] = std::isfinite(dTm) ? dTm * slope[i + 1] : 0;
          row[i + 2 + c] = std::isfinite(dA) ? dA * slope[i + 2 + c] : 0;
          for (std::size_t e = 0; e < extras; ++e) {
            const std::size_t column = i + problem_.ExtraIndex() + e;
            const double dX = static_cast<double>(point.dExtra[e] / w);
            row[column] = std::isfinite(dX) ? dX * slope[column] : 0;
          }
        }
      }
      const std::size_t nb = BackgroundParameterCount(problem_.Background);
      const std::size_t b = problem_.BackgroundOffset() + c * nb;
      for (std::size_t k = 0; k < n; ++k) {
        const double u = (curve.T[k] - curve.First) / curve.Span;
        double value = 0, d0 = 0, d1 = 0;
        switch (problem_.Background) {
          case EBackground::Constant:
            value = p[b] * curve.Top;
            d0 = curve.Top;
            break;
          case EBackground::Linear:
            value = (p[b] + p[b + 1] * u) * curve.Top;
            d0 = curve.Top;
            d1 = u * curve.Top;
            break;
          case EBackground::Exponential:
            value = curve.Top * std::exp(p[b] + p[b + 1] * u);
            d0 = value;
            d1 = value * u;
            break;
          default:
            break;
        }
        const double w = curve.Weight[k];
        double r = static_cast<double>((model_[k] + value - curve.Y[k]) / w);
        if (!std::isfinite(r)) r = 1e10;  // keeps the solver away without ending it
        gsl_vector_set(f, row0 + k, r);
        if (jacobian && nb > 0) {
          gsl_matrix_set(jacobian, row0 + k, b, d0 / w * slope[b]);
          if (nb > 1) gsl_matrix_set(jacobian, row0 + k, b + 1, d1 / w * slope[b + 1]);
        }
      }
      row0 += n;
    }
    return true;
  }

 private:
  const TProblem& problem_;
  // Kept from call to call: an iteration allocates nothing.
  std::vector<double> p_, slope_;
  std::vector<long double> model_;
  std::vector<TLevelPoint> points_;
};

// GSL asks for f and then for the Jacobian at the same point: both come from
// one evaluation, kept until the point changes.
struct TSolveContext {
  TEvaluator Evaluator;
  gsl_vector* CachedZ = nullptr;
  gsl_matrix* CachedJacobian = nullptr;
  gsl_vector* Scratch = nullptr;  // the residuals of a Jacobian asked for alone
  bool LazyJacobian = false;
};

// Where the derivatives cost little they come with every f; where they cost
// much (a Gaussian level), only when GSL asks for the Jacobian, so that a
// rejected step costs the currents alone.
int Residuals(const gsl_vector* z, void* context, gsl_vector* f) {
  auto& s = *static_cast<TSolveContext*>(context);
  if (s.LazyJacobian) {
    gsl_vector_set_all(s.CachedZ, std::numeric_limits<double>::quiet_NaN());
    return s.Evaluator.Evaluate(z, f, nullptr) ? GSL_SUCCESS : GSL_EFAILED;
  }
  if (!s.Evaluator.Evaluate(z, f, s.CachedJacobian)) return GSL_EFAILED;
  gsl_vector_memcpy(s.CachedZ, z);
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* z, void* context, gsl_matrix* jacobian) {
  auto& s = *static_cast<TSolveContext*>(context);
  if (!gsl_vector_equal(z, s.CachedZ)) {
    if (!s.Evaluator.Evaluate(z, s.Scratch, s.CachedJacobian)) return GSL_EFAILED;
    gsl_vector_memcpy(s.CachedZ, z);
  }
  gsl_matrix_memcpy(jacobian, s.CachedJacobian);
  return GSL_SUCCESS;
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
  std::vector<double> Z;
  std::vector<double> Jacobian;  // n x p at the solution, row-major
  double Cost = std::numeric_limits<double>::infinity();
  bool Converged = false;  // by GSL's tests of step and gradient
  // The Wald-Wolfowitz z of the residuals' signs where the model is above
  // 5 % of the data's top (the model alone: see LookAtResiduals): near 0 for
  // noise, far below for a model that misses a shape (long runs of one sign).
  double RunsZ = -std::numeric_limits<double>::infinity();
};

double RunsZ(const TProblem& problem, const gsl_vector* residuals) {
  double plus = 0, minus = 0, runs = 0;
  std::size_t row = 0;
  for (const TCurveData& curve : problem.Curves) {
    int previous = 0;
    for (std::size_t i = 0; i < curve.T.size(); ++i, ++row) {
      const double r = gsl_vector_get(residuals, row);
      if (curve.Y[i] + r * curve.Weight[i] < 0.05 * curve.Top || r == 0) continue;
      const int sign = r > 0 ? 1 : -1;
      (sign > 0 ? plus : minus) += 1;
      if (sign != previous) runs += 1;
      previous = sign;
    }
  }
  if (plus < 10 || minus < 10) return -std::numeric_limits<double>::infinity();
  const double total = plus + minus, mu = 2 * plus * minus / total + 1;
  const double variance = (mu - 1) * (mu - 2) / (total - 1);
  return (runs - mu) / std::sqrt(variance);
}

bool OffBounds(const TSolution& solution) {
  return std::none_of(solution.Z.begin(), solution.Z.end(),
                      [](double z) { return std::fabs(z) > BoundHit; });
}

// A solution that needs no second start: converged, off the bounds, and its
// residuals alternate like noise (z above -2). Another minimum could then
// only fit the noise better; a misplaced or missing level leaves long runs.
bool Clear(const TSolution& solution) {
  return solution.Converged && solution.RunsZ > -2 && OffBounds(solution);
}

double Cost(const gsl_multifit_nlinear_workspace* workspace) {
  const gsl_vector* residuals = gsl_multifit_nlinear_residual(workspace);
  double cost = 0;
  gsl_blas_ddot(residuals, residuals, &cost);
  return cost;
}

// The solver's steps until GSL's tests of step and gradient say converged
// (then true), until the cost stalls, or maxSteps steps. Stalled: the last
// StallSteps steps together lowered it by less than 1e-5 of the residual
// variance (cost / dof), where a start crawls along a valley the data do not
// determine; what is left to gain moves the determined parameters by far less
// than their errors.
bool Iterate(gsl_multifit_nlinear_workspace* workspace, std::size_t dof, int maxSteps) {
  constexpr int StallSteps = 5;
  std::array<double, StallSteps> costs{};  // the cost of step s at s % StallSteps
  costs[0] = Cost(workspace);
  for (int step = 1; step <= maxSteps; ++step) {
    const int status = gsl_multifit_nlinear_iterate(workspace);
    if (status == GSL_ENOPROG && step == 1) break;
    int info = 0;
    if (gsl_multifit_nlinear_test(1e-10, 1e-10, 1e-12, &info, workspace) == GSL_SUCCESS) {
      return true;
    }
    const double cost = Cost(workspace);
    const double before = costs[step % costs.size()];  // StallSteps steps ago
    costs[step % costs.size()] = cost;
    if (step >= StallSteps && before - cost < 1e-5 * cost / static_cast<double>(dof)) break;
  }
  return false;
}

TSolution Solve(const TProblem& problem, const std::vector<double>& start) {
  const std::size_t n = problem.Points, np = problem.Parameters();
  TSolution solution;
  if (n <= np) return solution;
  TGslVector z(gsl_vector_alloc(np));
  for (std::size_t k = 0; k < np; ++k) {
    gsl_vector_set(z.get(), k, Unbounded(start[k], problem.Bounds[k]));
  }
  TGslVector cachedZ(gsl_vector_alloc(np)), scratch(gsl_vector_alloc(n));
  TGslMatrix cachedJacobian(gsl_matrix_alloc(n, np));
  TSolveContext context{TEvaluator(problem), cachedZ.get(), cachedJacobian.get(), scratch.get(),
                        problem.CostlyDerivatives()};
  gsl_vector_set_all(cachedZ.get(), std::numeric_limits<double>::quiet_NaN());

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.n = n;
  fdf.p = np;
  fdf.params = &context;
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  parameters.scale = gsl_multifit_nlinear_scale_more;
  TGslWorkspace workspace(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, np));
  if (!workspace || gsl_multifit_nlinear_init(z.get(), &fdf, workspace.get()) != GSL_SUCCESS) {
    return solution;
  }
  // Any ending counts (also "no further progress", usual on exact data): the
  // starts are compared by their cost.
  const bool converged = Iterate(workspace.get(), n - np, problem.MaxSteps);
  if (Cancelled(problem.Cancel)) return solution;
  const double cost = Cost(workspace.get());
  if (!std::isfinite(cost)) return solution;
  solution.Cost = cost;
  solution.Converged = converged;
  solution.RunsZ = RunsZ(problem, gsl_multifit_nlinear_residual(workspace.get()));
  const gsl_vector* position = gsl_multifit_nlinear_position(workspace.get());
  solution.Z.assign(position->data, position->data + np);
  const gsl_matrix* jacobian = gsl_multifit_nlinear_jac(workspace.get());
  solution.Jacobian.resize(n * np);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t k = 0; k < np; ++k)
      solution.Jacobian[r * np + k] = gsl_matrix_get(jacobian, r, k);
  }
  return solution;
}

// Starts [from, from + 2) of starts, side by side when the problem has two
// threads.
std::vector<TSolution> SolvePair(const TProblem& problem,
                                 const std::vector<std::vector<double>>& starts, std::size_t from) {
  const std::size_t to = std::min(starts.size(), from + 2);
  std::vector<TSolution> solutions;
  std::future<TSolution> beside;
  if (problem.Threads > 1 && to - from > 1) {
    beside = std::async(std::launch::async, [&] { return Solve(problem, starts[from + 1]); });
  }
  solutions.push_back(Solve(problem, starts[from]));
  if (beside.valid()) {
    solutions.push_back(beside.get());
  } else if (to - from > 1) {
    solutions.push_back(Solve(problem, starts[from + 1]));
  }
  return solutions;
}

// The best of several starts. Of one level, a clear first solution is taken
// alone; else the second start follows, and then the others two at a time,
// until all so far agree on the cost and the best stays off the bounds: they
// agree when their chi2 differ by less than 0.01 in units of the residual
// variance, where the parameters differ by a tenth of their errors at most.
// Of more levels, the starts go two at a time until two reach the best.
// Levels that overlap have minima apart that agreeing starts may all miss:
// with everyStart, of two levels or more every start is solved, two at a
// time. The threads change the time, never the result.
TSolution SolveFromStarts(const TProblem& problem, const std::vector<std::vector<double>>& starts,
                          bool everyStart = false) {
  const bool single = problem.Levels <= 1;
  const double dof =
      static_cast<double>(problem.Points - std::min(problem.Points, problem.Parameters()));
  TSolution best;
  std::vector<double> costs;
  const auto take = [&](TSolution solution) {
    costs.push_back(solution.Cost);
    if (solution.Cost < best.Cost || best.Z.empty()) best = std::move(solution);
  };
  std::size_t from = 0;
  if (single) {
    take(Solve(problem, starts[0]));
    if (Cancelled(problem.Cancel)) return {};
    if (Clear(best)) return best;
    if (starts.size() > 1) take(Solve(problem, starts[1]));
    from = 2;
  }
  for (;; from += 2) {
    if (Cancelled(problem.Cancel)) return {};
    const auto atBest = std::count_if(costs.begin(), costs.end(), [&](double c) {
      return std::fabs(c - best.Cost) <= 0.01 * best.Cost / dof;
    });
    // Of one level all starts agree; of more, two reached the best (others
    // stopped in minima above it).
    const bool agree = costs.size() >= 2 && std::isfinite(best.Cost) &&
                       (single ? atBest == static_cast<std::ptrdiff_t>(costs.size()) : atBest >= 2);
    const bool settled = agree && OffBounds(best) && (single || !everyStart);
    if (settled || from >= starts.size()) break;
    for (TSolution& solution : SolvePair(problem, starts, from)) take(std::move(solution));
  }
  return best;
}

// ---- Data preparation ------------------------------------------------------

// The standard deviation of a count of expected value y: sqrt(y) in the data's
// own units, so that chi-square per degree of freedom is about 1 for counts;
// never below that of a thousandth of the top, where a tail near zero would
// otherwise weigh without end.
double PoissonSigma(double y, double top) {
  return std::sqrt(std::max(y, 1e-3 * top));
}

TCurveData PrepareCurve(const TFitData& data, const TFitSettings& settings, std::size_t index,
                        TFitResult& notes, std::vector<TCurvePoint>& binned) {
  TCurveData curve;
  const std::size_t n = data.Points.size();
  const bool withSigma = settings.Weights == EWeights::Sigma;
  // A long curve is fitted on the means of consecutive points.
  const std::size_t perBin = n > BinnedAbove ? (n + Bins - 1) / Bins : 1;
  for (std::size_t from = 0; from < n; from += perBin) {
    const std::size_t to = std::min(n, from + perBin);
    double t = 0, y = 0, s2 = 0;
    for (std::size_t i = from; i < to; ++i) {
      t += data.Points[i].Temperature;
      y += data.Points[i].Current;
      if (withSigma) s2 += data.Sigmas[i] * data.Sigmas[i];
    }
    const double m = static_cast<double>(to - from);
    curve.T.push_back(t / m);
    curve.Y.push_back(y / m);
    if (withSigma) curve.Weight.push_back(std::sqrt(s2) / m);
  }
  if (perBin > 1) {
    Warn(notes, {.Kind = EFitWarning::Binned,
                 .Index = static_cast<int>(index + 1),
                 .Points = n,
                 .Means = curve.T.size(),
                 .PerMean = perBin});
    if (index == 0) {
      for (std::size_t i = 0; i < curve.T.size(); ++i) binned.push_back({curve.T[i], curve.Y[i]});
    }
  }
  for (const double y : curve.Y) curve.Top = std::max(curve.Top, std::fabs(y));
  const std::size_t m = curve.T.size();
  if (!withSigma) {
    curve.Weight.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
      // The current expected at the point from its neighbours, not from its
      // own value: weights that follow a point's own noise bias the fit.
      double sum = 0;
      int count = 0;
      for (std::size_t j = i >= 2 ? i - 2 : 0; j <= std::min(m - 1, i + 2); ++j) {
        if (j != i) {
          sum += curve.Y[j];
          ++count;
        }
      }
      const double y = std::fabs(count ? sum / count : curve.Y[i]);
      switch (settings.Weights) {
        case EWeights::Poisson:
          curve.Weight[i] = PoissonSigma(y, curve.Top);
          break;
        case EWeights::Relative:
          // Down to a millionth of the top, where currents are read at all.
          curve.Weight[i] = std::max(y, 1e-6 * curve.Top);
          break;
        default:
          curve.Weight[i] = curve.Top;
      }
    }
  }
  curve.Beta = KelvinPerSecond(data.HeatingRate);
  curve.Start = data.Heating ? HeatingStartTemperature(*data.Heating)
                             : settings.StartTemperature.value_or(data.Points.front().Temperature);
  curve.Heating = data.Heating ? *data.Heating
                               : LinearHeating(static_cast<double>(curve.Start),
                                               static_cast<double>(curve.Beta));
  curve.LogChargeUnit = settings.Units == EUnits::SI
                            ? std::log(TrappedCharge(SIConstants, 1, settings.ElectrodeArea))
                            : 0.0L;
  curve.First = curve.T.front();
  curve.Span = std::max(curve.T.back() - curve.T.front(), 1e-9);
  return curve;
}

// ln of the density (or scale) that the area under the curve stands for.
double LogTotalAmount(const TCurveData& curve) {
  long double area = 0;
  for (std::size_t i = 1; i < curve.T.size(); ++i) {
    area += 0.5L * (std::max(curve.Y[i], 0.0) + std::max(curve.Y[i - 1], 0.0)) *
            (curve.T[i] - curve.T[i - 1]);
  }
  area = std::max(area / curve.Beta, 1e-300L);
  return static_cast<double>(std::log(area) - curve.LogChargeUnit);
}

void SetBounds(TProblem& problem) {
  problem.Bounds.clear();
  const TCurveData& first = problem.Curves[0];
  double low = first.T.front(), high = first.T.back();
  for (const TCurveData& c : problem.Curves) {
    low = std::min(low, c.T.front());
    high = std::max(high, c.T.back());
  }
  const double span = high - low;
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    problem.Bounds.push_back({0.02, 5.0});
    problem.Bounds.push_back({std::max(0.5 * low, low - 0.5 * span), high + 0.5 * span});
    for (const TCurveData& c : problem.Curves) {
      const double total = LogTotalAmount(c);
      problem.Bounds.push_back({total - 30, total + 10});
    }
    for (const TExtraParameter& extra : problem.Model(l).Extras()) {
      problem.Bounds.push_back({extra.Low, extra.High});
    }
  }
  for (std::size_t k = problem.BackgroundOffset(); k < problem.Parameters(); ++k) {
    problem.Bounds.push_back({0, 0, true});
  }
}

std::vector<double> StartVector(const TProblem& problem, const std::vector<TLevelStart>& levels,
                                double energyFactor) {
  std::vector<double> p;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const TLevelStart& level = levels[l];
    p.push_back(level.Energy * energyFactor);
    p.push_back(level.PeakTemperature);
    for (const TCurveData& c : problem.Curves) {
      p.push_back(LogTotalAmount(c) + std::log(std::max(level.Share, 1e-6)));
    }
    for (const TExtraParameter& extra : problem.Model(l).Extras()) p.push_back(extra.Start);
  }
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    if (problem.Background == EBackground::Exponential) {
      p.push_back(std::log(1e-3));
      p.push_back(0);
    } else {
      for (std::size_t k = 0; k < BackgroundParameterCount(problem.Background); ++k) p.push_back(0);
    }
  }
  return p;
}

double GuessEnergy(double peakTemperature, double lowHalfWidth) {
  if (lowHalfWidth > 0) {
    const double e =
        ChenTauEnergy(peakTemperature, lowHalfWidth, FirstOrderSymmetryFactor, BoltzmannEv);
    if (e > 0.05 && e < 4) return e;
  }
  return static_cast<double>(30 * BoltzmannEv * peakTemperature);
}

// The full width at half height of a first-order peak (Chen's relation).
double PeakWidth(const TLevelStart& level) {
  const double kt = static_cast<double>(BoltzmannEv) * level.PeakTemperature;
  return 2.52 * kt * level.PeakTemperature / (level.Energy + 2 * kt);
}

// The level split in two, each half as high, a fifth of its width either side:
// levels a few kelvin apart show as one peak, wider than either.
std::pair<TLevelStart, TLevelStart> Split(const TLevelStart& level) {
  TLevelStart low = level, high = level;
  const double offset = 0.2 * PeakWidth(level);
  low.PeakTemperature -= offset;
  high.PeakTemperature += offset;
  low.Share = high.Share = level.Share / 2;
  low.Energy = high.Energy = 1.3 * level.Energy;  // each narrower than the two together
  return {low, high};
}

void SortByPeak(std::vector<TLevelStart>& levels) {
  std::sort(levels.begin(), levels.end(), [](const TLevelStart& a, const TLevelStart& b) {
    return a.PeakTemperature < b.PeakTemperature;
  });
}

void Normalise(std::vector<TLevelStart>& levels) {
  double shares = 0;
  for (const TLevelStart& level : levels) shares += level.Share;
  for (TLevelStart& level : levels) level.Share /= shares > 0 ? shares : 1;
  SortByPeak(levels);
}

// Starting levels from the peaks found on the first curve, the highest first;
// where fewer stand out of the noise than levels are asked for, the highest
// level is split until there are enough.
std::vector<TLevelStart> PeakStarts(const std::vector<TStartPeak>& peaks, const TCurveData& curve,
                                    std::size_t count) {
  std::vector<TLevelStart> levels;
  for (std::size_t k = 0; k < std::min(count, peaks.size()); ++k) {
    levels.push_back({GuessEnergy(peaks[k].Temperature, peaks[k].LowHalfWidth),
                      peaks[k].Temperature, peaks[k].Height});
  }
  if (levels.empty()) {
    const auto top = std::max_element(curve.Y.begin(), curve.Y.end()) - curve.Y.begin();
    levels.push_back({GuessEnergy(curve.T[top], 0), curve.T[top], curve.Top});
  }
  while (levels.size() < count) {
    const auto highest = std::max_element(
        levels.begin(), levels.end(),
        [](const TLevelStart& a, const TLevelStart& b) { return a.Share < b.Share; });
    const auto [low, high] = Split(*highest);
    *highest = low;
    levels.push_back(high);
  }
  Normalise(levels);
  return levels;
}

std::vector<double> Parameters(const TProblem& problem, const TSolution& solution) {
  std::vector<double> p(solution.Z.size());
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = Bounded(solution.Z[k], problem.Bounds[k]);
  return p;
}

// The data minus the model of a solution, on the first curve.
std::vector<double> FirstResiduals(const TProblem& problem, const TSolution& solution) {
  TEvaluator evaluator(problem);
  TGslVector z(gsl_vector_alloc(solution.Z.size())), f(gsl_vector_alloc(problem.Points));
  std::copy(solution.Z.begin(), solution.Z.end(), z->data);
  evaluator.Evaluate(z.get(), f.get(), nullptr);
  const TCurveData& curve = problem.Curves[0];
  std::vector<double> residual(curve.T.size());
  for (std::size_t i = 0; i < curve.T.size(); ++i) {
    residual[i] = -gsl_vector_get(f.get(), i) * curve.Weight[i];
  }
  return residual;
}

// The levels of a solution as starts for one level more: one added where the
// residuals hold the largest bump, and the level nearest that bump split.
std::vector<std::vector<TLevelStart>> GrownStarts(const TProblem& smaller,
                                                  const TSolution& solution) {
  std::vector<TLevelStart> levels;
  const std::vector<double> p = Parameters(smaller, solution);
  const double total = LogTotalAmount(smaller.Curves[0]);
  for (std::size_t l = 0; l < smaller.Levels; ++l) {
    const std::size_t i = smaller.LevelOffset(l);
    levels.push_back({p[i], p[i + 1], std::exp(p[i + 2] - total)});
  }
  const TCurveData& curve = smaller.Curves[0];
  const TResidualBump bump = LargestResidualBump(curve.T, FirstResiduals(smaller, solution));
  std::vector<TLevelStart> added = levels;
  added.push_back({GuessEnergy(bump.Temperature, 0), bump.Temperature,
                   std::max(bump.Height / curve.Top, 0.01) * 0.5});
  std::vector<std::vector<TLevelStart>> grown = {added};
  if (!levels.empty()) {
    const auto nearest = std::min_element(levels.begin(), levels.end(),
                                          [&](const TLevelStart& a, const TLevelStart& b) {
                                            return std::fabs(a.PeakTemperature - bump.Temperature) <
                                                   std::fabs(b.PeakTemperature - bump.Temperature);
                                          });
    const auto [low, high] = Split(*nearest);
    *nearest = low;
    levels.push_back(high);
    grown.push_back(levels);
  }
  for (std::vector<TLevelStart>& start : grown) SortByPeak(start);
  return grown;
}

struct TTrial {
  TProblem Problem;
  TSolution Solution;
  double Bic = std::numeric_limits<double>::infinity();
  // Of a count asked for alone: the BIC of one level less.
  double FewerBic = std::numeric_limits<double>::infinity();
};

double InformationCriterion(double cost, std::size_t n, std::size_t np, double penalty,
                            bool absolute) {
  const double fit = absolute ? cost : static_cast<double>(n) * std::log(cost / n);
  return fit + penalty * static_cast<double>(np);
}

// The weights of relative or Poisson noise from the model of a solution.
void ReweightFromModel(TProblem& problem, const TSolution& solution, EWeights weights) {
  TEvaluator evaluator(problem);
  TGslVector z(gsl_vector_alloc(solution.Z.size())), f(gsl_vector_alloc(problem.Points));
  std::copy(solution.Z.begin(), solution.Z.end(), z->data);
  evaluator.Evaluate(z.get(), f.get(), nullptr);
  std::size_t row = 0;
  for (TCurveData& curve : problem.Curves) {
    std::vector<double> model(curve.T.size());
    for (std::size_t i = 0; i < curve.T.size(); ++i, ++row) {
      model[i] = std::fabs(curve.Y[i] + gsl_vector_get(f.get(), row) * curve.Weight[i]);
    }
    for (std::size_t i = 0; i < curve.T.size(); ++i) {
      curve.Weight[i] = weights == EWeights::Relative ? std::max(model[i], 1e-12 * curve.Top)
                                                      : PoissonSigma(model[i], curve.Top);
    }
  }
}

// Parameters p of one problem laid out for another with the same levels,
// curves and background: an extra parameter the first lacks takes its start.
std::vector<double> Relayout(const std::vector<double>& p, const TProblem& from,
                             const TProblem& to) {
  std::vector<double> out;
  for (std::size_t l = 0; l < to.Levels; ++l) {
    const std::size_t i = from.LevelOffset(l);
    out.insert(out.end(), p.begin() + i, p.begin() + i + to.ExtraIndex());
    const std::vector<TExtraParameter>& extras = to.Model(l).Extras();
    for (std::size_t e = 0; e < extras.size(); ++e) {
      const bool known = e < from.Model(l).Extras().size();
      out.push_back(known ? p[i + from.ExtraIndex() + e] : extras[e].Start);
    }
  }
  out.insert(out.end(), p.begin() + from.BackgroundOffset(), p.end());
  return out;
}

// Where the derivatives cost much, the same levels are first fitted as first
// order from all the starts; that solution is the one start of the fit.
std::vector<double> FirstOrderStart(const TProblem& problem,
                                    const std::vector<std::vector<double>>& starts) {
  TProblem first = problem;
  first.Models = {LevelKinetics({EKinetics::First, {}, {}})};
  SetBounds(first);
  std::vector<std::vector<double>> firstStarts;
  for (const std::vector<double>& start : starts) {
    firstStarts.push_back(Relayout(start, problem, first));
  }
  const TSolution solution = SolveFromStarts(first, firstStarts);
  if (solution.Z.empty()) return starts.front();
  std::vector<double> p(solution.Z.size());
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = Bounded(solution.Z[k], first.Bounds[k]);
  return Relayout(p, first, problem);
}

void SetBic(TTrial& trial, bool absolute) {
  if (trial.Solution.Cost < std::numeric_limits<double>::infinity()) {
    trial.Bic =
        InformationCriterion(trial.Solution.Cost, trial.Problem.Points, trial.Problem.Parameters(),
                             std::log(static_cast<double>(trial.Problem.Points)), absolute);
  }
}

// The starts of a fit of levels: the fit with one level less grown by a
// level (where given), then the peaks found with energies scaled around
// their own (fewer when the grown starts are there).
std::vector<std::vector<double>> LevelStarts(const TProblem& problem,
                                             const std::vector<TStartPeak>& peaks,
                                             const TTrial* smaller) {
  std::vector<std::vector<double>> starts;
  if (smaller && smaller->Solution.Cost < std::numeric_limits<double>::infinity() &&
      smaller->Problem.Background == problem.Background) {
    const std::vector<std::vector<TLevelStart>> grown =
        GrownStarts(smaller->Problem, smaller->Solution);
    for (const std::vector<TLevelStart>& start : grown) {
      starts.push_back(StartVector(problem, start, 1.0));
    }
  }
  // Grown, more levels than peaks found only split levels as the grown
  // starts do.
  if (!starts.empty() && problem.Levels > peaks.size()) return starts;
  const std::vector<TLevelStart> fromPeaks = PeakStarts(peaks, problem.Curves[0], problem.Levels);
  // Solved two at a time: an even number of starts.
  const std::vector<double> factors =
      smaller ? std::vector<double>{1.0, 1.3} : std::vector<double>{1.0, 0.8, 1.25, 1.6};
  for (const double factor : factors) starts.push_back(StartVector(problem, fromPeaks, factor));
  return starts;
}

TTrial FitLevels(const TProblem& base, std::size_t levels, EBackground background,
                 const std::vector<TStartPeak>& peaks, const TTrial* smaller, bool absolute,
                 EWeights weights, bool search = false,
                 const std::vector<TLevelStart>& given = {}) {
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  TTrial trial;
  trial.Problem = base;
  trial.Problem.Levels = levels;
  trial.Problem.Background = background;
  if (search) trial.Problem.MaxSteps = SearchSteps;
  SetBounds(trial.Problem);
  std::vector<std::vector<double>> starts =
      given.empty() ? LevelStarts(trial.Problem, peaks, smaller)
                    : std::vector<std::vector<double>>{StartVector(trial.Problem, given, 1.0)};
  if (base.CostlyDerivatives()) {
    starts = {FirstOrderStart(trial.Problem, starts)};
  }
  // Agreeing starts end it; a count asked for alone solves every start where
  // these leave doubt (FitCount).
  trial.Solution = SolveFromStarts(trial.Problem, starts);
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  if (weights != EWeights::None && weights != EWeights::Sigma) {
    // Weights from the fitted model in place of the data, twice: the far
    // tails then weigh as the model says and not by a floor.
    for (int round = 0; round < 2 && !trial.Solution.Z.empty(); ++round) {
      ReweightFromModel(trial.Problem, trial.Solution, weights);
      std::vector<double> p(trial.Solution.Z.size());
      for (std::size_t k = 0; k < p.size(); ++k) {
        p[k] = Bounded(trial.Solution.Z[k], trial.Problem.Bounds[k]);
      }
      TSolution again = Solve(trial.Problem, p);
      if (Cancelled(base.Cancel)) throw EFitCancelled();
      if (again.Z.empty()) break;
      trial.Solution = std::move(again);
    }
  }
  SetBic(trial, absolute);
  return trial;
}

// A trial of a search solved on to the end from where the search left it.
void Finish(TTrial& trial, bool absolute) {
  trial.Problem.MaxSteps = FullSteps;
  if (trial.Solution.Z.empty() || trial.Solution.Converged) return;
  TSolution solution = Solve(trial.Problem, Parameters(trial.Problem, trial.Solution));
  if (Cancelled(trial.Problem.Cancel)) throw EFitCancelled();
  if (solution.Cost <= trial.Solution.Cost) {
    trial.Solution = std::move(solution);
    SetBic(trial, absolute);
  }
}

// Two starts spread about a solution: each level's peak temperature moved by
// a tenth of its width and its energy by 15 % (and ln nu with them), every
// other level the other way, and then all the opposite way.
std::vector<std::vector<double>> SpreadStarts(const TProblem& problem, const TSolution& solution) {
  const std::vector<double> p = Parameters(problem, solution);
  std::vector<std::vector<double>> starts;
  for (const double sign : {1.0, -1.0}) {
    std::vector<double> start = p;
    for (std::size_t l = 0; l < problem.Levels; ++l) {
      const std::size_t i = problem.LevelOffset(l);
      const double s = l % 2 ? sign : -sign;
      start[i] = p[i] * (1 + 0.15 * s);
      start[i + 1] = p[i + 1] + 0.1 * s * PeakWidth({p[i], p[i + 1], 0});
    }
    starts.push_back(std::move(start));
  }
  return starts;
}

bool AllLevelsDetermined(const TTrial& trial, bool absolute);
bool AnyLevelsTrade(const TTrial& trial, bool absolute);

// The BIC of one level less than a trial from its first peak start alone, with the steps of a
// search, on the trial's weights: at or above that count's best, enough to say that BIC prefers it.
double FewerBicBound(const TTrial& trial, const std::vector<TStartPeak>& peaks, bool absolute) {
  TTrial fewer;
  fewer.Problem = trial.Problem;
  fewer.Problem.Levels -= 1;
  fewer.Problem.MaxSteps = SearchSteps;
  SetBounds(fewer.Problem);
  fewer.Solution = Solve(fewer.Problem, LevelStarts(fewer.Problem, peaks, nullptr).front());
  if (Cancelled(trial.Problem.Cancel)) throw EFitCancelled();
  SetBic(fewer, absolute);
  return fewer.Bic;
}

// A count asked for alone: from the peaks, until agreeing starts end it. Where
// doubt remains (a shape in the residuals, a bound, a level not determined or
// two that trade), also from every peak start, grown from the fit of one
// level less, then spread about the best; and the fit of one level less says
// whether BIC prefers it.
TTrial FitCount(const TProblem& base, std::size_t levels, EBackground background,
                const std::vector<TStartPeak>& peaks, bool absolute, EWeights weights) {
  TTrial trial = FitLevels(base, levels, background, peaks, nullptr, absolute, weights);
  if (levels < 2 || base.CostlyDerivatives() || trial.Solution.Z.empty()) return trial;
  // Clear, determined levels apart from each other need only a bound of the
  // BIC of one level less: a broad level beside a narrow one on a noise bump
  // looks settled too.
  if (Clear(trial.Solution) && AllLevelsDetermined(trial, absolute) &&
      !AnyLevelsTrade(trial, absolute)) {
    trial.FewerBic = FewerBicBound(trial, peaks, absolute);
    return trial;
  }
  const TTrial fewer = FitLevels(base, levels - 1, background, peaks, nullptr, absolute, weights);
  trial.FewerBic = fewer.Bic;
  if (fewer.Solution.Z.empty()) return trial;
  TSolution every =
      SolveFromStarts(trial.Problem, LevelStarts(trial.Problem, peaks, nullptr), true);
  if (Cancelled(base.Cancel)) throw EFitCancelled();
  if (every.Cost < trial.Solution.Cost) {
    trial.Solution = std::move(every);
    SetBic(trial, absolute);
  }
  std::vector<std::vector<double>> grown;
  for (const std::vector<TLevelStart>& start : GrownStarts(fewer.Problem, fewer.Solution)) {
    grown.push_back(StartVector(trial.Problem, start, 1.0));
  }
  for (int round = 0; round < 2; ++round) {
    TSolution solution = SolveFromStarts(trial.Problem, grown, true);
    if (Cancelled(base.Cancel)) throw EFitCancelled();
    if (solution.Cost < trial.Solution.Cost) {
      trial.Solution = std::move(solution);
      SetBic(trial, absolute);
    }
    grown = SpreadStarts(trial.Problem, trial.Solution);
  }
  return trial;
}

// The figure of merit of a trial's first curve as fitted (binned).
double TrialFom(const TTrial& trial) {
  const TCurveData& curve = trial.Problem.Curves[0];
  const std::vector<double> residual = FirstResiduals(trial.Problem, trial.Solution);
  double deviation = 0, sum = 0;
  for (std::size_t i = 0; i < curve.T.size(); ++i) {
    deviation += std::fabs(residual[i]);
    sum += curve.Y[i] - residual[i];
  }
  return sum != 0 ? 100 * deviation / sum : std::numeric_limits<double>::infinity();
}

// ---- Results ----------------------------------------------------------------

// The covariance of the solver's values from the Jacobian, scaled by the
// residual variance unless the weights are absolute standard deviations.
TGslMatrix Covariance(const TTrial& trial, bool absolute, double* conditionNumber) {
  const std::size_t n = trial.Problem.Points, np = trial.Problem.Parameters();
  TGslMatrix jacobian(gsl_matrix_alloc(n, np));
  std::copy(trial.Solution.Jacobian.begin(), trial.Solution.Jacobian.end(), jacobian->data);
  TGslMatrix covariance(gsl_matrix_alloc(np, np));
  gsl_multifit_nlinear_covar(jacobian.get(), 0.0, covariance.get());
  if (!absolute) {
    gsl_matrix_scale(covariance.get(), trial.Solution.Cost / static_cast<double>(n - np));
  }
  // Condition number of the Jacobian with columns scaled to unit length.
  TGslMatrix normal(gsl_matrix_alloc(np, np));
  gsl_blas_dgemm(CblasTrans, CblasNoTrans, 1.0, jacobian.get(), jacobian.get(), 0.0, normal.get());
  std::vector<double> norm(np);
  for (std::size_t k = 0; k < np; ++k) norm[k] = std::sqrt(gsl_matrix_get(normal.get(), k, k));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) {
      const double d = norm[a] * norm[b];
      gsl_matrix_set(normal.get(), a, b, d > 0 ? gsl_matrix_get(normal.get(), a, b) / d : 0);
    }
  }
  TGslVector eigenvalues(gsl_vector_alloc(np));
  gsl_eigen_symm_workspace* w = gsl_eigen_symm_alloc(np);
  gsl_eigen_symm(normal.get(), eigenvalues.get(), w);
  gsl_eigen_symm_free(w);
  const double high = gsl_vector_max(eigenvalues.get()), low = gsl_vector_min(eigenvalues.get());
  *conditionNumber = low > 0 ? std::sqrt(high / low) : std::numeric_limits<double>::infinity();
  return covariance;
}

// Where a level's own current peaks on a curve, and how high: the highest of
// a coarse grid over twice the data's span, then of a fine grid (a hundredth
// of the coarse step) between the coarse neighbours of that point. A level's
// current has one maximum, so the fine grid holds it.
void LevelPeak(const TLevelValues& values, const TCurveData& curve, double* temperature,
               double* current, const TLevelKinetics& kinetics) {
  constexpr std::size_t grid = 201;
  std::vector<double> t(grid);
  std::vector<TLevelPoint> points(grid);
  const double low = curve.First - 0.5 * curve.Span;
  const double high =
      std::min<double>(curve.First + 1.5 * curve.Span, HeatingEndTemperature(curve.Heating));
  double from = low, to = high;
  std::size_t best = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < grid; ++i) {
      t[i] = std::max<double>(static_cast<double>(curve.Start),
                              from + (to - from) * static_cast<double>(i) / (grid - 1.0));
    }
    kinetics.Evaluate(values, curve.Heating, t, points, false);
    best = 0;
    for (std::size_t i = 1; i < grid; ++i) {
      if (points[i].Current > points[best].Current) best = i;
    }
    const double step = (to - from) / (grid - 1.0);
    from = std::max(low, t[best] - step);
    to = std::min(high, t[best] + step);
  }
  *temperature = t[best];
  *current = static_cast<double>(points[best].Current);
  if (best > 0 && best + 1 < grid) {
    // The vertex of the parabola through the three highest grid points.
    const double a = static_cast<double>(points[best - 1].Current),
                 b = static_cast<double>(points[best].Current),
                 c = static_cast<double>(points[best + 1].Current);
    const double denominator = a - 2 * b + c;
    if (denominator < 0) *temperature += 0.5 * (a - c) / denominator * (t[best + 1] - t[best]);
  }
}

struct TResidualTest {
  bool Background = false;  // a tail above or below the model
  bool Shape = false;       // runs of one sign across the peaks
  std::string Side;
};

TResidualTest LookAtResiduals(const TProblem& problem, const std::vector<double>& model,
                              const std::vector<double>& background) {
  TResidualTest test;
  const TCurveData& curve = problem.Curves[0];
  const std::size_t n = curve.T.size();
  double top = 0;
  for (std::size_t i = 0; i < n; ++i) top = std::max(top, model[i]);
  // The low-temperature tail: where the model is below 1 % of its top.
  std::size_t peak = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (model[i] > model[peak]) peak = i;
  }
  std::vector<double> tail, runs;
  for (std::size_t i = 0; i < peak; ++i) {
    if (model[i] - background[i] < 0.01 * top)
      tail.push_back((curve.Y[i] - model[i]) / curve.Weight[i]);
  }
  if (tail.size() >= 8) {
    double mean = 0, sq = 0;
    for (const double r : tail) mean += r;
    mean /= tail.size();
    for (const double r : tail) sq += (r - mean) * (r - mean);
    const double sd = std::sqrt(sq / (tail.size() - 1));
    const double scale = curve.Top / curve.Weight[0];
    if (std::fabs(mean) > 5 * sd / std::sqrt(double(tail.size())) &&
        std::fabs(mean) > 0.003 * std::fabs(scale)) {
      test.Background = true;
      test.Side = mean > 0 ? "above" : "below";
    }
  }
  // Wald-Wolfowitz runs test on the signs where the model is above 5 % of its
  // top. The model alone chooses the points: chosen by the data as well, the
  // tails would keep only the points that noise lifts, all of one sign.
  std::size_t plus = 0, minus = 0, count = 0;
  int previous = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (model[i] < 0.05 * top) continue;
    const double r = curve.Y[i] - model[i];
    const int sign = r > 0 ? 1 : (r < 0 ? -1 : 0);
    if (sign == 0) continue;
    (sign > 0 ? plus : minus) += 1;
    if (sign != previous) ++count;
    previous = sign;
  }
  double runsZ = 0;
  if (plus > 10 && minus > 10) {
    const double np = plus, nm = minus, total = np + nm;
    const double mu = 2 * np * nm / total + 1;
    const double var = (mu - 1) * (mu - 2) / (total - 1);
    runsZ = (count - mu) / std::sqrt(var);
  }
  // A peak the model lacks where the model is near zero escapes the runs
  // test: the moving mean of the weighted residuals finds it, measured
  // against the noise nearby (from successive differences, which a smooth
  // misfit hardly moves). Long runs alone may be the rounding of the data: the
  // shape must also stand out, its moving mean above 0.2 % of the top.
  std::vector<double> residual(n), weighted(n);
  for (std::size_t i = 0; i < n; ++i) {
    residual[i] = curve.Y[i] - model[i];
    weighted[i] = residual[i] / curve.Weight[i];
  }
  const std::size_t half = std::max<std::size_t>(2, n / 50), width = 2 * half + 1;
  double largest = 0, bumpZ = 0;
  for (std::size_t i = half; i + half < n; ++i) {
    double sum = 0, weightedSum = 0;
    for (std::size_t j = i - half; j <= i + half; ++j) {
      sum += residual[j];
      weightedSum += weighted[j];
    }
    largest = std::max(largest, std::fabs(sum) / static_cast<double>(width));
    const std::size_t from = i > 4 * half ? i - 4 * half : 1, to = std::min(n - 1, i + 4 * half);
    double squares = 0;
    for (std::size_t j = from; j <= to; ++j) {
      squares += (weighted[j] - weighted[j - 1]) * (weighted[j] - weighted[j - 1]);
    }
    const double sd = std::sqrt(squares / (2.0 * static_cast<double>(to - from + 1)));
    if (sd > 0) {
      bumpZ = std::max(bumpZ, std::fabs(weightedSum) / std::sqrt(static_cast<double>(width)) / sd);
    }
  }
  // Thresholds that noise alone crosses in well under 1 % of curves.
  if ((runsZ < -3 || bumpZ > 5) && largest > 2e-3 * top) test.Shape = true;
  return test;
}

// The strongest correlation, with its sign, between the energy, peak
// temperature and amounts of levels a and b (solver order).
double LevelCorrelation(const TProblem& problem, const gsl_matrix* cz, std::size_t a,
                        std::size_t b) {
  const std::size_t i = problem.LevelOffset(a), j = problem.LevelOffset(b);
  double strongest = 0;
  for (std::size_t x = 0; x < problem.ExtraIndex(); ++x) {
    for (std::size_t y = 0; y < problem.ExtraIndex(); ++y) {
      const double d =
          std::sqrt(gsl_matrix_get(cz, i + x, i + x) * gsl_matrix_get(cz, j + y, j + y));
      const double r = d > 0 ? gsl_matrix_get(cz, i + x, j + y) / d : 0;
      if (std::fabs(r) > std::fabs(strongest)) strongest = r;
    }
  }
  return strongest;
}

// Whether each level of a trial stands on the data: no parameter at a bound,
// energy and amount known to 10 % and 50 %, and a peak of at least 0.5 % of
// the curve. A level that trades with a neighbour (reported so) need only be
// known to 50 % and a factor e: the data hold the pair, not how it parts.
// A level count is chosen only among trials where all levels stand.
bool AnyLevelsTrade(const TTrial& trial, bool absolute) {
  double condition = 0;
  const TGslMatrix cz = Covariance(trial, absolute, &condition);
  for (std::size_t a = 0; a < trial.Problem.Levels; ++a) {
    for (std::size_t b = a + 1; b < trial.Problem.Levels; ++b) {
      if (std::fabs(LevelCorrelation(trial.Problem, cz.get(), a, b)) > TradingCorrelation)
        return true;
    }
  }
  return false;
}

bool AllLevelsDetermined(const TTrial& trial, bool absolute) {
  const TProblem& problem = trial.Problem;
  double condition = 0;
  const TGslMatrix cz = Covariance(trial, absolute, &condition);
  const std::vector<double>& z = trial.Solution.Z;
  std::vector<double> p(z.size());
  for (std::size_t k = 0; k < z.size(); ++k) p[k] = Bounded(z[k], problem.Bounds[k]);
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    bool trades = false;
    for (std::size_t other = 0; other < problem.Levels; ++other) {
      if (other != l &&
          std::fabs(LevelCorrelation(problem, cz.get(), l, other)) > TradingCorrelation) {
        trades = true;
      }
    }
    // An extra parameter at its bound (b near 1, alpha 0 or 1) is a finding,
    // not a level the data miss.
    const std::size_t i = problem.LevelOffset(l);
    for (std::size_t k = 0; k < problem.ExtraIndex(); ++k) {
      if (std::fabs(z[i + k]) > BoundHit) return false;
      const double error = BoundedSlope(z[i + k], problem.Bounds[i + k]) *
                           std::sqrt(std::max(0.0, gsl_matrix_get(cz.get(), i + k, i + k)));
      if (k == 0 && !(error < (trades ? 0.5 : 0.1) * p[i])) return false;
      // ln of the amount
      if (k >= 2 && !(error < (trades ? 1.0 : std::log(1.5)))) return false;
    }
    double peak = 0, height = 0;
    LevelPeak(LevelValues(p, l, 0, problem), problem.Curves[0], &peak, &height, problem.Model(l));
    if (!(height > 0.005 * problem.Curves[0].Top)) return false;
  }
  return true;
}

TFitResult Assemble(const TTrial& trial, const std::vector<TFitData>& curves,
                    const TFitSettings& settings) {
  const TProblem& problem = trial.Problem;
  const bool absolute = settings.Weights == EWeights::Sigma;
  TFitResult result;
  result.Units = settings.Units;
  result.Background = problem.Background;
  const std::size_t n = problem.Points, np = problem.Parameters();
  const std::vector<double>& z = trial.Solution.Z;
  std::vector<double> p(np), slope(np);
  for (std::size_t k = 0; k < np; ++k) {
    p[k] = Bounded(z[k], problem.Bounds[k]);
    slope[k] = BoundedSlope(z[k], problem.Bounds[k]);
  }
  TGslMatrix cz = Covariance(trial, absolute, &result.ConditionNumber);
  const auto cov = [&](std::size_t a, std::size_t b) {
    return slope[a] * slope[b] * gsl_matrix_get(cz.get(), a, b);
  };
  result.ChiSquare = trial.Solution.Cost;
  result.Dof = static_cast<int>(n - np);
  result.ReducedChiSquare = result.ChiSquare / result.Dof;
  result.Aic = InformationCriterion(trial.Solution.Cost, n, np, 2, absolute);
  result.Bic = trial.Bic;
  result.Correlation.assign(np, std::vector<double>(np));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) {
      const double d = std::sqrt(gsl_matrix_get(cz.get(), a, a) * gsl_matrix_get(cz.get(), b, b));
      result.Correlation[a][b] = d > 0 ? gsl_matrix_get(cz.get(), a, b) / d : 0;
    }
  }

  std::vector<std::size_t> order(problem.Levels);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return p[problem.LevelOffset(a) + 1] < p[problem.LevelOffset(b) + 1];
  });
  const std::string amount = settings.Units == EUnits::SI ? "ln density" : "ln scale";
  std::vector<std::size_t> names(np);
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const std::size_t l = order[rank], i = problem.LevelOffset(l);
    const TLevelKinetics& model = problem.Model(l);
    const std::vector<TExtraParameter>& extras = model.Extras();
    const std::string level = "level " + std::to_string(rank + 1) + " ";
    result.ParameterNames.push_back(level + "energy");
    result.ParameterNames.push_back(level + "peak temperature");
    for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
      result.ParameterNames.push_back(
          level + amount + (problem.Curves.size() > 1 ? " " + std::to_string(c + 1) : ""));
    }
    for (const TExtraParameter& extra : extras) {
      result.ParameterNames.push_back(level + ExtraName(extra.Which));
    }
    const long double theta = SIConstants.ActivationTemperature(p[i]);
    const long double tm = p[i + 1];
    const long double logFrequency = LogFirstOrderFrequency(theta, tm, problem.Curves[0].Beta);
    const double dE = static_cast<double>((1 / theta + 1 / tm) / BoltzmannEv);
    const double dT = static_cast<double>(-2 / tm - theta / (tm * tm));
    const double logFrequencyVariance =
        dE * dE * cov(i, i) + 2 * dE * dT * cov(i, i + 1) + dT * dT * cov(i + 1, i + 1);
    TLevelFit fit;
    fit.Level.ActivationEnergy = p[i];
    fit.Level.EscapeFrequency = static_cast<double>(std::exp(logFrequency));
    fit.Error.ActivationEnergy = std::sqrt(std::max(0.0, cov(i, i)));
    fit.Error.EscapeFrequency =
        fit.Level.EscapeFrequency * std::sqrt(std::max(0.0, logFrequencyVariance));
    for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
      const double density = std::exp(p[i + 2 + c]);
      fit.Densities.push_back(density);
      fit.DensityErrors.push_back(density * std::sqrt(std::max(0.0, cov(i + 2 + c, i + 2 + c))));
    }
    fit.Level.TrapDensity = fit.Densities[0];
    fit.Error.TrapDensity = fit.DensityErrors[0];
    const TLevelValues values = LevelValues(p, l, 0, problem);
    fit.Kinetics = model.Kind();
    fit.Shape = model.Shape(values);
    LevelPeak(values, problem.Curves[0], &fit.PeakTemperature, &fit.MaximumCurrent, model);

    for (std::size_t e = 0; e < extras.size(); ++e) {
      const std::size_t k = i + problem.ExtraIndex() + e;
      const double error = std::sqrt(std::max(0.0, cov(k, k)));
      switch (extras[e].Which) {
        case EExtraParameter::Order:
          fit.ShapeError.Order = error;
          break;
        case EExtraParameter::Mixing:
          fit.ShapeError.Mixing = error;
          break;
        case EExtraParameter::Sigma:
          fit.ShapeError.Sigma = error;
          break;
      }
      // The solver approaches a bound ever more slowly: within 0.5 % of the
      // range the value is taken to sit there.
      const double range = extras[e].High - extras[e].Low;
      if (std::min(p[k] - extras[e].Low, extras[e].High - p[k]) < 0.005 * range) {
        Warn(result, {.Kind = EFitWarning::ShapeAtBound,
                      .Index = static_cast<int>(rank + 1),
                      .Extra = extras[e].Which,
                      .High = z[k] > 0,
                      .Value = z[k] > 0 ? extras[e].High : extras[e].Low});
      }
    }
    for (std::size_t k = 0; k < problem.ExtraIndex(); ++k) {
      if (std::fabs(z[i + k]) > BoundHit) {
        fit.Undetermined = true;
        Warn(result,
             {.Kind = EFitWarning::ParameterAtBound,
              .Index = static_cast<int>(rank + 1),
              .Parameter = k == 0                         ? EFitParameter::Energy
                           : k == 1                       ? EFitParameter::PeakTemperature
                           : settings.Units == EUnits::SI ? EFitParameter::Density
                                                          : EFitParameter::Scale,
              .High = z[i + k] > 0,
              .Value = z[i + k] > 0 ? problem.Bounds[i + k].High : problem.Bounds[i + k].Low});
      }
    }
    const bool undetermined = !(fit.Error.TrapDensity < fit.Level.TrapDensity) ||
                              !(fit.Error.ActivationEnergy < 0.5 * fit.Level.ActivationEnergy);
    if (undetermined) fit.Undetermined = true;
    if (fit.Undetermined) {
      Warn(result, {.Kind = EFitWarning::Undetermined,
                    .Index = static_cast<int>(rank + 1),
                    .Value = fit.Level.ActivationEnergy,
                    .Frequency = fit.Level.EscapeFrequency});
    } else if (fit.Kinetics == EKinetics::First && fit.Level.EscapeFrequency > HighestFrequency) {
      Warn(result, {.Kind = EFitWarning::NarrowLevel,
                    .Index = static_cast<int>(rank + 1),
                    .Value = fit.Level.ActivationEnergy,
                    .Frequency = fit.Level.EscapeFrequency});
    }
    result.Levels.push_back(fit);
  }
  // Pairs of levels whose positions, heights or energies move together: the
  // data hold their sum, not how it parts between them.
  for (std::size_t a = 0; a < order.size(); ++a) {
    for (std::size_t b = a + 1; b < order.size(); ++b) {
      const double strongest = LevelCorrelation(problem, cz.get(), order[a], order[b]);
      if (std::fabs(strongest) > TradingCorrelation) {
        Warn(result, {.Kind = EFitWarning::LevelsTrade,
                      .Index = static_cast<int>(a + 1),
                      .Other = static_cast<int>(b + 1),
                      .Value = strongest});
      }
    }
  }
  // The correlation in the order of the levels as reported.
  std::vector<std::size_t> permutation;
  for (const std::size_t l : order) {
    for (std::size_t k = 0; k < problem.LevelSize(l); ++k)
      permutation.push_back(problem.LevelOffset(l) + k);
  }
  for (std::size_t k = problem.BackgroundOffset(); k < np; ++k) permutation.push_back(k);
  std::vector<std::vector<double>> correlation(np, std::vector<double>(np));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b)
      correlation[a][b] = result.Correlation[permutation[a]][permutation[b]];
  }
  result.Correlation = std::move(correlation);

  // Background parameters in physical units, per curve.
  const std::size_t nb = BackgroundParameterCount(problem.Background);
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    const TCurveData& curve = problem.Curves[c];
    const std::size_t b = problem.BackgroundOffset() + c * nb;
    const std::string suffix = problem.Curves.size() > 1 ? " " + std::to_string(c + 1) : "";
    const auto error = [&](std::size_t k) { return std::sqrt(std::max(0.0, cov(k, k))); };
    if (problem.Background == EBackground::Constant || problem.Background == EBackground::Linear) {
      result.BackgroundParameters.push_back(p[b] * curve.Top);
      result.BackgroundErrors.push_back(error(b) * curve.Top);
      result.ParameterNames.push_back("background offset" + suffix);
    }
    if (problem.Background == EBackground::Linear) {
      result.BackgroundParameters.push_back(p[b + 1] * curve.Top / curve.Span);
      result.BackgroundErrors.push_back(error(b + 1) * curve.Top / curve.Span);
      result.ParameterNames.push_back("background slope" + suffix);
    }
    if (problem.Background == EBackground::Exponential) {
      const double a = curve.Top * std::exp(p[b]);
      result.BackgroundParameters.push_back(a);
      result.BackgroundErrors.push_back(a * error(b));
      result.BackgroundParameters.push_back(p[b + 1] / curve.Span);
      result.BackgroundErrors.push_back(error(b + 1) / curve.Span);
      result.ParameterNames.push_back("background amplitude" + suffix);
      result.ParameterNames.push_back("background rate" + suffix);
    }
  }

  // The model on every data point of every curve.
  long double deviation = 0, fittedSum = 0;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const TCurveData& curve = problem.Curves[c];
    const std::vector<TCurvePoint>& data = curves[c].Points;
    TCurveFit out;
    out.Measurement = {curves[c].HeatingRate, settings.ElectrodeArea,
                       static_cast<double>(curve.Start)};
    std::vector<double> t(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) t[i] = data[i].Temperature;
    std::vector<long double> model(data.size(), 0);
    std::vector<TLevelPoint> points(data.size());
    for (const std::size_t l : order) {
      problem.Model(l).Evaluate(LevelValues(p, l, c, problem), curve.Heating, t, points, false);
      std::vector<double> level(data.size());
      for (std::size_t i = 0; i < data.size(); ++i) {
        level[i] = static_cast<double>(points[i].Current);
        model[i] += points[i].Current;
      }
      out.LevelCurrents.push_back(std::move(level));
    }
    const std::size_t b = problem.BackgroundOffset() + c * nb;
    out.Background.assign(data.size(), 0);
    long double curveDeviation = 0, curveSum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const double u = (t[i] - curve.First) / curve.Span;
      double& bg = out.Background[i];
      if (problem.Background == EBackground::Constant) bg = p[b] * curve.Top;
      if (problem.Background == EBackground::Linear) bg = (p[b] + p[b + 1] * u) * curve.Top;
      if (problem.Background == EBackground::Exponential)
        bg = curve.Top * std::exp(p[b] + p[b + 1] * u);
      model[i] += bg;
      out.Fitted.push_back(static_cast<double>(model[i]));
      curveDeviation += std::fabs(data[i].Current - model[i]);
      curveSum += model[i];
    }
    out.FigureOfMerit = static_cast<double>(100 * curveDeviation / curveSum);
    deviation += curveDeviation;
    fittedSum += curveSum;
    result.Curves.push_back(std::move(out));
  }
  result.FigureOfMerit = static_cast<double>(100 * deviation / fittedSum);
  return result;
}

// One choice for every level, or one per level.
std::vector<TKineticsChoice> KineticsChoices(const TFitSettings& settings) {
  std::vector<EKinetics> kinds = settings.KineticsPerLevel;
  if (kinds.empty()) kinds.push_back(settings.Kinetics);
  std::vector<TKineticsChoice> choices;
  for (const EKinetics kind : kinds) {
    TKineticsChoice choice{kind, {}, {}};
    if (kind == EKinetics::General) choice.Order = settings.Order;
    if (kind == EKinetics::Mixed) choice.Mixing = settings.Mixing;
    choices.push_back(choice);
  }
  return choices;
}

// The parameters a level has besides energy, peak temperature and amounts.
std::size_t MostExtras(const TFitSettings& settings) {
  std::size_t most = 0;
  for (const TKineticsChoice& choice : KineticsChoices(settings)) {
    most = std::max(most, LevelKinetics(choice)->Extras().size());
  }
  return most;
}

void CheckSettings(const std::vector<TFitData>& curves, const TFitSettings& settings) {
  if (curves.empty()) throw EFitError("no curve to fit");
  if (settings.Levels < 0 || settings.Levels > MaxLevels) {
    throw EFitError("the number of levels must be from 1 to " + std::to_string(MaxLevels));
  }
  if (!settings.KineticsPerLevel.empty() &&
      settings.KineticsPerLevel.size() != static_cast<std::size_t>(settings.Levels)) {
    throw EFitError("a kinetics for each level needs as many kinetics as levels (" +
                    std::to_string(settings.KineticsPerLevel.size()) + " for " +
                    (settings.Levels ? std::to_string(settings.Levels) : "a chosen number of") +
                    " levels)");
  }
  const std::vector<TKineticsChoice> choices = KineticsChoices(settings);
  const auto uses = [&](EKinetics kind) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const TKineticsChoice& c) { return c.Kinetics == kind; });
  };
  if (settings.Order && !uses(EKinetics::General)) {
    throw EFitError("a fixed order b needs general-order levels");
  }
  if (settings.Mixing && !uses(EKinetics::Mixed)) {
    throw EFitError("a fixed mixing alpha needs mixed-order levels");
  }
  for (const TKineticsChoice& choice : choices) {
    const std::string fault = KineticsChoiceFault(choice);
    if (!fault.empty()) throw EFitError(fault);
  }
  if (settings.Units == EUnits::SI &&
      (!(settings.ElectrodeArea > 0) || !std::isfinite(settings.ElectrodeArea))) {
    throw EFitError("the electrode area must be above 0 mm2");
  }
  for (const TFitData& curve : curves) {
    if (!(curve.HeatingRate > 0) || !std::isfinite(curve.HeatingRate)) {
      throw EFitError("the heating rate must be above 0 K/min");
    }
    const std::size_t needed = (2 + curves.size() + MostExtras(settings)) *
                                   static_cast<std::size_t>(std::max(settings.Levels, 1)) +
                               1;
    if (curve.Points.size() < needed) {
      const std::string levels = std::to_string(std::max(settings.Levels, 1));
      throw EFitError(EFitFault::TooFewPoints,
                      {levels, std::to_string(needed), std::to_string(curve.Points.size())},
                      "a fit of " + levels + " level" + (settings.Levels > 1 ? "s" : "") +
                          " needs at least " + std::to_string(needed) + " points, the data have " +
                          std::to_string(curve.Points.size()));
    }
    if (settings.Weights == EWeights::Sigma && curve.Sigmas.size() != curve.Points.size()) {
      throw EFitError("weights from sigmas need a sigma for every point");
    }
    if (curve.Heating) {
      try {
        CheckHeating(*curve.Heating);
      } catch (const Exception& fault) {
        throw EFitError(fault.what());
      }
      if (!(HeatingStartTemperature(*curve.Heating) <= curve.Points.front().Temperature &&
            curve.Points.back().Temperature <= HeatingEndTemperature(*curve.Heating))) {
        throw EFitError(EFitFault::BeyondHeating, {}, "the data reach beyond the heating's range");
      }
    } else if (settings.StartTemperature &&
               !(*settings.StartTemperature > 0 &&
                 *settings.StartTemperature <= curve.Points.front().Temperature)) {
      throw EFitError(
          "the start temperature must be above 0 K and not above the first data "
          "temperature");
    }
    const bool positive = std::any_of(curve.Points.begin(), curve.Points.end(),
                                      [](const TCurvePoint& p) { return p.Current > 0; });
    if (!positive) throw EFitError(EFitFault::NoCurrent, {}, "the data have no current above 0 A");
  }
}

}  // namespace

std::string BackgroundName(EBackground background) {
  switch (background) {
    case EBackground::None:
      return "none";
    case EBackground::Constant:
      return "constant";
    case EBackground::Linear:
      return "linear";
    case EBackground::Exponential:
      return "exponential";
    case EBackground::Auto:
      return "auto";
  }
  return {};
}

std::string FitWarningText(const TFitWarning& w) {
  const std::string level = "level " + std::to_string(w.Index);
  const std::string gain = " (BIC lower by " + Text(w.Value) + ")";
  switch (w.Kind) {
    case EFitWarning::Binned:
      return "curve " + std::to_string(w.Index) + ": " + std::to_string(w.Points) +
             " points fitted as " + std::to_string(w.Means) + " means of " +
             std::to_string(w.PerMean);
    case EFitWarning::ShapeAtBound:
      return level + ": the " + ExtraName(w.Extra) + " ended at its bound (" + Text(w.Value) +
             (w.Extra == EExtraParameter::Sigma ? " eV)" : ")") + BoundMeaning(w.Extra, w.High);
    case EFitWarning::ParameterAtBound: {
      static const char* const names[] = {"energy", "peak temperature", "density", "scale"};
      static const char* const units[] = {" eV", " K", "", ""};
      const auto p = static_cast<std::size_t>(w.Parameter);
      return level + ": the " + names[p] + " ended at its bound (" + Text(w.Value) + units[p] + ")";
    }
    case EFitWarning::Undetermined:
      return level + " (E " + Text(w.Value) + " eV, nu " + Text(w.Frequency) +
             " Hz) is not determined by the data; they may hold fewer levels";
    case EFitWarning::ResidualBackground:
      return std::string("the residuals say background: the low-temperature tail lies ") +
             (w.High ? "above" : "below") + " the model; try --background";
    case EFitWarning::ResidualGeneralOrder:
      return "the residuals say wrong kinetics: general order fits clearly better" + gain +
             "; try --kinetics general";
    case EFitWarning::ResidualGaussian:
      return "the residuals say wrong kinetics: a Gaussian distribution of E fits clearly "
             "better" +
             gain + "; try --kinetics gaussian";
    case EFitWarning::ResidualMoreLevels:
      return "the residuals say wrong number of levels: one more level fits clearly better" + gain +
             "; try --levels " + std::to_string(w.Index) + " or --levels auto";
    case EFitWarning::ResidualLinearBackground:
      return "the residuals say background: a linear background fits clearly better" + gain +
             "; try --background linear";
    case EFitWarning::ResidualRuns:
      return "the residuals say wrong kinetics: they keep one sign in long runs across the peaks";
    case EFitWarning::NarrowLevel:
      return level + " (E " + Text(w.Value) + " eV, nu " + Text(w.Frequency) +
             " Hz) is narrower than any known trap: it may fit a bump of the noise, and the "
             "levels beside it may be wrong beyond their errors";
    case EFitWarning::FewerLevels:
      return "BIC prefers " + std::to_string(w.Index) + " level" + (w.Index > 1 ? "s" : "") +
             ": the data may not hold " + std::to_string(w.Index + 1) + "; try --levels auto";
    case EFitWarning::LevelsTrade:
      return "levels " + std::to_string(w.Index) + " and " + std::to_string(w.Other) +
             " trade against each other (correlation " + Text(w.Value) +
             "): the data hold their sum but hardly how it parts between them, and their errors "
             "may not cover it";
    case EFitWarning::ReplicaErrors:
      return "every level's errors are widened to the spread of " + std::to_string(w.Index) +
             " refits of the data with its own residuals: where levels trade or are not "
             "determined, the covariance alone understates them";
    case EFitWarning::RisingFlank:
      return "the data begin on the rising flank of a peak (at " + Text(100 * w.Value) +
             " % of the top): heating started lower; give --start, " + Text(w.Frequency) +
             " K or wherever it started below that";
    case EFitWarning::BaselineBelowZero:
      return "the baseline lies below zero (by " + Text(100 * w.Value) +
             " % of the top): an offset; try --background linear or constant";
    case EFitWarning::BaselineSloping:
      return "the baseline slopes (its tails differ by " + Text(100 * w.Value) +
             " % of the top); try --background linear";
    case EFitWarning::DensityImplausible:
      return level + ": a density of " + Text(w.Value) + " cm-2 is " + Text(w.Frequency) +
             " monolayers, more than a sample holds: likely --current-scale (pA read as A?) or "
             "--area (mm2)";
    case EFitWarning::CurrentImplausible:
      return "a peak current of " + Text(w.Value) +
             " A is beyond what a sample gives: likely --current-scale (pA read as A?)";
    case EFitWarning::FrequencyImplausible:
      return level + ": nu " + Text(w.Frequency) + " Hz with E " + Text(w.Value) +
             " eV lies outside the physical 1e5 to 1e20 Hz: the level likely stands in for a "
             "background or a tail; try --background or fewer levels";
  }
  return {};
}

namespace {

// The problem on every m-th point of each curve.
TProblem EveryMth(const TProblem& problem, std::size_t m) {
  TProblem fewer = problem;
  fewer.Points = 0;
  for (TCurveData& curve : fewer.Curves) {
    TCurveData kept = curve;
    kept.T.clear();
    kept.Y.clear();
    kept.Weight.clear();
    for (std::size_t i = 0; i < curve.T.size(); i += m) {
      kept.T.push_back(curve.T[i]);
      kept.Y.push_back(curve.Y[i]);
      kept.Weight.push_back(curve.Weight[i]);
    }
    fewer.Points += kept.T.size();
    curve = std::move(kept);
  }
  return fewer;
}

// The fit among those the residuals may point to that is clearly best by BIC
// (10 below the fit's own), as the warning that names it with its gain
// (Value): the same levels with general order or a Gaussian distribution of E
// (for one kinetics of every level, other than it), one level more (for a
// count given), a linear background (for none asked); ResidualRuns when none is.
TFitWarning TriedAdvice(const TProblem& base, const TTrial& best,
                        const std::vector<TFitData>& curves, const TFitSettings& settings,
                        const std::vector<TStartPeak>& peaks, bool absolute) {
  const std::size_t levels = best.Problem.Levels;
  const bool oneKinetics = base.Models.size() == 1;
  TFitWarning chosen{.Kind = EFitWarning::ResidualRuns};
  double chosenBic = best.Bic - 10;
  const auto consider = [&](const TTrial& trial, TFitWarning warning) {
    if (!(trial.Bic < chosenBic)) return;
    chosenBic = trial.Bic;
    warning.Value = best.Bic - trial.Bic;
    chosen = warning;
  };
  if (oneKinetics && base.Models[0]->Kind() != EKinetics::General) {
    TProblem general = base;
    general.Models = {LevelKinetics({EKinetics::General, {}, {}})};
    consider(FitLevels(general, levels, best.Problem.Background, peaks, nullptr, absolute,
                       settings.Weights),
             {.Kind = EFitWarning::ResidualGeneralOrder});
  }
  if (oneKinetics && base.Models[0]->Kind() != EKinetics::Gaussian) {
    // Each point of a Gaussian level is a quadrature over E: the two are
    // compared on every m-th point (60 or fewer), and the gain scaled to
    // all points, as BIC's fit term grows with their number.
    const std::size_t m = (base.Points + 59) / 60;
    const TProblem fewer = EveryMth(base, m), fewerGaussian = [&] {
      TProblem gaussian = EveryMth(base, m);
      gaussian.Models = {LevelKinetics({EKinetics::Gaussian, {}, {}})};
      return gaussian;
    }();
    const double own = FitLevels(fewer, levels, best.Problem.Background, peaks, nullptr, absolute,
                                 settings.Weights)
                           .Bic;
    TTrial gaussian = FitLevels(fewerGaussian, levels, best.Problem.Background, peaks, nullptr,
                                absolute, settings.Weights);
    gaussian.Bic = best.Bic - (own - gaussian.Bic) * static_cast<double>(base.Points) /
                                  static_cast<double>(fewer.Points);
    consider(gaussian, {.Kind = EFitWarning::ResidualGaussian});
  }
  if (settings.Levels > 0 && settings.Levels < MaxLevels && oneKinetics) {
    const TTrial more = FitLevels(base, levels + 1, best.Problem.Background, peaks, &best, absolute,
                                  settings.Weights);
    if (Assemble(more, curves, settings).Warnings.empty()) {
      consider(more,
               {.Kind = EFitWarning::ResidualMoreLevels, .Index = static_cast<int>(levels + 1)});
    }
  }
  if (settings.Background == EBackground::None) {
    consider(
        FitLevels(base, levels, EBackground::Linear, peaks, nullptr, absolute, settings.Weights),
        {.Kind = EFitWarning::ResidualLinearBackground});
  }
  return chosen;
}

}  // namespace

long double LevelCurrent(const TFittedLevel& level, const TMeasurement& measurement, double t) {
  TFloatEnvironmentGuard environment;
  const long double logCharge = std::log(static_cast<long double>(level.TrapDensity)) +
                                std::log(TrappedCharge(SIConstants, 1, measurement.ElectrodeArea));
  return std::exp(LogFirstOrderCurrent(SIConstants.ActivationTemperature(level.ActivationEnergy),
                                       std::log(static_cast<long double>(level.EscapeFrequency)),
                                       logCharge, KelvinPerSecond(measurement.HeatingRate),
                                       measurement.StartTemperature, t));
}

TFitResult FitCurve(const std::vector<TCurvePoint>& data, const TFitSettings& settings) {
  return FitCurves({TFitData{data, {}, settings.HeatingRate}}, settings);
}

TFitResult FitCurves(const std::vector<TFitData>& curves, const TFitSettings& settings) {
  CheckSettings(curves, settings);
  const TGslErrorsReturned gslErrors;
  TFloatEnvironmentGuard environment;
  const bool absolute = settings.Weights == EWeights::Sigma;

  TProblem base;
  base.Threads = settings.Threads;
  for (const TKineticsChoice& choice : KineticsChoices(settings)) {
    base.Models.push_back(LevelKinetics(choice));
  }
  base.Cancel = settings.Cancel;
  TFitResult notes;
  std::vector<TCurvePoint> binned;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    base.Curves.push_back(PrepareCurve(curves[c], settings, c, notes, binned));
    base.Points += base.Curves.back().T.size();
  }
  const std::vector<TStartPeak> peaks = FindStartPeaks(base.Curves[0].T, base.Curves[0].Y);

  std::vector<EBackground> backgrounds = {settings.Background};
  if (settings.Background == EBackground::Auto) {
    backgrounds = {EBackground::None, EBackground::Constant, EBackground::Linear,
                   EBackground::Exponential};
  }
  TTrial best;
  std::vector<TModelTried> tried;
  const auto note = [&](const TTrial& trial, bool determined) {
    if (trial.Solution.Z.empty()) return;
    tried.push_back({static_cast<int>(trial.Problem.Levels), trial.Problem.Background, trial.Bic,
                     TrialFom(trial), determined});
  };
  for (const EBackground background : backgrounds) {
    if (settings.Levels > 0) {
      const auto levels = static_cast<std::size_t>(settings.Levels);
      TTrial trial = settings.StartFrom.size() == levels
                         ? FitLevels(base, levels, background, peaks, nullptr, absolute,
                                     settings.Weights, true, settings.StartFrom)
                         : FitCount(base, levels, background, peaks, absolute, settings.Weights);
      note(trial, !trial.Solution.Z.empty() && AllLevelsDetermined(trial, absolute));
      if (trial.Bic < best.Bic) best = std::move(trial);
      continue;
    }
    // The count by BIC among fits whose every level is determined: every
    // count the data can hold, each grown from the one before, until several
    // in a row do not clearly lower the BIC while the residuals of the last
    // look like noise or its levels are not all determined. Undetermined fits are still grown
    // from: one more level may settle them.
    TTrial previous, chosen, fallback;
    int withoutGain = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t levels = 1; levels <= static_cast<std::size_t>(MaxLevels); ++levels) {
      const std::size_t parameters =
          levels * base.LevelSize(0) + curves.size() * BackgroundParameterCount(background);
      if (base.Points < std::max(parameters * PointsPerParameter, parameters + 1)) break;
      TTrial trial = FitLevels(base, levels, background, peaks, levels > 1 ? &previous : nullptr,
                               absolute, settings.Weights, true);
      if (trial.Solution.Z.empty()) break;
      const bool determined = AllLevelsDetermined(trial, absolute);
      note(trial, determined);
      if (fallback.Solution.Z.empty()) fallback = trial;
      if (determined && trial.Bic < chosen.Bic) chosen = trial;
      // Whether determined or not: what weights and kinetics make of the
      // levels must not change how far the search goes.
      const bool gain = trial.Bic < lowest - ClearBicGain;
      lowest = std::min(lowest, trial.Bic);
      withoutGain = gain ? 0 : withoutGain + 1;
      const bool noise = trial.Solution.RunsZ > -2;
      previous = std::move(trial);
      if (withoutGain >= CountsWithoutGain && (noise || !determined)) break;
    }
    if (chosen.Solution.Z.empty()) chosen = std::move(fallback);
    Finish(chosen, absolute);
    for (TModelTried& model : tried) {
      if (model.Background == background &&
          model.Levels == static_cast<int>(chosen.Problem.Levels)) {
        model.Bic = chosen.Bic;
        model.FigureOfMerit = TrialFom(chosen);
      }
    }
    if (chosen.Bic < best.Bic) best = std::move(chosen);
  }
  if (best.Solution.Z.empty())
    throw EFitError(EFitFault::NotConverged, {}, "the fit did not converge from any start");

  TFitResult result = Assemble(best, curves, settings);
  result.FittedOn = std::move(binned);
  result.Models = std::move(tried);
  if (best.FewerBic < best.Bic) {
    Warn(result,
         {.Kind = EFitWarning::FewerLevels, .Index = static_cast<int>(best.Problem.Levels - 1)});
  }
  result.Warnings.insert(result.Warnings.begin(), notes.Warnings.begin(), notes.Warnings.end());
  result.WarningKinds.insert(result.WarningKinds.begin(), notes.WarningKinds.begin(),
                             notes.WarningKinds.end());

  if (settings.Diagnose) {
    const TCurveData& curve = best.Problem.Curves[0];
    TEvaluator evaluator(best.Problem);
    TGslVector z(gsl_vector_alloc(best.Solution.Z.size())),
        f(gsl_vector_alloc(best.Problem.Points));
    std::copy(best.Solution.Z.begin(), best.Solution.Z.end(), z->data);
    evaluator.Evaluate(z.get(), f.get(), nullptr);
    std::vector<double> model(curve.T.size()), background(curve.T.size(), 0);
    for (std::size_t i = 0; i < curve.T.size(); ++i) {
      model[i] = curve.Y[i] + gsl_vector_get(f.get(), i) * curve.Weight[i];
    }
    if (result.Background != EBackground::None &&
        result.Curves[0].Background.size() == curve.T.size()) {
      background = result.Curves[0].Background;
    }
    const TResidualTest test = LookAtResiduals(best.Problem, model, background);
    if (test.Background && settings.Background == EBackground::None) {
      Warn(result, {.Kind = EFitWarning::ResidualBackground, .High = test.Side == "above"});
    }
    const auto isBaseline = [](const TFitWarning& w) {
      return w.Kind == EFitWarning::BaselineBelowZero || w.Kind == EFitWarning::BaselineSloping;
    };
    const std::vector<TFitWarning> plausibility = PlausibilityWarnings(result, curves[0], settings);
    // Advice is tried before it is given: where the residuals show a shape,
    // the fits they may point to are made, and the one clearly best by BIC
    // named with its gain; none clearly better leaves the shape said alone.
    TFitWarning advice{.Kind = EFitWarning::ResidualRuns};
    if (test.Shape) advice = TriedAdvice(base, best, curves, settings, peaks, absolute);
    // Tails that hold a peak the model misses are no baseline: said with a
    // shape only where a baseline is what fits clearly better.
    const bool baselineAdvised = advice.Kind == EFitWarning::ResidualLinearBackground;
    for (const TFitWarning& warning : plausibility) {
      if (!isBaseline(warning) || !test.Shape || baselineAdvised) Warn(result, warning);
    }
    if (test.Shape) Warn(result, advice);
  }
  if (settings.Replicas > 0 && ErrorsNeedReplicas(result)) {
    const int replicas = WidenErrorsByReplicas(curves, settings, result);
    if (replicas >= 2) Warn(result, {.Kind = EFitWarning::ReplicaErrors, .Index = replicas});
  }
  return result;
}

}  // namespace tscsim
