#include "model/energy_distribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/adaptive_quadrature.h"

namespace tscsim {

namespace {

constexpr long double MinusInfinity = -std::numeric_limits<long double>::infinity();
constexpr long double NegligibleLog = 80;  // e^-80 of the maximum is nothing
constexpr long double LowestEnergyFraction = 1e-3L;

// ln of the integrand at energy e: the normal density without its
// normalisation, times the first-order release rate.
class TLogIntegrand {
 public:
  TLogIntegrand(const TTrapLevel& level, const THeating& heating, long double t,
                const TPhysicalConstants& constants)
      : level_(level),
        heating_(heating),
        t_(t),
        constants_(constants),
        logFrequency_(std::log(static_cast<long double>(level.Frequency))) {
    first_.Frequency = level.Frequency;
  }

  long double operator()(long double e) const {
    const long double z = (e - level_.Energy) / level_.Sigma;
    const long double theta = constants_.ActivationTemperature(e);
    const long double logG = LogHeatingIntegral(heating_, theta, t_);
    return -z * z / 2 + LogReleaseRate(first_, theta, logFrequency_, t_, logG);
  }

 private:
  const TTrapLevel& level_;
  const THeating& heating_;
  long double t_;
  const TPhysicalConstants& constants_;
  long double logFrequency_;
  TTrapLevel first_;
};

// The maximum of the concave h on [low, high] by golden section, to within
// tolerance.
long double GoldenSectionMaximum(const TLogIntegrand& h, long double low, long double high,
                                 long double tolerance) {
  const long double ratio = (std::sqrt(5.0L) - 1) / 2;
  long double a = high - ratio * (high - low), b = low + ratio * (high - low);
  long double ha = h(a), hb = h(b);
  while (high - low > tolerance) {
    if (ha < hb) {
      low = a;
      a = b;
      ha = hb;
      b = low + ratio * (high - low);
      hb = h(b);
    } else {
      high = b;
      b = a;
      hb = ha;
      a = high - ratio * (high - low);
      ha = h(a);
    }
  }
  return (low + high) / 2;
}

}  // namespace

long double LogGaussianReleaseRate(const TTrapLevel& level, const THeating& heating, long double t,
                                   const TPhysicalConstants& constants) {
  if (!(t >= HeatingStartTemperature(heating) && t <= HeatingEndTemperature(heating))) {
    return std::numeric_limits<long double>::quiet_NaN();
  }
  const TLogIntegrand h(level, heating, t, constants);
  const long double mean = level.Energy, sigma = level.Sigma;
  const long double kT = constants.BoltzmannEv() * t;
  const long double floor = mean * LowestEnergyFraction;

  // Bracket the maximum: h rises at mean - sigma^2/kT; walk up until it falls.
  const long double low = std::max(floor, mean - sigma * sigma / kT);
  long double high = std::max(low, mean) + sigma, step = sigma;
  for (long double previous = h(high); step < mean * 1e6L;) {
    const long double next = h(high + step);
    high += step;
    if (next <= previous && previous != MinusInfinity) break;
    previous = next;
    step *= 2;
  }
  const long double scale = std::min(sigma, kT);
  const long double peak = GoldenSectionMaximum(h, low, high, scale / 16);
  const long double top = h(peak);
  if (top == MinusInfinity || std::isnan(top)) return top;

  // Widen until the integrand is negligible on each side, then bisect to the
  // point where it falls below e^-80 of the maximum (to within an eighth).
  const auto edge = [&](long double direction) {
    long double inside = 0, outside = scale;
    for (; outside < mean * 1e6L; inside = outside, outside *= 2) {
      if (peak + direction * outside <= floor) return floor;
      if (h(peak + direction * outside) < top - NegligibleLog) break;
    }
    while (outside - inside > outside / 8) {
      const long double middle = (inside + outside) / 2;
      (h(peak + direction * middle) < top - NegligibleLog ? outside : inside) = middle;
    }
    return peak + direction * outside;
  };
  const long double left = edge(-1), right = edge(+1);
  const TQuadrature integral =
      IntegrateAdaptive([&](long double e) { return std::exp(h(e) - top); }, {left, peak, right},
                        EnergyQuadratureTolerance);
  // The normal density's factor 1 / (sigma sqrt(2 pi)).
  return top + std::log(integral.Value) -
         std::log(sigma * std::sqrt(2 * std::numbers::pi_v<long double>));
}

}  // namespace tscsim
