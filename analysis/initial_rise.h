// The initial-rise method: on the low-temperature side of a peak the charge
// has hardly moved, so I ~ exp(-E/kT) and ln I against 1/T is a line of slope
// -E/k. The depletion that has begun bends the line down, so E comes out a
// little low (about 1 % at a tenth of the peak of a first-order curve).
//
// On a measured curve the rise starts in the noise. The exponential is
// therefore fitted to the currents themselves, each weighted by its measured
// noise, rather than a line to ln I: the logarithm of a current near the noise
// is biased upwards (and undefined at or below zero), which flattens the slope.
// The automatic range runs from the foot of the rise up to Fraction of the
// peak; where the current there stands less than MinimumTopSignal times above
// its noise, up to twice and four times Fraction (at most
// MaximumRiseFraction), with the depletion's larger bound in the error, and a
// note (RangeExtended) once it reaches beyond twice Fraction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/classic_notes.h"
#include "analysis/line_fit.h"
#include "core/curve.h"
#include "model/constants.h"

namespace tscsim {

struct TInitialRiseSettings {
  // The temperatures (K) between which the points are taken; when absent,
  // the points before the peak whose current is at most Fraction of it.
  std::optional<double> Low, High;
  double Fraction = 0.1;
  TBaselineSettings Baseline{};
};

inline constexpr double MinimumTopSignal = 4;
inline constexpr double MaximumRiseFraction = 0.5;
// A relative error beyond this is a warning: the number says little.
inline constexpr double ImpreciseRise = 0.25;

struct TInitialRise {
  // EnergyError holds both parts: the noise's (StatisticalError) and a bound
  // on the depletion's (DepletionError), k times the charge released across
  // the range over its span in 1/T.
  double Energy = 0, EnergyError = 0;               // eV
  double StatisticalError = 0, DepletionError = 0;  // eV
  // K: from the first point whose fitted current reaches its noise (those
  // below it are fitted too, but weigh next to nothing) to the last point.
  double Low = 0, High = 0;
  double FitFrom = 0;            // K, the first point fitted
  int Points = 0;                // from Low to High
  double Noise = 0;              // A, the median noise of those points
  TLineFit Line;                 // ln I (ln A) against 1/T (1/K)
  std::vector<TPlotPoint> Plot;  // every point with I > 0
  std::vector<bool> Used;        // per point of Plot
  std::vector<TClassicNote> Notes;
};

// Throws EAnalysisError with fewer than MinimumRisePoints points in the range
// or an automatic range whose top stays within MinimumTopSignal of the noise.
inline constexpr int MinimumRisePoints = 4;
TInitialRise InitialRise(const std::vector<TCurvePoint>& points,
                         const TInitialRiseSettings& settings = {},
                         const TPhysicalConstants& constants = SIConstants);

// The index of the largest current (the first of equal ones); 0 when empty.
std::size_t LargestCurrentIndex(const std::vector<TCurvePoint>& points);

}  // namespace tscsim
