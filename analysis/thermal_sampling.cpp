/*
 * Turns a set of curves into one energy and one ln tau0 each, then looks for a straight line of ln
 * tau0 against energy. Each window is analysed on its own, either by the Bucci-Fieschi method or
 * by an initial rise combined with the released charge. The line, when steep and straight enough,
 * gives the compensation temperature and time; otherwise the windows come back with a note
 * instead.
 */
#include "analysis/thermal_sampling.h"

#include <cmath>
#include <cstddef>

#include "analysis/initial_rise.h"
#include "analysis/log_error.h"
#include "analysis/released_charge.h"

namespace tscsim {

namespace {

TWindow AnalyseWindow(const std::vector<TCurvePoint>& curve, const TBucciSettings& settings,
                      TWindowMethod method, const TPhysicalConstants& constants) {
  TWindow window;
  if (method == TWindowMethod::BucciFieschi) {
    const TBucciFieschi bucci = BucciFieschi(curve, settings, constants);
    // Filled by position, so the order must match the fields of TWindow.
    return {bucci.Energy, bucci.EnergyError, bucci.LogTau0, bucci.LogTau0Error,
            bucci.Tau0,   bucci.Tau0Error,   bucci.Notes};
  }
  TInitialRiseSettings riseSettings;
  riseSettings.Low = settings.Low;
  riseSettings.High = settings.High;
  riseSettings.Baseline = settings.Baseline;
  const TInitialRise rise = InitialRise(curve, riseSettings, constants);
  TChargeSettings chargeSettings;
  chargeSettings.HeatingRate = settings.HeatingRate;
  // The same baseline choice as the rise, so slope and charge rest on like currents.
  chargeSettings.Baseline = settings.Baseline;
  chargeSettings.Heating = settings.Heating;
  const TReleasedCharge charge = ReleasedCharge(curve, chargeSettings);
  // The logarithm below needs a positive charge; written negated, the test also refuses NaN.
  if (!(charge.Charge > 0)) throw EAnalysisError("the window releases no charge");
  window.Energy = rise.Energy;
  window.EnergyError = rise.EnergyError;
  // The intercept is taken as ln(Q / tau0), from I = Q / tau early in the rise.
  window.LogTau0 = std::log(charge.Charge) - rise.Line.Intercept;
  window.LogTau0Error = rise.Line.InterceptError;
  window.Tau0 = std::exp(window.LogTau0);
  window.Tau0Error = ErrorOfLogKnown(window.Tau0, window.LogTau0Error);
  window.Notes = rise.Notes;
  window.Notes.insert(window.Notes.end(), charge.Notes.begin(), charge.Notes.end());
  return window;
}

}  // namespace

TThermalSampling ThermalSampling(const std::vector<std::vector<TCurvePoint>>& curves,
                                 const TBucciSettings& settings, TWindowMethod method,
                                 const TPhysicalConstants& constants) {
  TThermalSampling result;
  for (std::size_t w = 0; w < curves.size(); ++w) {
    try {
      result.Windows.push_back(AnalyseWindow(curves[w], settings, method, constants));
    } catch (const EAnalysisError& failure) {
      // One failed window ends the whole analysis; windows count from 1 in the message.
      throw EAnalysisError("window " + std::to_string(w + 1) + ": " + failure.what());
    }
    const TWindow& window = result.Windows.back();
    result.Plot.push_back({window.Energy, window.LogTau0});
  }
  // Two points always fit a line exactly, so their correlation would prove nothing.
  if (result.Plot.size() < 3) {
    result.Notes.push_back({.Kind = EClassicNote::FewWindows});
    return result;
  }
  const TLineFit line = FitLine(result.Plot);
  if (!(line.Slope < 0) || !(std::fabs(line.Correlation) >= CompensationCorrelation)) {
    result.Notes.push_back({.Kind = EClassicNote::NoCompensation});
    return result;
  }
  // slope = -1 / (k Tc) with k in eV/K, intercept = ln tauc.
  TCompensation compensation;
  compensation.Line = line;
  const long double k = constants.BoltzmannEv();
  // A slope of -40 per eV gives 1 / (8.617e-5 * 40), about 290 K; the negative slope checked above
  // keeps it positive.
  compensation.Temperature = static_cast<double>(-1 / (k * line.Slope));
  compensation.TemperatureError =
      static_cast<double>(compensation.Temperature * line.SlopeError / -line.Slope);
  compensation.Time = std::exp(line.Intercept);
  compensation.TimeError = compensation.Time * line.InterceptError;
  result.Compensation = compensation;
  return result;
}

}  // namespace tscsim
