// The heating-rate method: the peak of a first-order curve lies where
//   beta E / (k Tm^2) = nu exp(-E / k Tm),
// so ln(Tm^2 / beta) = E / (k Tm) + ln(E / (k nu)): peaks measured at several
// rates give a line of slope E/k against 1/Tm, and nu from its intercept,
// without any fit of the curve's shape.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "core/curve.h"
#include "model/constants.h"

namespace tscsim {

struct TLocatedPeak {
  double Temperature = 0, Error = 0;  // K
};

// The top of a curve: where the quartic fitted by least squares to ln I over
// the points around the largest current with at least a fraction of it (and no
// fewer than MinTopPoints) has zero slope, with its standard error from the
// scatter about the quartic. The fraction is the first of TopFractions whose
// window falls by ten times that scatter: on an exact first-order curve
// sampled every 0.25 K, 0.98, within 3e-5 K of the true peak. Throws
// EAnalysisError when the largest current is at an end of the curve or no
// window shows a maximum.
inline constexpr double TopFractions[] = {0.98, 0.95, 0.9, 0.8, 0.7};
inline constexpr std::size_t MinTopPoints = 9;
TLocatedPeak LocatePeak(const std::vector<TCurvePoint>& points);

struct TRatePeak {
  double HeatingRate = 0;  // K/s
  double Temperature = 0;  // K, Tm
};

struct THeatingRateMethod {
  double Energy = 0, EnergyError = 0;        // eV
  double Frequency = 0, FrequencyError = 0;  // Hz
  TLineFit Line;                             // ln(Tm^2 / beta) against 1/Tm
  std::vector<TPlotPoint> Plot;
  std::vector<std::string> Warnings;
};

// Throws EAnalysisError with fewer than two distinct rates or a line that does
// not rise with 1/Tm.
THeatingRateMethod HeatingRateMethod(const std::vector<TRatePeak>& peaks,
                                     const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
