/*
 * Maps time to temperature within one step and back, for steps that hold a temperature and for
 * ramps given by a rate or by a record. A ramp's duration is the time of its end temperature, and
 * its output points are spaced in temperature, then turned into times by the same function.
 * StepTemperature is the inverse, so a change to one formula needs the matching change in the
 * other.
 */
#include "model/band_steps.h"

#include <algorithm>
#include <cstddef>

namespace tscsim {

namespace {

// The time after the step's start at which the heating or cooling reaches t.
double TimeAtTemperature(const TBandStep& step, double t) {
  const THeating& h = step.Heating;
  const double t0 = h.StartTemperature;
  // Rate is a positive magnitude here too: 300 K to 280 K at 2 K/s gives 10 s.
  if (step.Kind == TBandStepKind::Cool) return (t0 - t) / h.Rate;
  switch (h.Kind) {
    case THeatingKind::Linear:
      return (t - t0) / h.Rate;
    case THeatingKind::Hyperbolic:
      // gamma = beta / To^2: (1/To - 1/T) / gamma = To^2 (T - To) / (beta To T).
      return t0 * (t - t0) / (h.Rate * t);
    case THeatingKind::Record:
      break;
  }
  const std::vector<double>& times = h.Times;
  const std::vector<double>& temps = h.Temperatures;
  const auto upper = std::upper_bound(temps.begin(), temps.end(), t);
  std::size_t i = static_cast<std::size_t>(upper - temps.begin());
  // The clamp keeps a row on both sides, so the last temperature uses the final segment; at least
  // two rows are needed. With rows (5 s, 300 K), (15 s, 310 K), (25 s, 330 K), t = 320 gives i =
  // 2, fraction 0.5 and 20 - 5 = 15 s.
  i = std::clamp<std::size_t>(i, 1, temps.size() - 1);
  const double fraction = (t - temps[i - 1]) / (temps[i] - temps[i - 1]);
  return times[i - 1] + fraction * (times[i] - times[i - 1]) - times.front();
}

bool HoldsTemperature(const TBandStep& step) {
  return step.Kind == TBandStepKind::Irradiate || step.Kind == TBandStepKind::Pause;
}

}  // namespace

double StepDuration(const TBandStep& step) {
  if (HoldsTemperature(step)) return step.Time;
  return TimeAtTemperature(step, step.EndTemperature);
}

double StepTemperature(const TBandStep& step, double t) {
  if (HoldsTemperature(step)) return step.Temperature;
  const THeating& h = step.Heating;
  const double t0 = h.StartTemperature;
  if (step.Kind == TBandStepKind::Cool) return t0 - h.Rate * t;
  switch (h.Kind) {
    case THeatingKind::Linear:
      return t0 + h.Rate * t;
    // The denominator reaches zero at t = To / Rate; a finite end temperature is reached before
    // that.
    case THeatingKind::Hyperbolic:
      // 1/T = 1/To - (beta/To^2) t.
      return t0 / (1 - h.Rate / t0 * t);
    case THeatingKind::Record:
      break;
  }
  const std::vector<double>& times = h.Times;
  const std::vector<double>& temps = h.Temperatures;
  // Step time counts from the first row, whose own time need not be zero.
  const double at = times.front() + t;
  const auto upper = std::upper_bound(times.begin(), times.end(), at);
  std::size_t i = static_cast<std::size_t>(upper - times.begin());
  i = std::clamp<std::size_t>(i, 1, times.size() - 1);
  const double fraction = (at - times[i - 1]) / (times[i] - times[i - 1]);
  return temps[i - 1] + fraction * (temps[i] - temps[i - 1]);
}

double StepPairRate(const TBandStep& step) {
  return step.Kind == TBandStepKind::Irradiate ? step.PairRate : 0;
}

std::vector<double> StepOutputTimes(const TBandStep& step) {
  std::vector<double> times;
  const int n = step.Points;
  const double duration = StepDuration(step);
  const double from = HoldsTemperature(step) ? 0 : HeatingStartTemperature(step.Heating);
  const double to = HoldsTemperature(step) ? duration : step.EndTemperature;
  // The start (k = 0) is left out, and the end is appended as the exact duration, free of
  // interpolation rounding.
  for (int k = 1; k < n; ++k) {
    const double at = from + (to - from) * k / n;
    const double t = HoldsTemperature(step) ? at : TimeAtTemperature(step, at);
    // Points closer than the doubles can tell apart are left out.
    if (t > (times.empty() ? 0 : times.back()) && t < duration) times.push_back(t);
  }
  times.push_back(duration);
  return times;
}

}  // namespace tscsim
