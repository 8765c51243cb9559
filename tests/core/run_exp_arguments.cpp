#include "tests/core/run_exp_arguments.h"

#include <cmath>

#include "core/checked_arithmetic.h"
#include "core/exp.h"
#include "core/extended_precision.h"

namespace tscsim {

TRunExpArguments CollectRunExpArguments(const TRunParameters& p) {
  using namespace checked;
  TFloatEnvironmentGuard environment;
  TRunExpArguments run;
  const auto argument = [&](double t) {
    return ToDouble(Div(-p.TrapEnergy, Mul(BoltzmannConstant, t)));
  };
  const auto exponential = [&](double x) -> long double {
    run.Arguments.push_back(x);
    if (x >= ExpOverflowArgument) return INFINITY;
    if (x <= ExpUnderflowArgument) return 0;
    return ExpExtendedMpfr(x);
  };

  double sum = 0;
  double grid = p.StartTemperature;
  for (double t = p.StartTemperature; t <= p.EndTemperature;
       t = ToDouble(Add(p.TemperatureInterval, t))) {
    while (grid <= t) {
      sum = ToDouble(Add(Mul(exponential(argument(grid)), p.IntegrationStep), sum));
      grid = ToDouble(Add(p.IntegrationStep, grid));
    }
    const double fo = ToDouble(exponential(argument(p.StartTemperature)));
    const long double fT = exponential(argument(t));
    const double integral = ToDouble(Add(Mul(Add(fT, fo), Mul(p.IntegrationStep, 0.5L)), sum));
    const long double a = Div(-p.TrapEnergy, Mul(BoltzmannConstant, t));
    const long double c = Mul(Div(p.EscapeFrequency, Mul(MinuteFactor, p.HeatingRate)), integral);
    const long double X = exponential(ToDouble(Sub(a, c)));
    long double charge = Mul(p.TrapDensity, DensityFactor);
    charge = Mul(charge, -ElectronCharge);
    charge = Mul(charge, p.EscapeFrequency);
    charge = Mul(charge, Mul(p.ElectrodeArea, AreaFactor));
    run.Points.push_back({t, ToDouble(Mul(X, charge))});
  }
  return run;
}

}  // namespace tscsim
