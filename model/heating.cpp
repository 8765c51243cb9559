#include "model/heating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/model_input.h"
#include "model/temperature_integral.h"

namespace tscsim {

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double MinusInfinity = -std::numeric_limits<long double>::infinity();

bool PositiveFinite(double value) {
  return value > 0 && std::isfinite(value);
}

// ln(e^a + e^b) without overflow.
long double LogAddExp(long double a, long double b) {
  if (a < b) std::swap(a, b);
  if (b == MinusInfinity) return a;
  return a + std::log1p(std::exp(b - a));
}

// ln of one linear stretch from t0 to t at rate beta: ln(J(t0, t) / beta).
long double LogLinearStretch(long double theta, long double t0, long double t, long double beta) {
  if (t <= t0) return MinusInfinity;
  return LogTemperatureIntegral(theta, t0, t) - std::log(beta);
}

}  // namespace

THeating LinearHeating(double startTemperature, double rate) {
  return {THeatingKind::Linear, startTemperature, rate, {}, {}};
}

THeating HyperbolicHeating(double startTemperature, double rateAtStart) {
  return {THeatingKind::Hyperbolic, startTemperature, rateAtStart, {}, {}};
}

THeating RecordedHeating(std::vector<double> times, std::vector<double> temperatures) {
  THeating heating{THeatingKind::Record, 0, 0, std::move(times), std::move(temperatures)};
  if (!heating.Temperatures.empty()) heating.StartTemperature = heating.Temperatures.front();
  return heating;
}

void CheckHeating(const THeating& heating) {
  if (heating.Kind != THeatingKind::Record) {
    if (!PositiveFinite(heating.StartTemperature)) {
      throw EModelInput("the start temperature must be above 0 K");
    }
    if (!PositiveFinite(heating.Rate)) throw EModelInput("the heating rate must be above 0");
    return;
  }
  const std::vector<double>& times = heating.Times;
  const std::vector<double>& temperatures = heating.Temperatures;
  if (times.size() != temperatures.size()) {
    throw EModelInput("the heating record has unequal numbers of times and temperatures");
  }
  if (times.size() < 2) throw EModelInput("the heating record needs at least two rows");
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (!std::isfinite(times[i])) throw EHeatingRecordError(i, "time not finite");
    if (!PositiveFinite(temperatures[i])) {
      throw EHeatingRecordError(i, "temperature not above 0 K");
    }
    if (i == 0) continue;
    if (!(times[i] > times[i - 1])) throw EHeatingRecordError(i, "time does not rise");
    if (!(temperatures[i] > temperatures[i - 1])) {
      throw EHeatingRecordError(i, "temperature does not rise");
    }
  }
}

double HeatingStartTemperature(const THeating& heating) {
  return heating.Kind == THeatingKind::Record ? heating.Temperatures.front()
                                              : heating.StartTemperature;
}

double HeatingEndTemperature(const THeating& heating) {
  return heating.Kind == THeatingKind::Record ? heating.Temperatures.back()
                                              : std::numeric_limits<double>::infinity();
}

THeatingIntegral::THeatingIntegral(const THeating& heating, long double theta)
    : heating_(heating), theta_(theta) {
  if (heating.Kind != THeatingKind::Record) return;
  const std::vector<double>& times = heating.Times;
  const std::vector<double>& temperatures = heating.Temperatures;
  cumulative_.assign(times.size(), MinusInfinity);
  for (std::size_t i = 1; i < times.size(); ++i) {
    const long double t0 = temperatures[i - 1], t1 = temperatures[i];
    const long double beta = (t1 - t0) / (static_cast<long double>(times[i]) - times[i - 1]);
    cumulative_[i] = LogAddExp(cumulative_[i - 1], LogLinearStretch(theta, t0, t1, beta));
  }
}

long double THeatingIntegral::Log(long double t) const {
  const long double start = HeatingStartTemperature(heating_);
  if (!(t >= start && t <= HeatingEndTemperature(heating_))) return NaN;
  switch (heating_.Kind) {
    case THeatingKind::Linear:
      return LogLinearStretch(theta_, start, t, heating_.Rate);
    case THeatingKind::Hyperbolic: {
      if (t == start) return MinusInfinity;
      // gamma theta G = e^(-theta/T) (1 - e^(-theta (T - To) / (T To)))
      const long double gamma = heating_.Rate / (start * start);
      return -theta_ / t + std::log(-std::expm1(-theta_ * (t - start) / (t * start))) -
             std::log(gamma * theta_);
    }
    case THeatingKind::Record: {
      const std::vector<double>& temperatures = heating_.Temperatures;
      // The segment [i-1, i] that holds t.
      const std::size_t i = std::max<std::size_t>(
          1, std::lower_bound(temperatures.begin(), temperatures.end(), static_cast<double>(t)) -
                 temperatures.begin());
      const long double t0 = temperatures[i - 1];
      const long double beta =
          (temperatures[i] - t0) /
          (static_cast<long double>(heating_.Times[i]) - heating_.Times[i - 1]);
      return LogAddExp(cumulative_[i - 1], LogLinearStretch(theta_, t0, t, beta));
    }
  }
  return NaN;
}

}  // namespace tscsim
