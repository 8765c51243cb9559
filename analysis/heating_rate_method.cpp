/*
 * Turns peak temperatures measured at several heating rates into a trap energy and frequency. Each
 * peak becomes one plot point, and a plain line fit gives the first slope. When every peak has an
 * error, that slope sets the sigmas of the weighted refits that replace the line. Energy,
 * frequency and their errors are then read from the final line.
 */
#include "analysis/heating_rate_method.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "analysis/log_error.h"

namespace tscsim {

THeatingRateMethod HeatingRateMethod(const std::vector<TRatePeak>& peaks,
                                     const TPhysicalConstants& constants) {
  THeatingRateMethod result;
  bool distinct = false;
  for (const TRatePeak& peak : peaks) {
    if (!(peak.HeatingRate > 0) || !(peak.Temperature > 0)) {
      throw EAnalysisError("heating rates and peak temperatures must be above zero");
    }
    // Comparing with the first rate is enough: 1, 1, 2 is distinct at the third peak. An empty
    // list leaves this false and so throws below.
    distinct = distinct || peak.HeatingRate != peaks.front().HeatingRate;
    result.Plot.push_back(
        {1 / peak.Temperature, std::log(peak.Temperature * peak.Temperature / peak.HeatingRate)});
  }
  if (!distinct) throw EAnalysisError("the heating-rate method needs at least two distinct rates");
  result.Line = FitLine(result.Plot);
  const bool weighted = std::all_of(peaks.begin(), peaks.end(),
                                    [](const TRatePeak& p) { return p.TemperatureError > 0; });
  // An error dT of Tm moves its point along (-dT / Tm^2, 2 dT / Tm): across a
  // line of slope theta by (2 / Tm + theta / Tm^2) dT in y.
  for (int round = 0; round < 2 && weighted && result.Line.Slope > 0; ++round) {
    // The sigmas need the slope they help to fit, hence the second round. At Tm = 400, theta =
    // 10000 and dT = 1, sigma is 0.005 + 0.0625 = 0.0675.
    std::vector<double> sigmas;
    for (const TRatePeak& peak : peaks) {
      sigmas.push_back(
          (2 / peak.Temperature + result.Line.Slope / (peak.Temperature * peak.Temperature)) *
          peak.TemperatureError);
    }
    result.Line = FitWeightedLine(result.Plot, sigmas);
  }
  // Two points fix a line exactly, so their scatter tells nothing. Errors are only widened, and
  // the covariance, a product of two errors, takes the square.
  if (weighted && peaks.size() > 2 && result.Line.Scatter > 1) {
    result.Line.SlopeError *= result.Line.Scatter;
    result.Line.InterceptError *= result.Line.Scatter;
    result.Line.Covariance *= result.Line.Scatter * result.Line.Scatter;
  }
  const long double theta = result.Line.Slope;  // E / k
  // Negated so that a NaN slope throws too.
  if (!(theta > 0)) {
    throw EAnalysisError("the peak does not move to higher temperatures at higher rates");
  }
  const long double k = constants.BoltzmannEv();
  result.Energy = static_cast<double>(theta * k);
  result.EnergyError = static_cast<double>(result.Line.SlopeError * k);
  // nu = theta exp(-intercept); the variance of ln nu takes the covariance in.
  result.Frequency = static_cast<double>(theta * std::exp(-result.Line.Intercept));
  const long double relativeSlope = result.Line.SlopeError / theta;
  // As ln nu = ln theta - intercept, the covariance enters with a minus sign.
  const long double logVariance = relativeSlope * relativeSlope +
                                  result.Line.InterceptError * result.Line.InterceptError -
                                  2 * result.Line.Covariance / theta;
  const auto logError = static_cast<double>(std::sqrt(logVariance));
  result.FrequencyError = ErrorOfLogKnown(result.Frequency, logError);
  NoteLooseFrequency(result.Notes, logError);
  if (peaks.size() < 3 && !weighted) {
    result.Notes.push_back({.Kind = EClassicNote::TwoRates});
  }
  return result;
}

}  // namespace tscsim
