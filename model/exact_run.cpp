/*
 * Computes a run's current from the closed-form temperature integral, at one temperature or along
 * the whole curve. Both routes share one exponent and prefactor, but only the curve applies the
 * range rules to the exponential.
 */
#include "model/exact_run.h"

#include <cmath>

#include "core/checked_arithmetic.h"
#include "core/extended_precision.h"
#include "model/temperature_integral.h"

namespace tscsim {

namespace {

using namespace checked;

// The exponent -E/kT - (nu/beta) J of the current.
long double ExactExponent(const TRunParameters& p, double t) {
  const long double a = Div(-p.TrapEnergy, Mul(BoltzmannConstant, t));
  const long double c = Div(p.EscapeFrequency, HeatingRateSI(p));
  const long double theta = Div(p.TrapEnergy, BoltzmannConstant);
  return Sub(a, Mul(c, TemperatureIntegral(theta, p.StartTemperature, t)));
}

}  // namespace

std::optional<std::string> CheckExactIntegral(const TRunParameters& params) {
  // Written as a negation so that a NaN energy is refused as well.
  if (!(params.TrapEnergy > 0)) {
    return "the exact integral needs an activation energy above zero";
  }
  return std::nullopt;
}

long double ExactCurrent(const TRunParameters& params, double t) {
  TFloatEnvironmentGuard environment;
  return Mul(std::exp(ExactExponent(params, t)), CurrentPrefactor(params));
}

void ComputeCurveExact(const TRunParameters& params, const TPointHandler& onPoint,
                       const TMathErrorReport& reportMathError) {
  TFloatEnvironmentGuard environment;
  // Made once, outside the loop, so that the single report covers the whole curve and not each
  // point.
  const TMathErrorReport reportOnce = FirstReportOnly(reportMathError);
  const auto stdExp = [](long double x) { return std::exp(x); };
  TCurvePeak peak;
  // The interval must be above zero for the loop to end. Te is a point only if the steps land on
  // it: 300 to 305 by 2 gives 300, 302, 304.
  for (double t = params.StartTemperature; t <= params.EndTemperature;
       t = ToDouble(Add(params.TemperatureInterval, t))) {
    const long double x = ExpWithRangeRules(ExactExponent(params, t), reportOnce, stdExp);
    const TCurvePoint point{t, ToDouble(Mul(x, CurrentPrefactor(params)))};
    // The peak is updated first, so the handler receives one that already takes this point into
    // account.
    UpdatePeak(peak, point);
    onPoint(point, peak);
  }
}

TCurveMethod ExactCurveMethod() {
  return {CheckExactIntegral, ComputeCurveExact};
}

}  // namespace tscsim
