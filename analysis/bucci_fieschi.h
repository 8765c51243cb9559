// The Bucci-Fieschi method: the relaxation time of the charge still held at
// each temperature, tau(T) = q(T) / I(T) with q(T) the charge released after T,
// read from the curve itself. For a first-order (Debye) relaxation
// tau = tau0 exp(E/kT), so ln tau against 1/T is a line of slope E/k and
// intercept ln tau0 = -ln nu, whatever the heating or the peak shape.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/classic_notes.h"
#include "analysis/line_fit.h"
#include "core/curve.h"
#include "model/constants.h"
#include "model/heating.h"

namespace tscsim {

struct TBucciSettings {
  double HeatingRate = 0;  // K/s
  // The temperatures (K) of the points fitted; when absent, every point whose
  // current is at least Fraction of the peak and whose ln tau the noise moves
  // by at most MaximumLogTauError (the charge still held at the high end, and
  // the current at both, must stand clear of the noise).
  std::optional<double> Low, High;
  double Fraction = 0.05;
  TBaselineSettings Baseline{};
  // Heating other than linear at HeatingRate (hyperbolic, a record): the
  // charge to come is then the integral of I / beta(T) dT.
  std::optional<THeating> Heating = std::nullopt;
};

inline constexpr double MaximumLogTauError = 0.25;

struct TRelaxationPoint {
  double Temperature = 0;  // K
  double Time = 0;         // s, tau
  bool Used = false;       // in the fitted line
  double LogError = 0;     // the standard error of ln tau from the noise
};

struct TBucciFieschi {
  double Energy = 0, EnergyError = 0;             // eV
  double LogTau0 = 0, LogTau0Error = 0;           // ln s
  double Tau0 = 0, Tau0Error = 0;                 // s
  double Frequency = 0, FrequencyError = 0;       // Hz, 1 / tau0
  double Low = 0, High = 0;                       // K, the first and last point used
  double TailFraction = 0;                        // of the whole charge, extrapolated
  int Points = 0;                                 // in the fitted line
  double Noise = 0;                               // A, the curve's median noise
  TLineFit Line;                                  // ln tau against 1/T
  std::vector<TRelaxationPoint> RelaxationTimes;  // every point with I > 0
  std::vector<TClassicNote> Notes;
};

// Throws EAnalysisError with fewer than three usable points, a heating rate
// not above zero, or a relaxation time that does not fall with temperature.
// The charge beyond the last point is that the fitted relaxation still holds
// there, q = I tau(T_last), found together with the line. The line is weighted
// by the errors of ln tau from the measured noise of the currents, and its
// errors carry that noise through the charges, which share their currents;
// where the points scatter more than the noise explains, the errors grow by
// the root of the reduced chi-square.
TBucciFieschi BucciFieschi(const std::vector<TCurvePoint>& points, const TBucciSettings& settings,
                           const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
