#include "analysis/level_kinetics.h"

#include <cmath>

#include "core/extended_precision.h"
#include "model/temperature_integral.h"

namespace tscsim {

namespace {

// First order: I = Q nu exp(-x - D), x = theta/T, D = (nu/beta) J(T), with the
// exact integral J = T E2(x) - To E2(xo) and its slope in theta,
//   dJ/dtheta = -(E1(x) - E1(xo)),
// where E1 follows from the same E2: e^x E1(x) = (1 - e^x E2(x)) / x.
class TFirstOrder : public TLevelKinetics {
 public:
  std::size_t ExtraParameters() const override { return 0; }

  void Evaluate(const TLevelValues& level, long double beta, long double startTemperature,
                std::span<const double> temperatures,
                std::span<TLevelPoint> points) const override {
    TFloatEnvironmentGuard environment;
    const long double theta = level.Theta;
    const long double xo = theta / startTemperature;
    const long double scaledE2o = ScaledExpIntegralE2(xo);
    const long double scaledE1o = (1 - scaledE2o) / xo;
    // The lower limit's terms To E2(xo) and E1(xo), the same at every point.
    const long double expo = std::exp(-xo);
    const long double lowerJ = startTemperature * scaledE2o * expo;
    const long double lowerE1 = scaledE1o * expo;
    const long double rate = std::exp(level.LogFrequency) / beta;  // nu / beta
    const long double logPrefactor = level.LogCharge + level.LogFrequency;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      const long double t = temperatures[i];
      const long double x = theta / t;
      long double j = 0, dj = 0;
      if (t > startTemperature) {
        const long double scaledE2 = ScaledExpIntegralE2(x);
        const long double scaledE1 = (1 - scaledE2) / x;
        const long double ex = std::exp(-x);
        j = ex * t * scaledE2 - lowerJ;
        dj = -(ex * scaledE1 - lowerE1);
      }
      const long double depletion = rate * j;
      TLevelPoint& p = points[i];
      p.Current = std::exp(logPrefactor - x - depletion);
      p.dLogCharge = p.Current;
      p.dLogFrequency = p.Current * (1 - depletion);
      p.dTheta = p.Current * (-1 / t - rate * dj);
    }
  }
};

}  // namespace

std::string KineticsName(EKinetics kinetics) {
  switch (kinetics) {
    case EKinetics::First:
      return "first";
  }
  return {};
}

const TLevelKinetics& LevelKinetics(EKinetics kinetics) {
  static const TFirstOrder firstOrder;
  switch (kinetics) {
    case EKinetics::First:
      return firstOrder;
  }
  return firstOrder;
}

}  // namespace tscsim
