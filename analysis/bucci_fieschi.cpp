#include "analysis/bucci_fieschi.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "analysis/initial_rise.h"
#include "analysis/released_charge.h"

namespace tscsim {

namespace {

constexpr int MaxTailIterations = 100;

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g %%", 100 * fraction);
  return text;
}

// The standard errors of slope and intercept of ln tau against 1/T when each
// current carries an independent relative error of sd scatter. ln tau_i =
// ln q_i - ln I_i, and q_i sums the currents after T_i and the tail, so the
// points' errors are correlated. The least-squares weights c (slope) and d
// (intercept) are carried through to the currents:
//   d ln tau_i / d ln I_j = I_j w_ij / (beta q_i) - [i = j] + (tail / q_i) u_j,
// with w_ij the trapezoid weight of point j in the integral from T_i and u_j
// = d ln tail / d ln I_j, found from tail = I_last exp(a + b / T_last), which
// itself depends on the fitted a and b.
std::pair<long double, long double> CorrelatedErrors(const std::vector<TCurvePoint>& points,
                                                     const std::vector<std::size_t>& used,
                                                     const std::vector<long double>& charge,
                                                     long double tail, long double beta,
                                                     long double scatter) {
  const std::size_t n = points.size();
  const auto x = [&](std::size_t j) { return 1 / static_cast<long double>(points[j].Temperature); };
  const auto temperature = [&](std::size_t j) {
    return static_cast<long double>(points[j].Temperature);
  };
  long double mean = 0, spread = 0;
  for (const std::size_t i : used) mean += x(i);
  mean /= used.size();
  for (const std::size_t i : used) spread += (x(i) - mean) * (x(i) - mean);
  std::vector<long double> c(n, 0), d(n, 0);
  long double tailSlope = 0, tailIntercept = 0;  // c . (tail / q), d . (tail / q)
  for (const std::size_t i : used) {
    c[i] = (x(i) - mean) / spread;
    d[i] = 1.0L / used.size() - mean * c[i];
    tailSlope += c[i] * tail / charge[i];
    tailIntercept += d[i] * tail / charge[i];
  }
  // (cA)_j and (dA)_j, the sensitivities without the tail's.
  std::vector<long double> slopeA(n), interceptA(n);
  long double slopeSum = 0, interceptSum = 0;  // sums of weight / q over the points before j
  for (std::size_t j = 0; j < n; ++j) {
    const long double current = points[j].Current;
    const long double through =  // weight of j in an integral starting before it
        j + 1 < n ? (temperature(j + 1) - temperature(j > 0 ? j - 1 : 0)) / 2
                  : (temperature(j) - temperature(j - 1)) / 2;
    const long double from = j + 1 < n ? (temperature(j + 1) - temperature(j)) / 2 : 0;
    slopeA[j] = current * through / beta * slopeSum;
    interceptA[j] = current * through / beta * interceptSum;
    if (c[j] != 0 || d[j] != 0) {
      const long double own = current * from / (beta * charge[j]) - 1;
      slopeA[j] += c[j] * own;
      interceptA[j] += d[j] * own;
      slopeSum += c[j] / charge[j];
      interceptSum += d[j] / charge[j];
    }
  }
  const long double feedback = 1 - tailIntercept - x(n - 1) * tailSlope;
  long double slopeVariance = 0, interceptVariance = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const long double u =
        tail > 0 ? ((j + 1 == n) + interceptA[j] + x(n - 1) * slopeA[j]) / feedback : 0;
    const long double vs = slopeA[j] + tailSlope * u;
    const long double vi = interceptA[j] + tailIntercept * u;
    slopeVariance += vs * vs;
    interceptVariance += vi * vi;
  }
  return {scatter * std::sqrt(slopeVariance), scatter * std::sqrt(interceptVariance)};
}

}  // namespace

TBucciFieschi BucciFieschi(const std::vector<TCurvePoint>& points, const TBucciSettings& settings,
                           const TPhysicalConstants& constants) {
  if (!(settings.HeatingRate > 0)) throw EAnalysisError("the heating rate must be above zero");
  if (points.size() < 3) throw EAnalysisError("the curve needs at least three points");
  const std::vector<long double> remaining = RemainingCurrentIntegrals(points);
  const double limit = settings.Fraction * points[LargestCurrentIndex(points)].Current;
  const bool explicitRange = settings.Low || settings.High;
  const auto fitted = [&](const TCurvePoint& p) {
    if (explicitRange) {
      return (!settings.Low || p.Temperature >= *settings.Low) &&
             (!settings.High || p.Temperature <= *settings.High);
    }
    return p.Current >= limit;
  };
  const long double beta = settings.HeatingRate;
  const TCurvePoint& last = points.back();

  TBucciFieschi result;
  // Fits the line with the given charge beyond the last point and returns the
  // charge the fitted relaxation leaves there, I(T_last) tau(T_last).
  const auto fitWithTail = [&](long double tail) {
    std::vector<TPlotPoint> line;
    result.RelaxationTimes.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TCurvePoint& p = points[i];
      const long double charge = remaining[i] / beta + tail;
      if (!(p.Current > 0) || !(charge > 0) || !std::isfinite(p.Current)) continue;
      const long double tau = charge / p.Current;
      const bool used = fitted(p);
      result.RelaxationTimes.push_back({p.Temperature, static_cast<double>(tau), used});
      if (used) line.push_back({1 / p.Temperature, static_cast<double>(std::log(tau))});
    }
    if (line.size() < 3) {
      throw EAnalysisError(
          "the relaxation time needs at least three points with a current "
          "above zero in its range, found " +
          std::to_string(line.size()));
    }
    result.Line = FitLine(line);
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

  // The scatter of the points about the line is that of the currents.
  std::vector<std::size_t> used;
  std::vector<long double> charge(points.size(), 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    charge[i] = remaining[i] / beta + tail;
    if (points[i].Current > 0 && charge[i] > 0 && fitted(points[i])) used.push_back(i);
  }
  const auto [slopeError, interceptError] =
      CorrelatedErrors(points, used, charge, tail, beta, result.Line.Scatter);
  const long double k = constants.BoltzmannEv();
  result.Energy = static_cast<double>(result.Line.Slope * k);
  result.EnergyError = static_cast<double>(slopeError * k);
  result.LogTau0 = result.Line.Intercept;
  result.LogTau0Error = static_cast<double>(interceptError);
  result.Tau0 = std::exp(result.LogTau0);
  result.Tau0Error = result.Tau0 * result.LogTau0Error;
  result.Frequency = 1 / result.Tau0;
  result.FrequencyError = result.Frequency * result.LogTau0Error;
  const long double total = remaining.front() / beta + tail;
  result.TailFraction = total > 0 ? static_cast<double>(tail / total) : 0;
  if (tail > 0) {
    result.Warnings.push_back("the charge beyond the last point (" + Percent(result.TailFraction) +
                              " of the whole) is extrapolated from the relaxation fitted here");
  }
  return result;
}

}  // namespace tscsim
