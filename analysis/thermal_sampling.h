// Thermal sampling (fractional polarisation, thermal windowing): each partial
// curve, polarised over a narrow temperature window, holds nearly a single
// relaxation, whose (E, tau0) the Bucci-Fieschi method gives, or the initial
// rise with tau0 = Q / exp(intercept) from the charge Q the window released
// (ln I = ln(Q / tau0) - E/kT while little of it has gone). When the
// relaxations obey the compensation law, all their lines ln tau = ln tau0 +
// E/kT cross at one point (Tc, tauc), so that
//   ln tau0 = ln tauc - E / (k Tc),
// a line of ln tau0 against E of slope -1/(k Tc).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/bucci_fieschi.h"

namespace tscsim {

struct TCompensation {
  double Temperature = 0, TemperatureError = 0;  // K, Tc
  double Time = 0, TimeError = 0;                // s, tauc
  TLineFit Line;                                 // ln tau0 (ln s) against E (eV)
};

enum class TWindowMethod { BucciFieschi, InitialRise };

struct TWindow {
  double Energy = 0, EnergyError = 0;    // eV
  double LogTau0 = 0, LogTau0Error = 0;  // ln s
  double Tau0 = 0, Tau0Error = 0;        // s
  std::vector<TClassicNote> Notes;
};

struct TThermalSampling {
  std::vector<TWindow> Windows;               // one per partial curve, in the given order
  std::vector<TPlotPoint> Plot;               // (E, ln tau0) per window
  std::optional<TCompensation> Compensation;  // when the points lie on a line
  std::vector<TClassicNote> Notes;
};

// The points lie on a line when |r| is at least this (and the slope is
// negative, Tc above zero).
inline constexpr double CompensationCorrelation = 0.99;

// Throws EAnalysisError when a window cannot be analysed (the message names
// it, counting from 1). The initial rise takes the range of settings, or the
// points below a tenth of the peak.
TThermalSampling ThermalSampling(const std::vector<std::vector<TCurvePoint>>& curves,
                                 const TBucciSettings& settings,
                                 TWindowMethod method = TWindowMethod::BucciFieschi,
                                 const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
