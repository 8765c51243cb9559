// A measured curve as every classic analysis reads it: spikes left out, the
// chosen baseline subtracted, the noise of each point measured and the curve
// smoothed with it, and what was done or seen said as warnings.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/classic_notes.h"
#include "analysis/curve_smoothing.h"
#include "core/curve.h"

namespace tscsim {

struct TAnalysedCurve {
  std::vector<TCurvePoint> Points;  // without spikes, baseline subtracted
  std::vector<double> Sigma;        // A, the noise of each of Points
  TSmoothedCurve Smooth;            // of Points
  // Smooth's weights, for other currents on Points' temperatures.
  std::shared_ptr<const TSmoother> Smoother;
  TBaseline Baseline;  // what was subtracted
  TFlanks Flanks;      // where it was read
  TFlankLevel End;     // the high flank after the subtraction, where it is flat (else 0)
  std::vector<double> SpikeTemperatures;      // K, of the points left out
  double Noise = 0;                           // A, the median of Sigma
  std::vector<TClassicNote> Notes;            // spikes left out, a baseline seen
  const std::atomic<bool>* Cancel = nullptr;  // the baseline settings' flag

  // The index of the largest smoothed current (0 when empty).
  std::size_t Top() const;
  // sigma of the smoothed current at i.
  double SmoothSigma(std::size_t i) const { return Sigma[i] * Smooth.NoiseGain[i]; }
};

// The curve with its baseline moved by offset (A) and slope (A/K, from the
// baseline's start): for what the baseline's own errors do to a result.
TAnalysedCurve WithBaselineMoved(const TAnalysedCurve& curve, double offset, double slope);

// How far value moves when the fitted baseline moves by its standard errors
// (its offset, then its slope), added in quadrature; 0 without a fitted
// baseline; empty when value cannot be had from a moved curve (EAnalysisError).
std::optional<double> BaselineSpread(const TAnalysedCurve& curve,
                                     const std::function<double(const TAnalysedCurve&)>& value);

// Throws EAnalysisError when a measured baseline does not cover the curve,
// EAnalysisCancelled once the settings' cancel flag is set.
TAnalysedCurve PrepareForAnalysis(const std::vector<TCurvePoint>& points,
                                  const TBaselineSettings& baseline);

}  // namespace tscsim
