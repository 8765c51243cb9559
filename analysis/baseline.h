// The baseline under a measured curve: a dark current or a drift that the
// classic analyses must not read as part of the peak (a constant of a few per
// cent of the peak bends ln tau of Bucci-Fieschi into an S and puts a floor
// under the initial rise). It is either fitted to the curve's flanks, where
// the traps have not yet begun or have ended releasing charge, or given as a
// measured curve of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/curve_smoothing.h"
#include "core/curve.h"

namespace tscsim {

enum class EBaseline {
  None,      // the curve is taken as it is
  Constant,  // the mean of the low-temperature flank
  Linear,    // the line through both flanks
  Measured,  // a measured curve (e.g. a run without charge), interpolated
};

struct TBaselineSettings {
  EBaseline Kind = EBaseline::None;
  std::vector<TCurvePoint> Measured;  // with Measured, temperatures rising
  // Set from another thread to stop an analysis of the curve: its smoothing,
  // the long part on a long curve, then throws EAnalysisCancelled.
  const std::atomic<bool>* Cancel = nullptr;
};

// The baseline that was subtracted: I0 + slope (T - T0), T0 the first data
// temperature (not for Measured), with standard errors from the flanks'
// noise. With None, OffsetError is the error of the flanks' mean: a baseline
// that small cannot be ruled out.
struct TBaseline {
  EBaseline Kind = EBaseline::None;
  double Offset = 0, OffsetError = 0;  // A at T0
  double Slope = 0, SlopeError = 0;    // A/K
  double Start = 0;                    // K, T0
  double FlankMean = 0;  // A, with None: the level both flanks show where both are flat
};

// The flanks of a curve: [0, LowEnd) and [HighStart, n). Each is at least
// a twelfth of the curve (and five points), and runs on, up to half the
// curve, while the smoothed curve stays within two of its sigmas of the
// flank's level, less two smoothing windows: the stretch before the rise and
// after the fall.
struct TFlanks {
  std::size_t LowEnd = 0, HighStart = 0;
};
TFlanks FindFlanks(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                   const TSmoothedCurve& smooth);

// The weighted mean of the currents from index from to to (excluded), and its
// standard error.
struct TFlankLevel {
  double Mean = 0, Error = 0;  // A
};
TFlankLevel FlankLevel(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                       std::size_t from, std::size_t to);

// Whether the line through those currents is flat: its rise over them within
// three of its errors (a tail still falling is not).
bool FlankIsFlat(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                 std::size_t from, std::size_t to);

// The baseline of the given kind for points whose noise is sigma. Throws
// EAnalysisError when a measured baseline does not cover the data, or the
// curve is too short for flanks.
TBaseline FitBaseline(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                      const TFlanks& flanks, const TBaselineSettings& settings);

// points minus the baseline.
std::vector<TCurvePoint> SubtractBaseline(const std::vector<TCurvePoint>& points,
                                          const TBaseline& baseline,
                                          const TBaselineSettings& settings);

// What the flanks of a curve from which nothing was subtracted say of a
// baseline under it: a flat flank clearly off zero (by more than 3.5 of its
// standard errors and half a per cent of the peak), both flat flanks together
// off zero by more than 3 of their mean's errors, or a stretch of the curve
// clearly below zero. Empty when there is no sign of one.
struct TBaselineSign {
  double Level = 0;           // A, the flank's mean (or the lowest stretch's)
  double FractionOfPeak = 0;  // Level over the peak
  double Temperature = 0;     // K, where it is seen
  bool BelowZero = false;
};
std::optional<TBaselineSign> LookForBaseline(const std::vector<TCurvePoint>& points,
                                             const std::vector<double>& sigma,
                                             const TSmoothedCurve& smooth, const TFlanks& flanks);

}  // namespace tscsim
