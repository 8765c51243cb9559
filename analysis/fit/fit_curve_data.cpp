#include "analysis/fit/fit_curve_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/fit_warnings.h"
#include "model/first_order.h"

namespace tscsim::fit {

namespace {

constexpr std::size_t BinnedAbove = 20000;  // points per curve fitted as they are
constexpr std::size_t Bins = 4000;

// The standard deviation of a count of expected value y: sqrt(y) in the data's
// own units, so that chi-square per degree of freedom is about 1 for counts;
// never below that of a thousandth of the top, where a tail near zero would
// otherwise weigh without end.
double PoissonSigma(double y, double top) {
  return std::sqrt(std::max(y, 1e-3 * top));
}

// The means of runs of per consecutive points, appended to curve: their
// temperatures and values, and with sigmas the sigma of each mean,
// sqrt(sum sigma^2) / m; perMean, where given, the points of each mean.
void AppendMeans(const std::vector<double>& t, const std::vector<double>& y,
                 const std::vector<double>* sigma, std::size_t per, TCurveData& curve,
                 std::vector<double>* perMean) {
  const std::size_t n = t.size();
  for (std::size_t from = 0; from < n; from += per) {
    const std::size_t to = std::min(n, from + per);
    double ts = 0, ys = 0, s2 = 0;
    for (std::size_t i = from; i < to; ++i) {
      ts += t[i];
      ys += y[i];
      if (sigma) s2 += (*sigma)[i] * (*sigma)[i];
    }
    const double m = static_cast<double>(to - from);
    curve.T.push_back(ts / m);
    curve.Y.push_back(ys / m);
    if (sigma) curve.Weight.push_back(std::sqrt(s2) / m);
    if (perMean) perMean->push_back(m);
  }
}

}  // namespace

TCurveData PrepareCurve(const TFitData& data, const TFitSettings& settings, std::size_t index,
                        TFitResult& notes, std::vector<TCurvePoint>& binned) {
  TCurveData curve;
  const std::size_t n = data.Points.size();
  curve.Measured = n;
  const bool withSigma = settings.Weights == EWeights::Sigma;
  // A long curve is fitted on the means of consecutive points.
  const std::size_t perBin = n > BinnedAbove ? (n + Bins - 1) / Bins : 1;
  std::vector<double> t(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = data.Points[i].Temperature;
    y[i] = data.Points[i].Current;
  }
  AppendMeans(t, y, withSigma ? &data.Sigmas : nullptr, perBin, curve, nullptr);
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

double LogTotalAmount(const TCurveData& curve) {
  long double area = 0;
  for (std::size_t i = 1; i < curve.T.size(); ++i) {
    area += 0.5L * (std::max(curve.Y[i], 0.0) + std::max(curve.Y[i - 1], 0.0)) *
            (curve.T[i] - curve.T[i - 1]);
  }
  area = std::max(area / curve.Beta, 1e-300L);
  return static_cast<double>(std::log(area) - curve.LogChargeUnit);
}

void ReweightFromModel(TProblem& problem, const TSolution& solution, EWeights weights) {
  const std::vector<double> f = ScaledResiduals(problem, solution.Z);
  std::size_t row = 0;
  for (TCurveData& curve : problem.Curves) {
    std::vector<double> model(curve.T.size());
    for (std::size_t i = 0; i < curve.T.size(); ++i, ++row) {
      model[i] = std::fabs(curve.Y[i] + f[row] * curve.Weight[i]);
    }
    for (std::size_t i = 0; i < curve.T.size(); ++i) {
      curve.Weight[i] = weights == EWeights::Relative ? std::max(model[i], 1e-12 * curve.Top)
                                                      : PoissonSigma(model[i], curve.Top);
      // A mean of m points has its noise over sqrt(m).
      if (!curve.PerMean.empty()) curve.Weight[i] /= std::sqrt(curve.PerMean[i]);
    }
  }
}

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

TProblem MeansOfPoints(const TProblem& problem, std::size_t most) {
  TProblem means = problem;
  means.Points = 0;
  means.MeasuredPoints = problem.Points;
  for (TCurveData& curve : means.Curves) {
    const std::size_t n = curve.T.size(), per = (n + most - 1) / most;
    TCurveData kept = curve;  // top, first point and span as measured: the same parameters
    kept.T.clear();
    kept.Y.clear();
    kept.Weight.clear();
    AppendMeans(curve.T, curve.Y, &curve.Weight, per, kept, &kept.PerMean);
    means.Points += kept.T.size();
    curve = std::move(kept);
  }
  return means;
}

}  // namespace tscsim::fit
