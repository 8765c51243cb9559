/*
 * Turns a solved trial into the result handed to the caller. Assemble maps the solver's values to
 * physical parameters, carries their covariance through the slopes of that mapping and ranks the
 * levels by peak temperature. From then on a level is reported by its rank, while its parameters
 * are still looked up under the solver's index. The helpers append to one TFitResult in turn, so
 * the order of the calls fixes the order of the parameter names, which has to match the rows of
 * the correlation and covariance matrices. Last, the model is evaluated on the measured points for
 * the plotted curves and the figures of merit.
 */
#include "analysis/fit/fit_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>

#include "analysis/fit/fit_covariance.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_plausibility.h"
#include "analysis/fit/fit_trial.h"
#include "analysis/fit/fit_warnings.h"
#include "analysis/fit/level_peak.h"
#include "model/first_order.h"

namespace tscsim::fit {

namespace {

// A first-order level's frequency above this (Hz) is beyond known traps
// (glow peaks reach 1e20): a level that narrow, by more than its errors
// span, fits a bump of the noise.
constexpr double HighestFrequency = 1e22;

// Points of a curve's model evaluated at once for the result: curves up to
// this long are evaluated whole, as the fit evaluates them.
constexpr std::size_t ModelChunk = 1 << 16;

// The solver's solution with its covariance: the parameters, and the
// covariance of two of them through the bounded change of variables.
struct TEstimates {
  // Z holds the solver's values, P the physical ones and Slope the derivative of P by Z; one index
  // k means the same parameter in all three and in Cz.
  std::vector<double> Z, P, Slope;
  TGslMatrix Cz;
  // First-order propagation: with a slope of 0.5 and a solver variance of 0.04 the variance is 0.5
  // * 0.5 * 0.04 = 0.01, and Error gives 0.1.
  double Cov(std::size_t a, std::size_t b) const {
    return Slope[a] * Slope[b] * gsl_matrix_get(Cz.get(), a, b);
  }
  // Rounding can leave a tiny variance below zero; the floor at 0 keeps the root from becoming
  // NaN.
  double Error(std::size_t k) const { return std::sqrt(std::max(0.0, Cov(k, k))); }
};

// The correlation of the solver's values, in the solver's order.
std::vector<std::vector<double>> Correlation(const gsl_matrix* cz, std::size_t np) {
  std::vector<std::vector<double>> correlation(np, std::vector<double>(np));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) {
      // Covariance over the product of the two standard deviations: 3 with variances 4 and 9 gives
      // 3 / 6 = 0.5. A parameter without variance gets 0 in its whole row, the diagonal included,
      // instead of 0 / 0.
      const double d = std::sqrt(gsl_matrix_get(cz, a, a) * gsl_matrix_get(cz, b, b));
      correlation[a][b] = d > 0 ? gsl_matrix_get(cz, a, b) / d : 0;
    }
  }
  return correlation;
}

// The levels' indices by rising peak temperature.
std::vector<std::size_t> ByPeakTemperature(const TProblem& problem, const std::vector<double>& p) {
  // order[rank] is the solver's index of the level with that rank; the peak temperature is the
  // second parameter of a level. Peaks at 300, 250 and 280 K give {1, 2, 0}.
  std::vector<std::size_t> order(problem.Levels);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return p[problem.LevelOffset(a) + 1] < p[problem.LevelOffset(b) + 1];
  });
  return order;
}

// There is no default case: a further EExtraParameter would come out as LnRetrapping unless it
// gets its own case, here and in the switch of AssembleLevel.
EFitParameterKind ExtraKind(EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return EFitParameterKind::Order;
    case EExtraParameter::Mixing:
      return EFitParameterKind::Mixing;
    case EExtraParameter::Sigma:
      return EFitParameterKind::Sigma;
    case EExtraParameter::Retrapping:  // fitted as ln R
      break;
  }
  return EFitParameterKind::LnRetrapping;
}

// A curve's own parameter names its curve only where a series has several.
std::optional<int> CurveOf(const TProblem& problem, std::size_t c) {
  // Curves are counted from 1 in the result, so index 0 is reported as curve 1.
  if (problem.Curves.size() < 2) return std::nullopt;
  return static_cast<int>(c + 1);
}

// The names follow the solver's layout of a level: energy, peak temperature, one amount per curve,
// then the extras. InReportedOrder moves each level's block without reordering it, so name k
// belongs to row k of the matrices. A level with one extra over two curves has 2 + 2 + 1 = 5
// names.
void NameLevelParameters(TFitResult& result, const TProblem& problem, std::size_t l,
                         std::size_t rank, EUnits units) {
  const int level = static_cast<int>(rank + 1);
  result.Parameters.push_back({level, EFitParameterKind::Energy, std::nullopt});
  result.Parameters.push_back({level, EFitParameterKind::PeakTemperature, std::nullopt});
  const EFitParameterKind amount =
      units == EUnits::SI ? EFitParameterKind::LnDensity : EFitParameterKind::LnScale;
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    result.Parameters.push_back({level, amount, CurveOf(problem, c)});
  }
  for (const TExtraParameter& extra : problem.Model(l).Extras()) {
    result.Parameters.push_back({level, ExtraKind(extra.Which), std::nullopt});
  }
}

// Level l, reported as level rank + 1: its values and errors, and the
// warnings of a parameter at a bound or a level the data do not determine.
TLevelFit AssembleLevel(TFitResult& result, const TProblem& problem, const TEstimates& estimates,
                        std::size_t l, std::size_t rank, EUnits units) {
  const std::vector<double>& p = estimates.P;
  const std::vector<double>& z = estimates.Z;
  const std::size_t i = problem.LevelOffset(l);
  const TLevelKinetics& model = problem.Model(l);
  const std::vector<TExtraParameter>& extras = model.Extras();
  const auto cov = [&](std::size_t a, std::size_t b) { return estimates.Cov(a, b); };
  // The frequency is not fitted: it follows from the energy and the peak temperature by the peak
  // condition, at the heating rate of the first curve.
  const long double theta = SIConstants.ActivationTemperature(p[i]);
  const long double logFrequency = LogFirstOrderFrequency(theta, p[i + 1], problem.Curves[0].Beta);
  const TFrequencySlopes nu = PeakConditionSlopes(theta, p[i + 1]);
  // The slope by the activation temperature E / k becomes one by E through the chain rule, a
  // factor 1 / k of about 11605 K per eV.
  const double dE = static_cast<double>(nu.Theta / BoltzmannEv);
  const double dT = static_cast<double>(nu.PeakTemperature);
  // Energy and peak temperature are correlated, so the cross term counts. With slopes 2 and -1,
  // variances 0.01 and 0.04 and covariance 0.015 it is 0.04 - 0.06 + 0.04 = 0.02, where leaving it
  // out would give 0.08.
  const double logFrequencyVariance =
      dE * dE * cov(i, i) + 2 * dE * dT * cov(i, i + 1) + dT * dT * cov(i + 1, i + 1);
  TLevelFit fit;
  fit.Level.ActivationEnergy = p[i];
  fit.Level.EscapeFrequency = static_cast<double>(std::exp(logFrequency));
  fit.Error.ActivationEnergy = estimates.Error(i);
  // The variance is that of ln(frequency), whose error is the relative error of the frequency: 0.1
  // there means a tenth of the value.
  fit.Error.EscapeFrequency =
      fit.Level.EscapeFrequency * std::sqrt(std::max(0.0, logFrequencyVariance));
  // Amounts are fitted as logarithms, one per curve from the third parameter on, so they stay
  // positive and their errors are relative: 1e20 with an error of 0.05 in the logarithm gets 5e18.
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    const double density = std::exp(p[i + 2 + c]);
    fit.Densities.push_back(density);
    fit.DensityErrors.push_back(density * estimates.Error(i + 2 + c));
  }
  // The level's single density is that of the first curve, which also supplies the peak
  // temperature and maximum current below; the other curves appear only in Densities.
  fit.Level.TrapDensity = fit.Densities[0];
  fit.Error.TrapDensity = fit.DensityErrors[0];
  const TLevelValues values = LevelValues(p, l, 0, problem);
  fit.Kinetics = model.Kind();
  fit.Shape = model.Shape(values);
  LevelPeak(values, problem.Curves[0], &fit.PeakTemperature, &fit.MaximumCurrent, model);

  for (std::size_t e = 0; e < extras.size(); ++e) {
    // Extras stand behind the energy, the peak temperature and the amounts, in the order in which
    // the model lists them.
    const std::size_t k = i + problem.ExtraIndex() + e;
    const double error = estimates.Error(k);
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
      case EExtraParameter::Retrapping:  // fitted as ln R
        fit.ShapeError.Retrapping = fit.Shape.Retrapping * error;
        break;
    }
    // The solver approaches a bound ever more slowly: within 0.5 % of the
    // range the value is taken to sit there.
    const TBounds& bounds = problem.Bounds[k];
    // With bounds 1 and 2 a fitted 1.996 lies 0.004 from the top, less than 0.005, and is
    // reported. The sign of z tells which end was reached. Fixed parameters are passed over.
    const double range = bounds.High - bounds.Low;
    if (!bounds.Fixed && std::min(p[k] - bounds.Low, bounds.High - p[k]) < 0.005 * range) {
      Warn(result, {.Kind = EFitWarning::ShapeAtBound,
                    .Index = static_cast<int>(rank + 1),
                    .Extra = extras[e].Which,
                    .High = z[k] > 0,
                    .Value = z[k] > 0 ? bounds.High : bounds.Low});
    }
  }
  // The parameters before the extras are judged on the solver's own value, and a hit marks the
  // whole level as undetermined, which a shape at its bound does not. From k = 2 on the parameter
  // is an amount.
  for (std::size_t k = 0; k < problem.ExtraIndex(); ++k) {
    if (std::fabs(z[i + k]) > BoundHit) {
      fit.Undetermined = true;
      Warn(result,
           {.Kind = EFitWarning::ParameterAtBound,
            .Index = static_cast<int>(rank + 1),
            .Parameter = k == 0                ? EFitParameter::Energy
                         : k == 1              ? EFitParameter::PeakTemperature
                         : units == EUnits::SI ? EFitParameter::Density
                                               : EFitParameter::Scale,
            .High = z[i + k] > 0,
            .Value = z[i + k] > 0 ? problem.Bounds[i + k].High : problem.Bounds[i + k].Low});
    }
  }
  // Both tests are negated so that a NaN also counts as undetermined. An energy of 0.6 eV with an
  // error of 0.35 eV fails the second, as the limit is 0.3 eV.
  const bool undetermined = !(fit.Error.TrapDensity < fit.Level.TrapDensity) ||
                            !(fit.Error.ActivationEnergy < 0.5 * fit.Level.ActivationEnergy);
  if (undetermined) fit.Undetermined = true;
  // An undetermined level is not also called narrow: the frequency is judged only for first-order
  // levels that the data do determine.
  if (fit.Undetermined) {
    Warn(result, {.Kind = EFitWarning::Undetermined,
                  .Index = static_cast<int>(rank + 1),
                  .Value = fit.Level.ActivationEnergy,
                  .Frequency = fit.Level.EscapeFrequency});
  } else if (fit.Kinetics == TKinetics::First && FrequencyBeyond(fit, 0, HighestFrequency)) {
    Warn(result, {.Kind = EFitWarning::NarrowLevel,
                  .Index = static_cast<int>(rank + 1),
                  .Value = fit.Level.ActivationEnergy,
                  .Frequency = fit.Level.EscapeFrequency});
  }
  return fit;
}

// Pairs of levels whose positions, heights or energies move together: the
// data hold their sum, not how it parts between them.
void WarnTradingLevels(TFitResult& result, const TProblem& problem, const gsl_matrix* cz,
                       const std::vector<std::size_t>& order) {
  // Each pair is looked at once. a and b are ranks, reported from 1, while order[] gives the
  // solver's indices that the covariance is read with.
  for (std::size_t a = 0; a < order.size(); ++a) {
    for (std::size_t b = a + 1; b < order.size(); ++b) {
      const double strongest = LevelCorrelation(problem, cz, order[a], order[b]);
      // The sign stays in the warning, but a strong negative correlation counts as much as a
      // positive one.
      if (std::fabs(strongest) > TradingCorrelation) {
        Warn(result, {.Kind = EFitWarning::LevelsTrade,
                      .Index = static_cast<int>(a + 1),
                      .Other = static_cast<int>(b + 1),
                      .Value = strongest});
      }
    }
  }
}

// The correlation in the order of the levels as reported.
std::vector<std::vector<double>> InReportedOrder(const std::vector<std::vector<double>>& solver,
                                                 const TProblem& problem,
                                                 const std::vector<std::size_t>& order) {
  const std::size_t np = solver.size();
  // permutation[new] is the old index. Two levels of three parameters with order {1, 0} give 3, 4,
  // 5, 0, 1, 2; sizes are asked per level, as kinetics with different extras can be mixed.
  std::vector<std::size_t> permutation;
  for (const std::size_t l : order) {
    for (std::size_t k = 0; k < problem.LevelSize(l); ++k)
      permutation.push_back(problem.LevelOffset(l) + k);
  }
  // Background parameters belong to no level and keep their place at the end.
  for (std::size_t k = problem.BackgroundOffset(); k < np; ++k) permutation.push_back(k);
  std::vector<std::vector<double>> correlation(np, std::vector<double>(np));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) correlation[a][b] = solver[permutation[a]][permutation[b]];
  }
  return correlation;
}

// Background parameters in physical units, per curve, with their ids.
void AddBackground(TFitResult& result, const TProblem& problem, const TEstimates& estimates) {
  // The fit holds the background relative to the curve's Top and over u = (T - First) / Span; here
  // both scalings are undone, for values and errors alike.
  const std::vector<double>& p = estimates.P;
  const std::size_t nb = BackgroundParameterCount(problem.Background);
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    const TCurveData& curve = problem.Curves[c];
    const std::size_t b = problem.BackgroundOffset() + c * nb;
    const std::optional<int> of = CurveOf(problem, c);
    if (problem.Background == EBackground::Constant || problem.Background == EBackground::Linear) {
      result.BackgroundParameters.push_back(p[b] * curve.Top);
      result.BackgroundErrors.push_back(estimates.Error(b) * curve.Top);
      result.Parameters.push_back({std::nullopt, EFitParameterKind::BackgroundOffset, of});
    }
    if (problem.Background == EBackground::Linear) {
      // A slope per unit of u becomes one per kelvin: 0.5 with a Top of 2e-12 and a Span of 100 K
      // gives 1e-14.
      result.BackgroundParameters.push_back(p[b + 1] * curve.Top / curve.Span);
      result.BackgroundErrors.push_back(estimates.Error(b + 1) * curve.Top / curve.Span);
      result.Parameters.push_back({std::nullopt, EFitParameterKind::BackgroundSlope, of});
    }
    if (problem.Background == EBackground::Exponential) {
      // The amplitude is fitted as a logarithm, so its error is relative and is multiplied by the
      // amplitude, while the rate only needs dividing by Span: 3 over 150 K is 0.02 per kelvin.
      const double a = curve.Top * std::exp(p[b]);
      result.BackgroundParameters.push_back(a);
      result.BackgroundErrors.push_back(a * estimates.Error(b));
      result.BackgroundParameters.push_back(p[b + 1] / curve.Span);
      result.BackgroundErrors.push_back(estimates.Error(b + 1) / curve.Span);
      result.Parameters.push_back({std::nullopt, EFitParameterKind::BackgroundAmplitude, of});
      result.Parameters.push_back({std::nullopt, EFitParameterKind::BackgroundRate, of});
    }
  }
}

// The model on every data point of every curve (not the binned points), each
// level's current and the background, and the figures of merit.
void AddModelCurves(TFitResult& result, const TProblem& problem, const std::vector<double>& p,
                    const std::vector<std::size_t>& order, const std::vector<TFitData>& curves,
                    const TFitSettings& settings) {
  const std::size_t nb = BackgroundParameterCount(problem.Background);
  // Kept over all curves beside the sums of each curve, for the figure of merit of the whole
  // series.
  long double deviation = 0, fittedSum = 0;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const TCurveData& curve = problem.Curves[c];
    const std::vector<TCurvePoint>& data = curves[c].Points;
    TCurveFit out;
    out.Measurement = {curves[c].HeatingRate, settings.ElectrodeArea,
                       static_cast<double>(curve.Start)};
    // In chunks of points, so that a long curve needs no more than its
    // results beside its data (each point is evaluated on its own).
    const std::size_t n = data.size();
    // The first index is the rank, so LevelCurrents[k] belongs to result.Levels[k].
    out.LevelCurrents.assign(order.size(), std::vector<double>(n));
    out.Background.assign(n, 0);
    out.Fitted.assign(n, 0);
    std::vector<double> t;
    std::vector<long double> model;
    std::vector<TLevelPoint> points;
    const std::size_t b = problem.BackgroundOffset() + c * nb;
    long double curveDeviation = 0, curveSum = 0;
    // 150000 points go in chunks of 65536, 65536 and 18928; results are written at from + i, while
    // the work arrays start at 0 in each chunk.
    for (std::size_t from = 0; from < n; from += ModelChunk) {
      const std::size_t m = std::min(ModelChunk, n - from);
      t.resize(m);
      points.resize(m);
      // The model is summed up over the levels, so it must start from zero in each chunk; t and
      // points are simply overwritten.
      model.assign(m, 0);
      for (std::size_t i = 0; i < m; ++i) t[i] = data[from + i].Temperature;
      for (std::size_t k = 0; k < order.size(); ++k) {
        problem.Model(order[k]).Evaluate(LevelValues(p, order[k], c, problem), curve.Heating, t,
                                         points, false);
        for (std::size_t i = 0; i < m; ++i) {
          out.LevelCurrents[k][from + i] = static_cast<double>(points[i].Current);
          model[i] += points[i].Current;
        }
      }
      for (std::size_t i = 0; i < m; ++i) {
        // The same First and Span as in the fit, or the background parameters would describe
        // another line.
        const double u = (t[i] - curve.First) / curve.Span;
        const double background =
            BackgroundAt(problem.Background, p.data() + b, curve.Top, u).Value;
        out.Background[from + i] = background;
        // Levels and background are summed in long double and rounded to double only when stored;
        // the deviation uses the unrounded sum.
        model[i] += background;
        out.Fitted[from + i] = static_cast<double>(model[i]);
        curveDeviation += std::fabs(data[from + i].Current - model[i]);
        curveSum += model[i];
      }
    }
    // The summed absolute deviation as a percentage of the summed model, not of the measured
    // currents.
    out.FigureOfMerit = static_cast<double>(100 * curveDeviation / curveSum);
    deviation += curveDeviation;
    fittedSum += curveSum;
    result.Curves.push_back(std::move(out));
  }
  // Pooled, not the mean over the curves: deviations of 1 and 1 on sums of 100 and 10 are 1 % and
  // 10 % by curve, but 200 / 110, about 1.8 %, together.
  result.FigureOfMerit = static_cast<double>(100 * deviation / fittedSum);
}

}  // namespace

TFitResult Assemble(const TTrial& trial, const std::vector<TFitData>& curves,
                    const TFitSettings& settings) {
  const TProblem& problem = trial.Problem;
  const bool absolute = settings.Weights == EWeights::Sigma;
  TFitResult result;
  result.Units = settings.Units;
  result.Background = problem.Background;
  const std::size_t n = problem.Points, np = problem.Parameters();
  // Values and slopes are both taken at the solution and must be filled in before Cov or Error is
  // called.
  TEstimates estimates;
  estimates.Z = trial.Solution.Z;
  estimates.P = ParameterValues(problem, estimates.Z);
  estimates.Slope.resize(np);
  for (std::size_t k = 0; k < np; ++k) {
    estimates.Slope[k] = BoundedSlope(estimates.Z[k], problem.Bounds[k]);
  }
  estimates.Cz = Covariance(trial, absolute, &result.ConditionNumber);
  result.ChiSquare = trial.Solution.Cost;
  // Counts the points as fitted, over all curves, and only the free parameters: 200 points with 8
  // parameters, one of them fixed, leave 193.
  result.Dof = static_cast<int>(n - problem.FreeParameters());
  result.ReducedChiSquare = result.ChiSquare / result.Dof;
  result.Aic = InformationCriterion(trial.Solution.Cost, n, problem.FreeParameters(), 2, absolute);
  // Taken from the trial rather than computed again, so the result shows the very number by which
  // the fits were compared.
  result.Bic = trial.Bic;

  const std::vector<std::size_t> order = ByPeakTemperature(problem, estimates.P);
  // Names and levels are appended in the same pass, so both follow the rank.
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    NameLevelParameters(result, problem, order[rank], rank, settings.Units);
    result.Levels.push_back(
        AssembleLevel(result, problem, estimates, order[rank], rank, settings.Units));
  }
  WarnTradingLevels(result, problem, estimates.Cz.get(), order);
  result.Correlation = InReportedOrder(Correlation(estimates.Cz.get(), np), problem, order);
  // Unlike the correlation, which is read off the solver's values, the covariance depends on scale
  // and is built for the physical parameters through Cov.
  std::vector<std::vector<double>> covariance(np, std::vector<double>(np));
  for (std::size_t a = 0; a < np; ++a) {
    for (std::size_t b = 0; b < np; ++b) covariance[a][b] = estimates.Cov(a, b);
  }
  result.Covariance = InReportedOrder(covariance, problem, order);
  // Called after the loop over the levels, so that the background names come last, as their rows
  // do in both matrices.
  AddBackground(result, problem, estimates);
  AddModelCurves(result, problem, estimates.P, order, curves, settings);
  return result;
}

}  // namespace tscsim::fit
