#include "analysis/baseline.h"

#include <algorithm>
#include <cmath>

#include "analysis/line_fit.h"

namespace tscsim {

namespace {

// A straight line through points weighted by 1/sigma^2, x measured from x0.
struct TWeightedLine {
  // Intercept is the line's value at x0, while Mean is the weighted average of the currents and
  // ignores temperature.
  double Intercept = 0, InterceptError = 0, Slope = 0, SlopeError = 0, Mean = 0, MeanError = 0;
};

// Needs at least one index and sigmas above zero, as it divides by both the squared sigmas and the
// sum of the weights. The errors follow from sigma alone, not from the scatter about the line.
TWeightedLine WeightedLine(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                           const std::vector<std::size_t>& indices, double x0) {
  long double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const std::size_t i : indices) {
    const long double w = 1 / (static_cast<long double>(sigma[i]) * sigma[i]);
    const long double x = points[i].Temperature - x0, y = points[i].Current;
    sw += w;
    sx += w * x;
    sy += w * y;
    sxx += w * x * x;
    sxy += w * x * y;
  }
  TWeightedLine line;
  line.Mean = static_cast<double>(sy / sw);
  line.MeanError = static_cast<double>(1 / std::sqrt(sw));
  const long double det = sw * sxx - sx * sx;
  // One point, or several at one temperature, cannot fix a slope. The line is then level at the
  // mean, with zero slope and zero slope error.
  if (!(det > 0)) {
    line.Intercept = line.Mean;
    line.InterceptError = line.MeanError;
    return line;
  }
  // With x = 0, 1, 2, currents 1, 3, 5 and sigma 1, the sums are sw 3, sx 3, sy 9, sxx 5, sxy 13.
  // So det is 6, the slope (39 - 27) / 6 = 2 and the intercept (45 - 39) / 6 = 1.
  line.Slope = static_cast<double>((sw * sxy - sx * sy) / det);
  line.Intercept = static_cast<double>((sxx * sy - sx * sxy) / det);
  line.SlopeError = static_cast<double>(std::sqrt(sw / det));
  line.InterceptError = static_cast<double>(std::sqrt(sxx / det));
  return line;
}

std::vector<std::size_t> Range(std::size_t from, std::size_t to) {
  std::vector<std::size_t> indices;
  for (std::size_t i = from; i < to; ++i) indices.push_back(i);
  return indices;
}

double Interpolated(const std::vector<TCurvePoint>& curve, double t) {
  // The search needs rising temperatures and a t no higher than the last one, or there is no point
  // to read; FitBaseline's coverage check provides for the upper end. Halfway between 1e-12 A at
  // 100 K and 3e-12 A at 110 K the result is 2e-12 A.
  const auto after =
      std::lower_bound(curve.begin(), curve.end(), t,
                       [](const TCurvePoint& p, double value) { return p.Temperature < value; });
  if (after == curve.begin()) return after->Current;
  const TCurvePoint& b = *after;
  const TCurvePoint& a = *(after - 1);
  return a.Current +
         (b.Current - a.Current) * (t - a.Temperature) / (b.Temperature - a.Temperature);
}

}  // namespace

TFlankLevel FlankLevel(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                       std::size_t from, std::size_t to) {
  const TWeightedLine line = WeightedLine(points, sigma, Range(from, to), points[from].Temperature);
  return {line.Mean, line.MeanError};
}

bool FlankIsFlat(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                 std::size_t from, std::size_t to) {
  const double x0 = points[from].Temperature;
  const double span = points[to - 1].Temperature - x0;
  const TWeightedLine line = WeightedLine(points, sigma, Range(from, to), x0);
  // Compares the rise across the flank with three times its error: a slope of 2e-13 with error
  // 1e-13 is flat, 4e-13 is not. A flank of zero span counts as flat.
  return std::fabs(line.Slope * span) <= 3 * line.SlopeError * span;
}

TFlanks FindFlanks(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                   const TSmoothedCurve& smooth) {
  // 120 points give flanks of at least 10, 36 points give 5. Below ten points the two ranges
  // overlap, which later functions recognise by HighStart <= LowEnd or by the point count.
  const std::size_t n = points.size(), least = std::max<std::size_t>(5, n / 12);
  TFlanks flanks{std::min(least, n), n >= least ? n - least : 0};
  if (n < 2 * least || smooth.Current.size() != n) return flanks;
  const auto level = [&](std::size_t from, std::size_t to) {
    long double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += smooth.Current[i];
    return static_cast<double>(sum / (to - from));
  };
  // Only the upper side is tested, so a dip below the flank's level does not end the flank.
  const auto within = [&](std::size_t i, double flat) {
    return smooth.Current[i] < flat + 2 * sigma[i] * smooth.NoiseGain[i];
  };
  // Where the smoothed curve leaves the flank, the points have been rising
  // for a while already (the rise's foot is below the noise, and a smoothed
  // value reaches a window ahead): the flank ends two windows before.
  const std::size_t back = 2 * smooth.HalfWindow;
  // The flank ends where the smoothed curve leaves it for a whole window, not
  // where its noise first carries one point out.
  const std::size_t run = std::max<std::size_t>(1, smooth.HalfWindow);
  const double low = level(0, least);
  std::size_t end = least, out = 0;
  for (; end < n / 2 && out < run; ++end) out = within(end, low) ? 0 : out + 1;
  // Steps back over the trailing points outside, to the first of them. With a half window of 3,
  // points 40 to 42 outside stop the loop at 43; end returns to 40 and LowEnd becomes 34.
  end -= out;
  // The comparison comes before the subtraction because the indices are unsigned and would wrap
  // below zero.
  flanks.LowEnd = std::max(least, end > back ? end - back : 0);
  const double high = level(n - least, n);
  std::size_t start = n - least;
  out = 0;
  // The mirror of the low side: start is one past the point tested, and the search stops at the
  // middle, so the flanks cannot cross.
  for (; start > n - n / 2 && out < run; --start) out = within(start - 1, high) ? 0 : out + 1;
  start += out;
  flanks.HighStart = std::min(n - least, start + back);
  return flanks;
}

TBaseline FitBaseline(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                      const TFlanks& flanks, const TBaselineSettings& settings) {
  TBaseline baseline;
  baseline.Kind = settings.Kind;
  if (points.empty()) return baseline;
  baseline.Start = points.front().Temperature;
  const std::size_t n = points.size(), m = flanks.LowEnd;
  switch (settings.Kind) {
    case EBaseline::None: {
      // Nothing is subtracted, but the flanks can rule out a baseline only
      // down to the error of their mean: that much may be under the curve.
      if (n < 10 || flanks.HighStart <= m) break;
      std::vector<std::size_t> both = Range(0, m);
      for (std::size_t i = flanks.HighStart; i < n; ++i) both.push_back(i);
      const TWeightedLine flanksLine = WeightedLine(points, sigma, both, baseline.Start);
      baseline.OffsetError = flanksLine.MeanError;
      // A level only where both flanks are flat: a curve that ends on its
      // peak's tail shows no baseline there.
      if (FlankIsFlat(points, sigma, 0, m) && FlankIsFlat(points, sigma, flanks.HighStart, n)) {
        baseline.FlankMean = flanksLine.Mean;
      }
      break;
    }
    case EBaseline::Constant: {
      if (n < 10) throw EAnalysisError("the curve is too short to read a baseline from its flank");
      const TWeightedLine flank = WeightedLine(points, sigma, Range(0, m), baseline.Start);
      baseline.Offset = flank.Mean;
      baseline.OffsetError = flank.MeanError;
      break;
    }
    case EBaseline::Linear: {
      if (n < 10 || flanks.HighStart <= m) {
        throw EAnalysisError("the curve is too short to read a baseline from its flanks");
      }
      std::vector<std::size_t> both = Range(0, m);
      for (std::size_t i = flanks.HighStart; i < n; ++i) both.push_back(i);
      const TWeightedLine line = WeightedLine(points, sigma, both, baseline.Start);
      baseline.Offset = line.Intercept;
      baseline.OffsetError = line.InterceptError;
      baseline.Slope = line.Slope;
      baseline.SlopeError = line.SlopeError;
      break;
    }
    case EBaseline::Measured: {
      const std::vector<TCurvePoint>& curve = settings.Measured;
      if (curve.size() < 2 || curve.front().Temperature > points.front().Temperature ||
          curve.back().Temperature < points.back().Temperature) {
        throw EAnalysisError("the measured baseline does not cover the curve's temperatures");
      }
      break;
    }
  }
  return baseline;
}

std::vector<TCurvePoint> SubtractBaseline(const std::vector<TCurvePoint>& points,
                                          const TBaseline& baseline,
                                          const TBaselineSettings& settings) {
  std::vector<TCurvePoint> result = points;
  for (TCurvePoint& p : result) {
    // With 1e-12 A at a Start of 100 K and a slope of 1e-14 A/K, the point at 200 K loses 2e-12 A.
    p.Current -= baseline.Kind == EBaseline::Measured
                     ? Interpolated(settings.Measured, p.Temperature)
                     : baseline.Offset + baseline.Slope * (p.Temperature - baseline.Start);
  }
  return result;
}

std::optional<TBaselineSign> LookForBaseline(const std::vector<TCurvePoint>& points,
                                             const std::vector<double>& sigma,
                                             const TSmoothedCurve& smooth, const TFlanks& flanks) {
  const std::size_t n = points.size();
  if (n < 10 || smooth.Current.size() != n || flanks.HighStart <= flanks.LowEnd) {
    return std::nullopt;
  }
  const double peak = *std::max_element(smooth.Current.begin(), smooth.Current.end());
  if (!(peak > 0)) return std::nullopt;
  // A flank is a baseline where it is flat: the line's rise over the flank is
  // within three of its errors, or small beside its level.
  const auto flank = [&](std::size_t from, std::size_t to) -> std::optional<TBaselineSign> {
    const double x0 = points[from].Temperature;
    const double span = points[to - 1].Temperature - x0;
    const TWeightedLine line = WeightedLine(points, sigma, Range(from, to), x0);
    const bool flat = FlankIsFlat(points, sigma, from, to);
    const bool off =
        std::fabs(line.Mean) > 3.5 * line.MeanError && std::fabs(line.Mean) > 0.005 * peak;
    if (!flat || !off) return std::nullopt;
    return TBaselineSign{line.Mean, line.Mean / peak, x0 + span / 2, line.Mean < 0};
  };
  if (auto low = flank(0, flanks.LowEnd)) return low;
  if (auto high = flank(flanks.HighStart, n)) return high;
  // Both flat flanks at one level off zero: a dark current too small for
  // either flank alone, yet as large as the error of their mean that the
  // charge and the relaxation times are given with.
  if (FlankIsFlat(points, sigma, 0, flanks.LowEnd) &&
      FlankIsFlat(points, sigma, flanks.HighStart, n)) {
    std::vector<std::size_t> both = Range(0, flanks.LowEnd);
    for (std::size_t i = flanks.HighStart; i < n; ++i) both.push_back(i);
    const TWeightedLine line = WeightedLine(points, sigma, both, points.front().Temperature);
    if (std::fabs(line.Mean) > 3 * line.MeanError && std::fabs(line.Mean) > 0.005 * peak) {
      return TBaselineSign{line.Mean, line.Mean / peak,
                           (points.front().Temperature + points[flanks.LowEnd - 1].Temperature) / 2,
                           line.Mean < 0};
    }
  }
  // Anywhere: three smoothed points in a row clearly below zero.
  std::size_t run = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double floor = -4 * sigma[i] * smooth.NoiseGain[i];
    run = smooth.Current[i] < floor && smooth.Current[i] < -0.01 * peak ? run + 1 : 0;
    if (run == 3) {
      return TBaselineSign{smooth.Current[i], smooth.Current[i] / peak, points[i].Temperature,
                           true};
    }
  }
  return std::nullopt;
}

}  // namespace tscsim
