#include "model/exact_run.h"

#include <cmath>

#include "core/checked_arithmetic.h"
#include "model/temperature_integral.h"
#include "core/extended_precision.h"

namespace tscsim {

namespace {

using namespace checked;

// The exponent -E/kT - (nu/beta) J of the current and its prefactor q Nt nu S.
struct TExactCurrentTerms {
  long double Exponent = 0;
  long double Prefactor = 0;
};

TExactCurrentTerms ExactCurrentTerms(const TRunParameters& p, double t) {
  const long double a = Div(-p.TrapEnergy, Mul(BoltzmannConstant, t));
  const long double r = Mul(MinuteFactor, p.HeatingRate);
  const long double c = Div(p.EscapeFrequency, r);
  const long double integral = ExactTemperatureIntegral(p.TrapEnergy, p.StartTemperature, t);
  long double prefactor = Mul(p.TrapDensity, DensityFactor);
  prefactor = Mul(prefactor, -ElectronCharge);
  prefactor = Mul(prefactor, p.EscapeFrequency);
  prefactor = Mul(prefactor, Mul(p.ElectrodeArea, AreaFactor));
  return {Sub(a, Mul(c, integral)), prefactor};
}

// e^x in extended precision with the range rules of the numerical run.
long double RangedExp(long double x, const TMathErrorReport& reportOverflow) {
  if (x >= ExpOverflowArgument) {
    reportOverflow(ExpOverflowReport);
    return HUGE_VALL;
  }
  if (x <= ExpUnderflowArgument) return 0;
  return std::exp(x);
}

}  // namespace

std::optional<std::string> CheckExactIntegral(const TRunParameters& params) {
  if (!(params.TrapEnergy > 0)) {
    return "the exact integral needs an activation energy above zero";
  }
  return std::nullopt;
}

long double ExactCurrent(const TRunParameters& params, double t) {
  TFloatEnvironmentGuard environment;
  const TExactCurrentTerms terms = ExactCurrentTerms(params, t);
  return Mul(std::exp(terms.Exponent), terms.Prefactor);
}

void ComputeCurveExact(const TRunParameters& params, const TPointHandler& onPoint,
                       const TMathErrorReport& reportMathError) {
  TFloatEnvironmentGuard environment;
  const TMathErrorReport reportOnce = FirstReportOnly(reportMathError);
  TCurvePeak peak;
  for (double t = params.StartTemperature; t <= params.EndTemperature;
       t = ToDouble(Add(params.TemperatureInterval, t))) {
    const TExactCurrentTerms terms = ExactCurrentTerms(params, t);
    const TCurvePoint point{t,
                            ToDouble(Mul(RangedExp(terms.Exponent, reportOnce), terms.Prefactor))};
    UpdatePeak(peak, point);
    onPoint(point, peak);
  }
}

TCurveMethod ExactCurveMethod() {
  return {CheckExactIntegral, ComputeCurveExact};
}

}  // namespace tscsim
