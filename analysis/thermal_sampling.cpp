#include "analysis/thermal_sampling.h"

#include <cmath>
#include <cstddef>

namespace tscsim {

TThermalSampling ThermalSampling(const std::vector<std::vector<TCurvePoint>>& curves,
                                 const TBucciSettings& settings,
                                 const TPhysicalConstants& constants) {
  TThermalSampling result;
  for (std::size_t w = 0; w < curves.size(); ++w) {
    try {
      result.Windows.push_back(BucciFieschi(curves[w], settings, constants));
    } catch (const EAnalysisError& failure) {
      throw EAnalysisError("window " + std::to_string(w + 1) + ": " + failure.what());
    }
    const TBucciFieschi& window = result.Windows.back();
    result.Plot.push_back({window.Energy, window.LogTau0});
  }
  if (result.Plot.size() < 3) {
    result.Warnings.push_back("fewer than three windows: no compensation plot");
    return result;
  }
  const TLineFit line = FitLine(result.Plot);
  if (!(line.Slope < 0) || !(std::fabs(line.Correlation) >= CompensationCorrelation)) {
    result.Warnings.push_back(
        "the windows do not lie on a line of falling ln tau0 against E: "
        "no compensation");
    return result;
  }
  // slope = -1 / (k Tc) with k in eV/K, intercept = ln tauc.
  TCompensation compensation;
  compensation.Line = line;
  const long double k = constants.BoltzmannEv();
  compensation.Temperature = static_cast<double>(-1 / (k * line.Slope));
  compensation.TemperatureError =
      static_cast<double>(compensation.Temperature * line.SlopeError / -line.Slope);
  compensation.Time = std::exp(line.Intercept);
  compensation.TimeError = compensation.Time * line.InterceptError;
  result.Compensation = compensation;
  return result;
}

}  // namespace tscsim
