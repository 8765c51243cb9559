#include "analysis/bucci_fieschi.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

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

  const long double k = constants.BoltzmannEv();
  result.Energy = static_cast<double>(result.Line.Slope * k);
  result.EnergyError = static_cast<double>(result.Line.SlopeError * k);
  result.LogTau0 = result.Line.Intercept;
  result.LogTau0Error = result.Line.InterceptError;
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
