// The heating-rate method: the peak of a first-order curve lies where
//   beta E / (k Tm^2) = nu exp(-E / k Tm),
// so ln(Tm^2 / beta) = E / (k Tm) + ln(E / (k nu)): peaks measured at several
// rates give a line of slope E/k against 1/Tm, and nu from its intercept,
// without any fit of the curve's shape.
#pragma once

#include <string>
#include <vector>

#include "analysis/classic_notes.h"
#include "analysis/line_fit.h"
#include "analysis/peak_top.h"
#include "core/curve.h"
#include "model/constants.h"

namespace tscsim {

struct TRatePeak {
  double HeatingRate = 0;       // K/s
  double Temperature = 0;       // K, Tm
  double TemperatureError = 0;  // K, of Tm; 0 where unknown
};

struct THeatingRateMethod {
  double Energy = 0, EnergyError = 0;        // eV
  double Frequency = 0, FrequencyError = 0;  // Hz
  TLineFit Line;                             // ln(Tm^2 / beta) against 1/Tm
  std::vector<TPlotPoint> Plot;
  std::vector<TClassicNote> Notes;
};

// Where every Tm has its error, the line is weighted by them (each carried
// through both coordinates of its point) and its errors are theirs, grown by
// the root of the reduced chi-square where the points scatter more; otherwise
// the errors come from the scatter alone, and two rates give none. Throws
// EAnalysisError with fewer than two distinct rates or a line that does not
// rise with 1/Tm.
THeatingRateMethod HeatingRateMethod(const std::vector<TRatePeak>& peaks,
                                     const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
