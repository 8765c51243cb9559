// How the sample is heated, and the time integral of a thermally activated
// rate along it,
//   G(T) = integral over the time from the start until T is reached of exp(-theta/T(t)) dt,
// which is all the kinetics need to know of the heating. Three forms:
//   linear      T = To + beta t:        G = J(T) / beta, J the temperature integral;
//   hyperbolic  1/T = 1/To - gamma t:   G = (exp(-theta/T) - exp(-theta/To)) / (gamma theta),
//               with gamma = beta0 / To^2 from the rate beta0 at To;
//   record      times and temperatures read from a file, T linear in t between rows: each
//               row-to-row segment adds J(Ti, Ti+1) / beta_i with its own rate beta_i.
#pragma once

#include <vector>

namespace tscsim {

enum class THeatingKind { Linear, Hyperbolic, Record };

struct THeating {
  THeatingKind Kind = THeatingKind::Linear;
  double StartTemperature = 0;       // K, linear and hyperbolic
  double Rate = 0;                   // K/s; for hyperbolic heating the rate at StartTemperature
  std::vector<double> Times;         // s, rising, record only
  std::vector<double> Temperatures;  // K, rising, record only
};

THeating LinearHeating(double startTemperature, double rate);
THeating HyperbolicHeating(double startTemperature, double rateAtStart);
THeating RecordedHeating(std::vector<double> times, std::vector<double> temperatures);

// Throws EModelInput when the heating cannot be used: a start temperature or
// rate that is not positive and finite; a record of fewer than two rows, or
// whose times or temperatures do not rise (the message names the row, 1 for
// the first).
void CheckHeating(const THeating& heating);

// The temperatures the heating covers: [To, +inf) for linear and hyperbolic
// heating (the hyperbolic one reaches any temperature before t = 1/(gamma To)),
// the record's first and last temperatures for a record.
double HeatingStartTemperature(const THeating& heating);
double HeatingEndTemperature(const THeating& heating);

// The rate dT/dt (K/s) at temperature t within the heating's range: beta for
// linear heating, gamma t^2 for hyperbolic, the rate of the record's segment
// that holds t (at a row, of the segment below it).
long double HeatingRate(const THeating& heating, long double t);

// ln G at temperature t (K) for one activation temperature theta = E/k (K),
// taken once: a record's segments up to t are summed for this t alone. -inf
// at the heating's start, NaN outside its range. In the caller's
// floating-point environment, as LogReleaseRate.
long double LogHeatingIntegral(const THeating& heating, long double theta, long double t);

// ln G(T) for one activation temperature theta = E/k (K), prepared once per
// theta so that a record's segments are summed once for many temperatures.
class THeatingIntegral {
 public:
  THeatingIntegral(const THeating& heating, long double theta);

  // ln G at temperature t (K) within the heating's range; -inf at its start,
  // NaN outside the range. In the caller's floating-point environment, as
  // LogReleaseRate.
  long double Log(long double t) const;

 private:
  const THeating& heating_;
  long double theta_;
  std::vector<long double> cumulative_;  // record: ln G at each row
};

}  // namespace tscsim
