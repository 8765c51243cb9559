// The analysis window's one door to the model and the fit: the window speaks
// only in the plain types of the analysis file (levels, the fit's summary), and this adapter turns
// them into the model's and the fit's calls. New kinetics and a new fit plug in here alone:
//   KineticsChoices()  which kinetics the table offers (all are computed and fitted);
//   Simulate()         the current of each level and the total at given temperatures
//                      (analysis_simulation.cpp, the model's kinetics);
//   FitModel()         a fit of the model's levels to the curves (analysis_fit.cpp);
//   AnalyticPeakTemperature()  where a level's peak lies by the model.
// The model's and the fit's level types share a name, so each side has a file
// of its own.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_progress.h"
#include "core/curve.h"
#include "core/errors.h"
#include "model/heating.h"
#include "presentation/analysis_file.h"

namespace tscsim {

// A model the adapter cannot compute or fit: a kinetics the model does not
// have yet, values out of range, a fit that fails.
class EAnalysisModelError : public Exception {
 public:
  using Exception::Exception;
};

struct TKineticsEntry {
  TKinetics Kinetics = TKinetics::First;
  std::string Label;        // as the table shows it: "一次", ... (translated there)
  std::string ShapeName;    // what the b-or-sigma column means for it; empty when unused
  double DefaultShape = 0;  // b, alpha or sigma a new level of this kinetics starts with
};
const std::vector<TKineticsEntry>& KineticsChoices();
// Whether levels of the kinetics have a b, alpha or sigma: General -> true.
bool HasShape(TKinetics kinetics);

// Where heating starts when neither the model nor a curve says, K.
inline constexpr double DefaultModelStart = 200;

// The model's heating; linear and hyperbolic heating start at the model's
// start temperature, or at defaultStart when it has none.
THeating ModelHeating(const TModelSetup& model, double defaultStart);

// Throws EAnalysisModelError naming the first value the model cannot use.
void CheckModel(const TModelSetup& model);

struct TSimulation {
  // A (a.u. in the model's arbitrary units), per level at every temperature.
  std::vector<std::vector<double>> LevelCurrents;
  std::vector<double> Total;  // the levels plus the background
};

// The model at the temperatures (rising). The integral starts at the model's
// start temperature, or at the first temperature when it has none (a record
// at its first row); below the start a level gives no current, beyond the
// end of a record the currents are NaN. Throws EAnalysisModelError.
TSimulation Simulate(const TModelSetup& model, const std::vector<double>& temperatures);

// The model's background current at temperature t, A.
double BackgroundAt(const TModelSetup& model, double t);

struct TFitOutcome {
  TFitSummary Summary;
  TModelSetup Model;           // the input model with the fitted levels (and background)
  std::vector<double> Fitted;  // A, the fitted total at every temperature of the shown curve
};

// Fits request.Levels levels of the model's kinetics (or, with AutoLevels,
// the number of lowest BIC) to curves[request.Curve], or with Series to every
// curve at its own rate sharing E and nu, with the request's background and
// weights. Without a fitted background the model's is subtracted and kept.
// Every kinetics is fitted with its shape (b, alpha, sigma) free; all levels
// share one kinetics; every heating of the model is fitted (a series at its
// rates only with linear heating). The outcome's model is
// that of the shown curve (request.Curve): its densities, rate and
// background. Blocks for the whole fit: the window runs it on a thread of its
// own, and setting *cancel from another thread ends it early with
// EFitCancelled; observer, when given, is told of the fit's steps. Throws
// EAnalysisModelError.
TFitOutcome FitModel(const std::vector<std::vector<TCurvePoint>>& curves, const TModelSetup& model,
                     const TFitSetup& request, const std::atomic<bool>* cancel = nullptr,
                     TFitObserver* observer = nullptr);

// The temperature of a level's peak by the model at the model's heating rate;
// empty when it has none.
std::optional<double> AnalyticPeakTemperature(const TLevelParameters& level,
                                              const TModelSetup& model);

}  // namespace tscsim
