#include "analysis/bucci_fieschi.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "analysis/analysed_curve.h"
#include "analysis/log_error.h"
#include "analysis/released_charge.h"

namespace tscsim {

namespace {

constexpr int MaxTailIterations = 100;
// An extrapolated part of the charge above this is worth a word.
constexpr double NotableTail = 0.01;
// A cubic in 1/T that lowers chi-square by more than this (about five sigma
// for its two terms) and moves ln tau by more than BendGap shows a bend.
constexpr double BendChiSquare = 28;
constexpr double BendGap = 0.02;
// Slopes of the two halves of the range further apart than this many of their
// errors (and than BendGap of the slope) show a bend as well.
constexpr double HalvesApart = 3;

// The standard errors of slope and intercept of the weighted line of ln tau
// against 1/T for currents with independent noise sigma_j. ln tau_i = ln q_i -
// ln I_i, and q_i sums the currents after T_i and the tail, so the points'
// errors are correlated. The least-squares weights c (slope) and d
// (intercept) are carried through to the currents:
//   d ln tau_i / d I_j = w_ij / (beta q_i) - [i = j] / I_i + (tail / q_i) u_j,
// with w_ij the trapezoid weight of point j in the integral from T_i and u_j
// = d ln tail / d I_j, found from tail = I_last exp(a + b / T_last), which
// itself depends on the fitted a and b.
std::pair<long double, long double> CorrelatedErrors(
    const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
    const std::vector<double>& current, const std::vector<std::size_t>& used,
    const std::vector<double>& logErrors, const std::vector<long double>& charge, long double tail,
    const std::vector<long double>& beta) {
  const std::size_t n = points.size();
  const auto x = [&](std::size_t j) { return 1 / static_cast<long double>(points[j].Temperature); };
  const auto temperature = [&](std::size_t j) {
    return static_cast<long double>(points[j].Temperature);
  };
  long double weights = 0, mean = 0, spread = 0;
  std::vector<long double> w(n, 0);
  for (std::size_t u = 0; u < used.size(); ++u) {
    w[used[u]] = 1 / (static_cast<long double>(logErrors[u]) * logErrors[u]);
    weights += w[used[u]];
    mean += w[used[u]] * x(used[u]);
  }
  mean /= weights;
  for (const std::size_t i : used) spread += w[i] * (x(i) - mean) * (x(i) - mean);
  std::vector<long double> c(n, 0), d(n, 0);
  long double tailSlope = 0, tailIntercept = 0;  // c . (tail / q), d . (tail / q)
  for (const std::size_t i : used) {
    c[i] = w[i] * (x(i) - mean) / spread;
    d[i] = w[i] / weights - mean * c[i];
    tailSlope += c[i] * tail / charge[i];
    tailIntercept += d[i] * tail / charge[i];
  }
  // (cA)_j and (dA)_j, the sensitivities without the tail's.
  std::vector<long double> slopeA(n), interceptA(n);
  long double slopeSum = 0, interceptSum = 0;  // sums of weight / q over the points before j
  for (std::size_t j = 0; j < n; ++j) {
    const long double through =  // weight of j in an integral starting before it
        j + 1 < n ? (temperature(j + 1) - temperature(j > 0 ? j - 1 : 0)) / 2
                  : (temperature(j) - temperature(j - 1)) / 2;
    const long double from = j + 1 < n ? (temperature(j + 1) - temperature(j)) / 2 : 0;
    slopeA[j] = through / beta[j] * slopeSum;
    interceptA[j] = through / beta[j] * interceptSum;
    if (c[j] != 0 || d[j] != 0) {
      const long double own =
          from / (beta[j] * charge[j]) - 1 / static_cast<long double>(current[j]);
      slopeA[j] += c[j] * own;
      interceptA[j] += d[j] * own;
      slopeSum += c[j] / charge[j];
      interceptSum += d[j] / charge[j];
    }
  }
  const long double feedback = 1 - tailIntercept - x(n - 1) * tailSlope;
  long double slopeVariance = 0, interceptVariance = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const long double last = j + 1 == n ? 1 / static_cast<long double>(current[j]) : 0;
    const long double u = tail > 0 ? (last + interceptA[j] + x(n - 1) * slopeA[j]) / feedback : 0;
    const long double vs = (slopeA[j] + tailSlope * u) * sigma[j];
    const long double vi = (interceptA[j] + tailIntercept * u) * sigma[j];
    slopeVariance += vs * vs;
    interceptVariance += vi * vi;
  }
  return {std::sqrt(slopeVariance), std::sqrt(interceptVariance)};
}

// The method on a prepared curve.
TBucciFieschi BucciOnCurve(const TAnalysedCurve& curve, const TBucciSettings& settings,
                           const TPhysicalConstants& constants) {
  const std::vector<TCurvePoint>& points = curve.Points;
  if (points.size() < 3) throw EAnalysisError("the curve needs at least three points");
  const std::size_t n = points.size();
  // The charge still to come from each point: at a linear rate the integral
  // of I dT over beta, else of I / beta(T) dT.
  const std::vector<long double> beta =
      HeatingRatesAt(points, settings.Heating, settings.HeatingRate);
  TChargeAhead ahead;
  if (settings.Heating) {
    ahead = ChargeAhead(points, curve.Sigma, beta);
  } else {
    const long double rate = settings.HeatingRate;
    ahead.Charge = RemainingCurrentIntegrals(points);
    ahead.Variance = RemainingIntegralVariances(points, curve.Sigma);
    for (std::size_t i = 0; i < n; ++i) {
      ahead.Charge[i] /= rate;
      ahead.Variance[i] /= rate * rate;
      ahead.Time.push_back((points.back().Temperature - points[i].Temperature) / rate);
    }
  }
  // The smoothed current chooses the points and weighs them, so that neither
  // follows the noise of the point itself.
  std::vector<double> current(n);
  for (std::size_t i = 0; i < n; ++i) {
    current[i] = curve.Smooth.Current[i] > 0 ? curve.Smooth.Current[i] : points[i].Current;
  }
  const double limit = settings.Fraction * curve.Smooth.Current[curve.Top()];
  const bool explicitRange = settings.Low || settings.High;
  const TCurvePoint& last = points.back();

  TBucciFieschi result;
  std::vector<std::size_t> used;
  std::vector<TPlotPoint> line;
  std::vector<double> lineErrors;
  // Fits the line with the given charge beyond the last point and returns the
  // charge the fitted relaxation leaves there, I(T_last) tau(T_last).
  const auto fitWithTail = [&](long double tail) {
    used.clear();
    line.clear();
    lineErrors.clear();
    result.RelaxationTimes.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const TCurvePoint& p = points[i];
      const long double charge = ahead.Charge[i] + tail;
      if (!(p.Current > 0) || !(charge > 0) || !std::isfinite(p.Current)) continue;
      const long double tau = charge / p.Current;
      // The current's noise and a baseline within its error (u), in the
      // current and in the charge it adds up over the rest of the curve. The
      // charge left at the high end weighs most: the level the high flank
      // shows may be a baseline too small to be sure of.
      const long double u =
          std::max(curve.Baseline.OffsetError, std::fabs(curve.End.Mean) + 2 * curve.End.Error);
      const long double baselineCharge = u * ahead.Time[i];
      const double logError = static_cast<double>(
          std::sqrt(std::pow(curve.Sigma[i] / current[i], 2) + std::pow(u / current[i], 2) +
                    (ahead.Variance[i] + baselineCharge * baselineCharge) / (charge * charge)));
      const bool inRange = explicitRange
                               ? (!settings.Low || p.Temperature >= *settings.Low) &&
                                     (!settings.High || p.Temperature <= *settings.High)
                               : curve.Smooth.Current[i] >= limit && logError <= MaximumLogTauError;
      result.RelaxationTimes.push_back(
          {p.Temperature, static_cast<double>(tau), inRange, logError});
      if (!inRange) continue;
      used.push_back(i);
      line.push_back({1 / p.Temperature, static_cast<double>(std::log(tau))});
      lineErrors.push_back(std::max(logError, 1e-12));
    }
    if (line.size() < 3) {
      throw EAnalysisError(
          "the relaxation time needs at least three points clear of the noise "
          "in its range, found " +
          std::to_string(line.size()));
    }
    result.Line = FitWeightedLine(line, lineErrors);
    result.Low = 1 / line.front().X;
    result.High = 1 / line.back().X;
    if (!(result.Line.Slope > 0)) {
      throw EAnalysisError(
          "the relaxation time does not fall with temperature: "
          "the curve is not a thermally activated relaxation");
    }
    if (!(last.Current > 0)) return 0.0L;  // nothing left to extrapolate
    return last.Current * std::exp(static_cast<long double>(result.Line.Intercept) +
                                   result.Line.Slope / last.Temperature);
  };
  // The tail is the fixed point of fitWithTail, found by the secant method on
  // fitWithTail(q) - q from q = 0.
  long double previous = 0, previousGap = fitWithTail(0);
  long double tail = previousGap;
  for (int iteration = 0; previousGap != 0; ++iteration) {
    const long double gap = fitWithTail(tail) - tail;
    if (std::fabs(gap) <= 1e-10L * tail) break;
    if (iteration == MaxTailIterations || gap == previousGap) {
      throw EAnalysisError(
          "the charge beyond the last point does not settle: "
          "the curve should run further past its peak");
    }
    const long double next = tail - gap * (tail - previous) / (gap - previousGap);
    previous = tail;
    previousGap = gap;
    tail = next > 0 ? next : tail / 2;
  }

  std::vector<long double> charge(n, 0);
  for (std::size_t i = 0; i < n; ++i) charge[i] = ahead.Charge[i] + tail;
  const auto [slopeError, interceptError] =
      CorrelatedErrors(points, curve.Sigma, current, used, lineErrors, charge, tail, beta);
  // Points that scatter more than their noise explains widen the errors.
  const long double scale =
      std::max(1.0, std::isfinite(result.Line.Scatter) ? result.Line.Scatter : 1.0);
  const long double k = constants.BoltzmannEv();
  result.Energy = static_cast<double>(result.Line.Slope * k);
  result.EnergyError = static_cast<double>(slopeError * scale * k);
  result.LogTau0 = result.Line.Intercept;
  result.LogTau0Error = static_cast<double>(interceptError * scale);
  result.Tau0 = std::exp(result.LogTau0);
  result.Tau0Error = ErrorOfLogKnown(result.Tau0, result.LogTau0Error);
  result.Frequency = 1 / result.Tau0;
  result.FrequencyError = ErrorOfLogKnown(result.Frequency, result.LogTau0Error);
  result.Points = static_cast<int>(used.size());
  result.Noise = curve.Noise;
  const long double total = ahead.Charge.front() + tail;
  result.TailFraction = total > 0 ? static_cast<double>(tail / total) : 0;
  result.Notes = curve.Notes;
  if (result.TailFraction > NotableTail) {
    result.Notes.push_back(
        {.Kind = EClassicNote::TailExtrapolated, .Fraction = result.TailFraction});
  }
  // A cubic takes up both a bend and an S (a baseline left in bends ln tau
  // up at both ends): it must lower chi-square by far more than its two
  // terms do by chance, and move ln tau by a visible amount.
  const TBend bend = PolynomialBend(line, lineErrors, 3, result.Line);
  const double lineChiSquare = result.Line.Scatter * result.Line.Scatter * (line.size() - 2);
  // The two halves of the range apart: a baseline left in (a dark current or
  // a drift) lifts ln tau at the high end most, where it steepens the line.
  bool bent = lineChiSquare - bend.ChiSquare > BendChiSquare && bend.Gap > BendGap;
  if (!bent && line.size() >= 10) {
    const std::size_t middle = line.size() / 2;
    const TLineFit low = FitWeightedLine({line.begin(), line.begin() + middle},
                                         {lineErrors.begin(), lineErrors.begin() + middle});
    const TLineFit high = FitWeightedLine({line.begin() + middle, line.end()},
                                          {lineErrors.begin() + middle, lineErrors.end()});
    const auto error = [](const TLineFit& f) {
      return f.SlopeError * std::max(1.0, std::isfinite(f.Scatter) ? f.Scatter : 1.0);
    };
    const double apart = std::fabs(high.Slope - low.Slope);
    bent = apart > HalvesApart * std::hypot(error(low), error(high)) &&
           apart > BendGap * result.Line.Slope;
  }
  if (bent) {
    result.Notes.push_back({.Kind = EClassicNote::LnTauBends, .Fraction = bend.Gap});
  }
  return result;
}

}  // namespace

TBucciFieschi BucciFieschi(const std::vector<TCurvePoint>& measured, const TBucciSettings& settings,
                           const TPhysicalConstants& constants) {
  if (!settings.Heating && !(settings.HeatingRate > 0)) {
    throw EAnalysisError("the heating rate must be above zero");
  }
  if (measured.size() < 3) throw EAnalysisError("the curve needs at least three points");
  const TAnalysedCurve curve = PrepareForAnalysis(measured, settings.Baseline);
  TBucciFieschi result = BucciOnCurve(curve, settings, constants);
  // The subtracted baseline is known only to its errors; over the same range,
  // what they move E and ln tau0 by is part of the errors.
  TBucciSettings sameRange = settings;
  sameRange.Low = result.Low;
  sameRange.High = result.High;
  const std::optional<double> energy = BaselineSpread(
      curve, [&](const TAnalysedCurve& c) { return BucciOnCurve(c, sameRange, constants).Energy; });
  const std::optional<double> logTau0 = BaselineSpread(curve, [&](const TAnalysedCurve& c) {
    return BucciOnCurve(c, sameRange, constants).LogTau0;
  });
  if (!energy || !logTau0) {
    result.Notes.push_back({.Kind = EClassicNote::BaselineUncertain});
  } else {
    result.EnergyError = std::hypot(result.EnergyError, *energy);
    result.LogTau0Error = std::hypot(result.LogTau0Error, *logTau0);
    result.Tau0Error = ErrorOfLogKnown(result.Tau0, result.LogTau0Error);
    result.FrequencyError = ErrorOfLogKnown(result.Frequency, result.LogTau0Error);
  }
  NoteLooseFrequency(result.Notes, result.LogTau0Error);
  return result;
}

}  // namespace tscsim
