#include "analysis/analysed_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/curve_noise.h"
#include "analysis/line_fit.h"

namespace tscsim {

std::size_t TAnalysedCurve::Top() const {
  // An empty curve gives 0 as well, so callers must know there are points before indexing with the
  // result. Of equal maxima the first wins: 1, 4, 4, 2 gives 1.
  if (Smooth.Current.empty()) return 0;
  return static_cast<std::size_t>(std::max_element(Smooth.Current.begin(), Smooth.Current.end()) -
                                  Smooth.Current.begin());
}

TAnalysedCurve WithBaselineMoved(const TAnalysedCurve& curve, double offset, double slope) {
  TAnalysedCurve moved = curve;
  for (std::size_t i = 0; i < moved.Points.size(); ++i) {
    // A quadratic smoothing keeps a straight line as it is, so the smoothed
    // curve moves by the same line.
    const double shift = offset + slope * (moved.Points[i].Temperature - curve.Baseline.Start);
    // A positive shift lowers the current: with a slope of 2e-12 A/K and Start at 100 K, the point
    // at 150 K drops by 1e-10 A. Baseline, Flanks, End and Sigma keep their values.
    moved.Points[i].Current -= shift;
    moved.Smooth.Current[i] -= shift;
  }
  return moved;
}

std::optional<double> BaselineSpread(const TAnalysedCurve& curve,
                                     const std::function<double(const TAnalysedCurve&)>& value) {
  const TBaseline& b = curve.Baseline;
  if (b.Kind != EBaseline::Constant && b.Kind != EBaseline::Linear) return 0.0;
  try {
    const double centre = value(curve);
    double sum = 0;
    if (b.OffsetError > 0)
      sum += std::pow(value(WithBaselineMoved(curve, b.OffsetError, 0)) - centre, 2);
    if (b.SlopeError > 0)
      sum += std::pow(value(WithBaselineMoved(curve, 0, b.SlopeError)) - centre, 2);
    // Squaring makes the direction of a shift irrelevant: moves of 0.003 and 0.004 give 0.005.
    return std::sqrt(sum);
  } catch (const EAnalysisError&) {
    return std::nullopt;
  }
}

TAnalysedCurve PrepareForAnalysis(const std::vector<TCurvePoint>& points,
                                  const TBaselineSettings& baseline) {
  // Arrays handed over by a program, unlike a data file, come unrepaired: a
  // repeated or falling temperature would divide by zero in the noise's
  // cubics and the integrals, and give NaN as a result.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].Current) || !std::isfinite(points[i].Temperature)) {
      throw EAnalysisError("point " + std::to_string(i + 1) + " is not a finite number");
    }
    if (i > 0 && !(points[i].Temperature > points[i - 1].Temperature)) {
      throw EAnalysisError("the temperatures must rise from point to point: point " +
                           std::to_string(i + 1) + " does not rise above the one before");
    }
  }
  TAnalysedCurve curve;
  curve.Cancel = baseline.Cancel;
  const TCurveNoise noise = MeasureNoise(points, baseline.Cancel);
  if (noise.Sigma.empty()) {
    // Too few points to see noise: taken as they are, all weighed alike (the
    // fits' errors then come from the scatter about them).
    curve.Points = points;
    double largest = 0;
    for (const TCurvePoint& p : points) largest = std::max(largest, std::fabs(p.Current));
    curve.Sigma.assign(points.size(), largest > 0 ? 1e-12 * largest : 1e-300);
    curve.Smoother = std::make_shared<const TSmoother>(points, 0);
    curve.Smooth = curve.Smoother->Apply(points);
    return curve;
  }
  std::vector<double> sigma;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (noise.Spike[i]) {
      curve.SpikeTemperatures.push_back(points[i].Temperature);
    } else {
      curve.Points.push_back(points[i]);
      sigma.push_back(noise.Sigma[i]);
    }
  }
  curve.Sigma = std::move(sigma);
  // Without spikes left out these are the points the noise was read on, and
  // their smoothing is the noise's; a baseline subtracted keeps the
  // temperatures, and so the weights.
  curve.Smoother =
      curve.SpikeTemperatures.empty()
          ? noise.Smoother
          : std::make_shared<const TSmoother>(
                curve.Points, SmoothingHalfWindow(curve.Points, baseline.Cancel), baseline.Cancel);
  const TFlanks flanks =
      FindFlanks(curve.Points, curve.Sigma, curve.Smoother->Apply(curve.Points, baseline.Cancel));
  curve.Baseline = FitBaseline(curve.Points, curve.Sigma, flanks, baseline);
  curve.Points = SubtractBaseline(curve.Points, curve.Baseline, baseline);
  curve.Smooth = curve.Smoother->Apply(curve.Points, baseline.Cancel);
  curve.Flanks = flanks;
  const std::size_t n = curve.Points.size();
  if (flanks.HighStart + 2 < n && FlankIsFlat(curve.Points, curve.Sigma, flanks.HighStart, n)) {
    curve.End = FlankLevel(curve.Points, curve.Sigma, flanks.HighStart, n);
  }
  curve.Noise = noise.Typical;
  if (!curve.SpikeTemperatures.empty()) {
    const auto& at = curve.SpikeTemperatures;
    curve.Notes.push_back(
        {.Kind = EClassicNote::SpikesLeftOut,
         .Count = static_cast<int>(at.size()),
         .Temperatures = {at.begin(), at.begin() + std::min<std::size_t>(5, at.size())}});
  }
  if (const auto sign = LookForBaseline(curve.Points, curve.Sigma, curve.Smooth, flanks)) {
    curve.Notes.push_back(
        {.Kind = sign->BelowZero ? EClassicNote::BelowZero : EClassicNote::BaselineLeft,
         .Value = sign->Level,
         .Fraction = sign->FractionOfPeak,
         .Temperature = sign->Temperature});
  }
  return curve;
}

}  // namespace tscsim
