/*
 * Each peak becomes a point of 1/Tm and ln(Tm^2 / beta); the energy is read from the fitted line's
 * slope, the frequency from slope and intercept together, and the fit's errors are carried into
 * both.
 */
#include "analysis/heating_rate_method.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace tscsim {

THeatingRateMethod HeatingRateMethod(const std::vector<TRatePeak>& peaks,
                                     const TPhysicalConstants& constants) {
  THeatingRateMethod result;
  bool distinct = false;
  for (const TRatePeak& peak : peaks) {
    // The negated comparisons also reject NaN, which a plain <= 0 test would let through to the
    // fit.
    if (!(peak.HeatingRate > 0) || !(peak.Temperature > 0)) {
      throw EAnalysisError("heating rates and peak temperatures must be above zero");
    }
    // Comparing with the first rate is enough: 1, 1, 2 K/s turns true at the third peak, while
    // equal rates or no peaks leave it false.
    distinct = distinct || peak.HeatingRate != peaks.front().HeatingRate;
    result.Plot.push_back(
        {1 / peak.Temperature, std::log(peak.Temperature * peak.Temperature / peak.HeatingRate)});
  }
  if (!distinct) throw EAnalysisError("the heating-rate method needs at least two distinct rates");
  result.Line = FitLine(result.Plot);
  const long double theta = result.Line.Slope;  // E / k
  if (!(theta > 0)) {
    throw EAnalysisError("the peak does not move to higher temperatures at higher rates");
  }
  const long double k = constants.BoltzmannEv();
  // A slope of 10000 K gives about 0.862 eV.
  result.Energy = static_cast<double>(theta * k);
  result.EnergyError = static_cast<double>(result.Line.SlopeError * k);
  // nu = theta exp(-intercept); the variance of ln nu takes the covariance in.
  result.Frequency = static_cast<double>(theta * std::exp(-result.Line.Intercept));
  // ln nu = ln theta - intercept has derivatives 1/theta and -1, hence the minus before the
  // covariance.
  const long double relativeSlope = result.Line.SlopeError / theta;
  const long double logVariance = relativeSlope * relativeSlope +
                                  result.Line.InterceptError * result.Line.InterceptError -
                                  2 * result.Line.Covariance / theta;
  result.FrequencyError = static_cast<double>(result.Frequency * std::sqrt(logVariance));
  // Two distinct rates are already assured, so this means exactly two peaks: the line meets both
  // and leaves no scatter to judge it by.
  if (peaks.size() < 3) {
    result.Notes.push_back({.Kind = EClassicNote::TwoRates});
  }
  return result;
}

}  // namespace tscsim
