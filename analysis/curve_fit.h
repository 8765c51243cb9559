// Fitting first-order trap levels to a measured TSC curve: the energy,
// escape frequency and trap density of each level by non-linear least squares
// (GSL's trust-region solver) on the model with the exact temperature
// integral.
#pragma once

#include <optional>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"

namespace tscsim {

// A fit that cannot be made: settings out of range, too few points, a curve
// without a current above zero, a solver that fails from every start.
class EFitError : public Exception {
 public:
  using Exception::Exception;
};

// One first-order trap level in the units of the run's fields.
struct TTrapLevel {
  double ActivationEnergy = 0;  // eV
  double EscapeFrequency = 0;   // Hz
  double TrapDensity = 0;       // cm-2
};

// The measurement a curve comes from.
struct TMeasurement {
  double HeatingRate = 0;       // K/min
  double ElectrodeArea = 0;     // mm2
  double StartTemperature = 0;  // K, where heating (and the integral) starts
};

// The current of one level at temperature t >= StartTemperature, in A, as the
// run computes it with the exact integral; evaluated in logarithms so that no
// intermediate leaves the extended range.
long double LevelCurrent(const TTrapLevel& level, const TMeasurement& measurement, double t);

struct TFitSettings {
  int Levels = 1;
  double HeatingRate = 0;    // K/min
  double ElectrodeArea = 0;  // mm2
  // Where heating started; the first data temperature when empty.
  std::optional<double> StartTemperature;
};

struct TLevelFit {
  TTrapLevel Level;
  TTrapLevel Error;  // one standard error of each parameter
  // The data do not determine this level: a parameter ended at one of its
  // bounds (energy 0.02 or 5 eV, a peak far outside the data, a vanishing
  // density), or the density is smaller than its own error.
  bool Undetermined = false;
};

struct TFitResult {
  std::vector<TLevelFit> Levels;  // by rising peak temperature
  TMeasurement Measurement;
  std::vector<double> Fitted;                      // A, the model at every data temperature
  std::vector<std::vector<double>> LevelCurrents;  // A, per level, at every data temperature
  double FigureOfMerit = 0;                        // %, sum |y - f| / sum f
};

// Fits settings.Levels levels to data (temperatures rising). Each level is
// fitted as energy, peak temperature and density, bounded, from several
// starts; the frequency follows from the first-order peak condition. The
// errors come from the covariance of the fit, scaled by the residual variance.
TFitResult FitCurve(const std::vector<TCurvePoint>& data, const TFitSettings& settings);

}  // namespace tscsim
