/*
 * Turns a heating description into its rate and into ln G, the logarithm of the time integral of
 * exp(-theta/T). Linear and hyperbolic heating have closed forms; a record is a chain of linear
 * stretches whose integrals are added in logarithms, row by row. LogHeatingIntegral walks that
 * chain anew for its one temperature, while THeatingIntegral stores the sum at each row and adds
 * just the last partial stretch. The builders check nothing, so CheckHeating has to pass before
 * the other functions index rows or divide by time steps.
 */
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
  // With the larger term in front, the exponent b - a is at most 0 and exp cannot overflow. For a
  // = b = 0 the result is ln 2 = 0.693.
  if (a < b) std::swap(a, b);
  // Adding zero leaves a as it is. This also covers both terms being zero, where b - a would be
  // -inf + inf, a NaN.
  if (b == MinusInfinity) return a;
  return a + std::log1p(std::exp(b - a));
}

// ln of one linear stretch from t0 to t at rate beta: ln(J(t0, t) / beta).
long double LogLinearStretch(long double theta, long double t0, long double t, long double beta) {
  // An empty stretch contributes zero, which LogAddExp then passes over.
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
  // An empty record keeps a start temperature of 0 and is left for CheckHeating to reject, since
  // front() needs at least one row.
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
  // Equal lengths come first because the loop below indexes both vectors with one counter.
  if (times.size() != temperatures.size()) {
    throw EModelInput("the heating record has unequal numbers of times and temperatures");
  }
  if (times.size() < 2) throw EModelInput("the heating record needs at least two rows");
  for (std::size_t i = 0; i < times.size(); ++i) {
    // Finiteness is tested apart from the order: an infinite last time would still count as
    // rising. The row index handed to the exception counts from 0.
    if (!std::isfinite(times[i]))
      throw EHeatingRecordError(i, ERecordFault::TimeNotFinite, "time not finite");
    if (!PositiveFinite(temperatures[i])) {
      throw EHeatingRecordError(i, ERecordFault::TemperatureNotPositive,
                                "temperature not above 0 K");
    }
    if (i == 0) continue;
    // Strictly rising times keep the divisor in SegmentRate above zero; strictly rising
    // temperatures, tested next, keep the rate positive so that its logarithm exists. The negated
    // comparison refuses equal values as well.
    if (!(times[i] > times[i - 1]))
      throw EHeatingRecordError(i, ERecordFault::TimeNotRising, "time does not rise");
    if (!(temperatures[i] > temperatures[i - 1])) {
      throw EHeatingRecordError(i, ERecordFault::TemperatureNotRising, "temperature does not rise");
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

namespace {

// The rate of the record's segment from row i - 1 to row i.
long double SegmentRate(const THeating& heating, std::size_t i) {
  // Widening to long double before subtracting keeps digits that a difference of two close
  // doubles, taken in double, could lose.
  return (static_cast<long double>(heating.Temperatures[i]) - heating.Temperatures[i - 1]) /
         (static_cast<long double>(heating.Times[i]) - heating.Times[i - 1]);
}

// The record's segment [i - 1, i] that holds t: 1 <= i < rows.
std::size_t SegmentOf(const THeating& heating, long double t) {
  // lower_bound finds the first row at or above t, so a t equal to a row belongs to the segment
  // below it. The first row would give 0 and is raised to 1. Rows 300, 310, 320 K: t = 300 and 310
  // give segment 1, 315 gives 2. A t above the last row would give an index past the end, so
  // callers check the range first.
  const std::vector<double>& temperatures = heating.Temperatures;
  const auto found =
      std::lower_bound(temperatures.begin(), temperatures.end(), static_cast<double>(t));
  return std::max<std::size_t>(1, found - temperatures.begin());
}

// ln G at t within segment i, from ln G at row i - 1.
long double LogWithinSegment(const THeating& heating, long double theta, std::size_t i,
                             long double logAtRow, long double t) {
  // G at t is G at the row below plus the stretch from that row at the segment's own rate. With t
  // set to the segment's upper row this yields the next row's value.
  return LogAddExp(
      logAtRow, LogLinearStretch(theta, heating.Temperatures[i - 1], t, SegmentRate(heating, i)));
}

bool InRange(const THeating& heating, long double t) {
  // A NaN temperature fails both comparisons and so counts as outside.
  return t >= HeatingStartTemperature(heating) && t <= HeatingEndTemperature(heating);
}

// gamma of hyperbolic heating, 1/T = 1/To - gamma t, from the rate at To:
// dT/dt = gamma T^2.
long double HyperbolicGamma(const THeating& heating) {
  const long double start = heating.StartTemperature;
  // To 300 K and 1 K/s at the start give gamma = 1/90000 = 1.11e-5 per K s; HeatingRate then
  // returns 4 K/s at 600 K.
  return heating.Rate / (start * start);
}

// ln G for linear and hyperbolic heating.
long double LogClosedForm(const THeating& heating, long double theta, long double t) {
  const long double start = heating.StartTemperature;
  if (heating.Kind == THeatingKind::Linear) {
    return LogLinearStretch(theta, start, t, heating.Rate);
  }
  if (t == start) return MinusInfinity;
  // gamma theta G = e^(-theta/T) (1 - e^(-theta (T - To) / (T To)))
  const long double gamma = HyperbolicGamma(heating);
  // 1/To - 1/T is written as (T - To) / (T To), and expm1 is used, because just above To the two
  // exponentials nearly cancel and their plain difference would lose its digits.
  return -theta / t + std::log(-std::expm1(-theta * (t - start) / (t * start))) -
         std::log(gamma * theta);
}

}  // namespace

long double HeatingRate(const THeating& heating, long double t) {
  switch (heating.Kind) {
    case THeatingKind::Linear:
      return heating.Rate;
    case THeatingKind::Hyperbolic:
      return HyperbolicGamma(heating) * t * t;
    case THeatingKind::Record:
      break;
  }
  return SegmentRate(heating, SegmentOf(heating, t));
}

long double LogHeatingIntegral(const THeating& heating, long double theta, long double t) {
  if (!InRange(heating, t)) return NaN;
  if (heating.Kind != THeatingKind::Record) return LogClosedForm(heating, theta, t);
  const std::size_t segment = SegmentOf(heating, t);
  long double logAtRow = MinusInfinity;
  // Adds up the whole segments below the one that holds t, so each call costs time proportional to
  // the rows passed.
  for (std::size_t i = 1; i < segment; ++i)
    logAtRow = LogWithinSegment(heating, theta, i, logAtRow, heating.Temperatures[i]);
  return LogWithinSegment(heating, theta, segment, logAtRow, t);
}

// The heating is held by reference: it must outlive this object, and its rows must stay unchanged,
// as the sums are taken just once here.
THeatingIntegral::THeatingIntegral(const THeating& heating, long double theta)
    : heating_(heating), theta_(theta) {
  if (heating.Kind != THeatingKind::Record) return;
  // Row 0 stays at -inf, since G is zero at the start; each later row builds on the one before, so
  // the loop must run upwards.
  cumulative_.assign(heating.Times.size(), MinusInfinity);
  for (std::size_t i = 1; i < cumulative_.size(); ++i) {
    cumulative_[i] =
        LogWithinSegment(heating, theta, i, cumulative_[i - 1], heating.Temperatures[i]);
  }
}

long double THeatingIntegral::Log(long double t) const {
  if (!InRange(heating_, t)) return NaN;
  if (heating_.Kind != THeatingKind::Record) return LogClosedForm(heating_, theta_, t);
  const std::size_t segment = SegmentOf(heating_, t);
  // segment is at least 1, so segment - 1 is a valid row even at the record's first temperature.
  return LogWithinSegment(heating_, theta_, segment, cumulative_[segment - 1], t);
}

}  // namespace tscsim
