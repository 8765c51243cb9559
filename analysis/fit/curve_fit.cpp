// The fit from settings to result: the curves prepared, the starting peaks
// found, the model chosen, the result assembled and its warnings added.
#include "analysis/curve_fit.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "analysis/fit/fit_advice.h"
#include "analysis/fit/fit_assembly.h"
#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_problem.h"
#include "analysis/fit/fit_replicas.h"
#include "analysis/fit/fit_settings_check.h"
#include "analysis/fit/fit_warnings.h"
#include "analysis/fit/gsl_handles.h"
#include "analysis/fit/level_count.h"
#include "analysis/fit/progress_report.h"
#include "analysis/fit/start_peaks.h"
#include "core/extended_precision.h"
#include "model/constants.h"
#include "model/first_order.h"

namespace tscsim {

// The charge is taken at a density of 1 and the level's own density added as a logarithm, so
// density, charge and frequency enter as logarithms and only the finished sum is exponentiated.
long double LevelCurrent(const TFittedLevel& level, const TMeasurement& measurement, double t) {
  TFloatEnvironmentGuard environment;
  const long double logCharge = std::log(static_cast<long double>(level.TrapDensity)) +
                                std::log(TrappedCharge(SIConstants, 1, measurement.ElectrodeArea));
  return std::exp(LogFirstOrderCurrent(SIConstants.ActivationTemperature(level.ActivationEnergy),
                                       std::log(static_cast<long double>(level.EscapeFrequency)),
                                       logCharge, KelvinPerSecond(measurement.HeatingRate),
                                       measurement.StartTemperature, t));
}

TFitResult FitCurve(const std::vector<TCurvePoint>& data, const TFitSettings& settings) {
  // A series of one curve, taken at the heating rate of the settings; with a single curve the
  // parameters carry no curve number.
  return FitCurves({TFitData{data, {}, settings.HeatingRate}}, settings);
}

TFitResult FitCurves(const std::vector<TFitData>& curves, const TFitSettings& settings) {
  using namespace fit;
  CheckSettings(curves, settings);
  // GSL's default handler aborts the process on an error, so this object must outlive every solve
  // below, those for advice and replicas included.
  const TGslErrorsReturned gslErrors;
  TFloatEnvironmentGuard environment;

  // What the trials share: curves, models, constraints and the cancel flag. The level count is
  // left to each trial, and the residual advice starts from this same problem again.
  TProblem base;
  base.Threads = settings.Threads;
  for (const TKineticsChoice& choice : KineticsChoices(settings)) {
    base.Models.push_back(LevelKinetics(choice));
  }
  base.Cancel = settings.Cancel;
  base.Constraints = settings.LevelConstraints;
  // Preparing the curves can already give warnings, before there is a result to hold them; they
  // wait here and are merged after Assemble.
  TFitResult notes;
  std::vector<TCurvePoint> binned;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    base.Curves.push_back(PrepareCurve(curves[c], settings, c, notes, binned));
    base.Points += base.Curves.back().T.size();
  }
  if (!base.Constraints.empty()) {
    // Bounds beyond the fit's own are refused before any start is solved.
    TProblem bounded = base;
    // A copy takes the count and the bounds, so base reaches ChooseModel without them.
    bounded.Levels = static_cast<std::size_t>(settings.Levels);
    SetBounds(bounded);
  }
  // Only the first curve of a series is searched for peaks.
  const std::vector<TStartPeak> peaks = FindStartPeaks(base.Curves[0].T, base.Curves[0].Y);

  TModelChoice choice = ChooseModel(base, settings, peaks);
  // A reference into choice: further down only choice.Tried is moved away, so best stays valid to
  // the end.
  const TTrial& best = choice.Best;
  // An empty Z marks a trial without a solution. Assemble reads one value per parameter, so the
  // fit must stop before it.
  if (best.Solution.Z.empty())
    throw EFitError(EFitFault::NotConverged, {}, "the fit did not converge from any start");

  TFitResult result = Assemble(best, curves, settings);
  result.FittedOn = std::move(binned);
  result.Models = std::move(choice.Tried);
  // A fit with fewer levels had the lower BIC; with three levels fitted, Index is 2.
  if (best.FewerBic < best.Bic) {
    Warn(result,
         {.Kind = EFitWarning::FewerLevels, .Index = static_cast<int>(best.Problem.Levels - 1)});
  }
  // Put in front, so the warnings on the data come before those on the fit.
  result.WarningKinds.insert(result.WarningKinds.begin(), notes.WarningKinds.begin(),
                             notes.WarningKinds.end());
  if (settings.Diagnose) {
    TProgressReport advice(settings.Observer, EFitStage::Advice, 1);
    AddResidualAdvice(result, base, best, curves, settings, peaks);
    advice.Finish();
  }
  // Replicas come last, as they change errors that the assembled result must already hold. A
  // spread needs two values at least, so a count of 0 or 1 gives no warning.
  if (settings.Replicas > 0 && ErrorsNeedReplicas(result)) {
    const int replicas = WidenErrorsByReplicas(curves, settings, result);
    if (replicas >= 2) Warn(result, {.Kind = EFitWarning::ReplicaErrors, .Index = replicas});
  }
  return result;
}

}  // namespace tscsim
