#include "core/curve.h"

#include "core/checked_arithmetic.h"
#include "core/extended_precision.h"

namespace tscsim {

namespace {

using namespace checked;

// The formula of one run, each step in the order and with the roundings that
// the listing's digits depend on.
// TExp is the exponential with its range rules: exp, or an observed one.
template <class TExp>
class TCurveModel {
 public:
  TCurveModel(const TRunParameters& p, const TMathErrorReport& reportMathError, const TExp& exp)
      : p_(p), overflowReport_(FirstReportOnly(reportMathError)), exp_(exp) {}

  // One grid term of the integral: sum := f x h + sum, then T' := h + T'.
  // The hottest loop of a run, so only the roundings to double are checked:
  // with T' > 0, h > 0 and f >= 0 no operand is zero, negative or NaN where
  // that could fault, and a product or sum of two doubles stays inside the
  // extended range.
  void AddSumTerm(double& sum, double& gridTemperature) {
    const long double h = p_.IntegrationStep;
    const long double kT = BoltzmannConstant * static_cast<long double>(gridTemperature);
    const long double f = Exp(ToDouble(-p_.TrapEnergy / kT));
    sum = ToDouble(f * h + sum);
    gridTemperature = ToDouble(h + gridTemperature);
  }

  // The current at temperature t, given the grid sum up to t.
  double Current(double t, double sum) {
    // The end term and the integral.
    const double fo = ToDouble(Exp(ExpArgument(p_.StartTemperature)));
    const long double fT = Exp(ExpArgument(t));
    const double integral = ToDouble(Add(Mul(Add(fT, fo), Mul(p_.IntegrationStep, 0.5L)), sum));
    // The current, in SI units.
    const long double a = Div(-p_.TrapEnergy, Mul(BoltzmannConstant, t));
    long double c = Div(p_.EscapeFrequency, HeatingRateSI(p_));
    c = Mul(c, integral);
    const long double X = Exp(ToDouble(Sub(a, c)));
    return ToDouble(Mul(X, CurrentPrefactor(p_)));
  }

  double StartTemperature() const { return p_.StartTemperature; }
  double EndTemperature() const { return p_.EndTemperature; }

  // T := dT + T.
  double NextPointTemperature(double t) const { return ToDouble(Add(p_.TemperatureInterval, t)); }

 private:
  // -E / (k x T), rounded to double.
  double ExpArgument(double t) const {
    return ToDouble(Div(-p_.TrapEnergy, Mul(BoltzmannConstant, t)));
  }

  long double Exp(double x) { return exp_(x, overflowReport_); }

  const TRunParameters& p_;
  const TMathErrorReport overflowReport_;
  const TExp& exp_;
};

// Runs the point loop; restartSum chooses whether every point integrates
// again from the start temperature.
template <class TExp>
void Compute(const TRunParameters& params, const TPointHandler& onPoint,
             const TMathErrorReport& reportMathError, bool restartSum, const TExp& exp) {
  TFloatEnvironmentGuard environment;
  TCurveModel<TExp> model(params, reportMathError, exp);
  TCurvePeak peak;
  double sum = 0;
  double gridTemperature = model.StartTemperature();
  for (double t = model.StartTemperature(); t <= model.EndTemperature();
       t = model.NextPointTemperature(t)) {
    if (restartSum) {
      sum = 0;
      gridTemperature = model.StartTemperature();
    }
    while (gridTemperature <= t) model.AddSumTerm(sum, gridTemperature);
    const TCurvePoint point{t, model.Current(t, sum)};
    UpdatePeak(peak, point);
    onPoint(point, peak);
  }
}

// The run's own exponential, inlined into the loop.
constexpr auto RunExp = [](double x, const TMathErrorReport& report) { return exp(x, report); };

}  // namespace

void UpdatePeak(TCurvePeak& peak, const TCurvePoint& point) {
  if (!(peak.PeakCurrent >= point.Current)) {
    peak.PeakCurrent = point.Current;
    peak.PeakTemperature = point.Temperature;
  }
}

TMathErrorReport FirstReportOnly(TMathErrorReport report) {
  return [report = std::move(report), reported = false](const std::string& text) mutable {
    if (reported) return;
    reported = true;
    report(text);
  };
}

long double HeatingRateSI(const TRunParameters& params) {
  return checked::Mul(MinuteFactor, params.HeatingRate);
}

long double CurrentPrefactor(const TRunParameters& params) {
  using namespace checked;
  long double charge = Mul(params.TrapDensity, DensityFactor);
  charge = Mul(charge, -ElectronCharge);
  charge = Mul(charge, params.EscapeFrequency);
  const long double area = Mul(params.ElectrodeArea, AreaFactor);
  return Mul(charge, area);
}

void ComputeCurve(const TRunParameters& params, const TPointHandler& onPoint,
                  const TMathErrorReport& reportMathError) {
  Compute(params, onPoint, reportMathError, false, RunExp);
}

void ComputeCurveRestarting(const TRunParameters& params, const TPointHandler& onPoint,
                            const TMathErrorReport& reportMathError) {
  Compute(params, onPoint, reportMathError, true, RunExp);
}

void ComputeCurveWithExp(const TRunParameters& params, const TPointHandler& onPoint,
                         const TMathErrorReport& reportMathError, const TRunExp& runExp) {
  Compute(params, onPoint, reportMathError, false, runExp);
}

}  // namespace tscsim
