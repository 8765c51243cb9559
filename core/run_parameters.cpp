#include "core/run_parameters.h"

#include <cmath>

#include "core/extended_precision.h"
#include "core/parse_real.h"

namespace tscsim {

TRunParameters ReadParameters(const TInputTexts& texts, char decimalSeparator) {
  TFloatEnvironmentGuard environment;
  const auto read = [&](int field) { return ParseReal(texts[field], decimalSeparator); };
  TRunParameters p;
  p.ActivationEnergy = read(0);
  p.TrapEnergy = static_cast<double>(static_cast<long double>(p.ActivationEnergy) *
                                     static_cast<long double>(ElementaryCharge));
  p.EscapeFrequency = read(1);
  p.TrapDensity = read(2);
  p.StartTemperature = read(3);
  p.EndTemperature = read(4);
  p.HeatingRate = read(5);
  p.ElectrodeArea = read(6);
  p.IntegrationStep = read(7);
  p.TemperatureInterval = read(8);
  return p;
}

std::optional<std::string> CheckTemperatures(const TRunParameters& p) {
  if (!(p.StartTemperature > 0)) return "絶対温度は正の値しかとり得ません";
  if (!(p.EndTemperature > 0)) return "絶対温度は正の値しかとり得ません";
  if (!(p.EndTemperature >= p.StartTemperature)) return "開始温度と終了温度の大小関係が違います";
  return std::nullopt;
}

namespace {

// A step at least one unit in the last place of the end temperature advances
// every temperature of the run, since no temperature of the run is above it
// (the accumulation rounds an extended sum to double, so half a unit is not
// enough to be sure).
bool AdvancesEveryTemperature(double step, double endTemperature) {
  const double unit = std::nextafter(endTemperature, INFINITY) - endTemperature;
  return step >= unit;
}

// How many steps of this size the run's temperature range holds.
long double StepsInRange(const TRunParameters& p, double step) {
  return (static_cast<long double>(p.EndTemperature) - p.StartTemperature) / step;
}

}  // namespace

std::optional<std::string> CheckSettings(const TRunParameters& p) {
  if (!(p.IntegrationStep > 0)) return "積分精度は正の値しかとり得ません";
  if (!(p.TemperatureInterval > 0)) return "温度間隔は正の値しかとり得ません";
  if (!AdvancesEveryTemperature(p.IntegrationStep, p.EndTemperature) ||
      StepsInRange(p, p.IntegrationStep) > MaxIntegrationSteps) {
    return "積分精度が小さすぎます（積分の刻みは10億個まで）";
  }
  if (!AdvancesEveryTemperature(p.TemperatureInterval, p.EndTemperature) ||
      StepsInRange(p, p.TemperatureInterval) >= MaxCurvePoints) {
    return "温度間隔が小さすぎます（計算する点は1000万個まで）";
  }
  return std::nullopt;
}

}  // namespace tscsim
