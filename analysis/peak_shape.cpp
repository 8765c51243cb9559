#include "analysis/peak_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

#include "analysis/line_fit.h"
#include "analysis/peak_top.h"
#include "model/first_order.h"

namespace tscsim {

namespace {

// E = c k Tm^2 / width - b 2 k Tm.
double Energy(long double c, long double b, double tm, double width, long double boltzmannEv) {
  return static_cast<double>(c * boltzmannEv * tm * tm / width - b * 2 * boltzmannEv * tm);
}

}  // namespace

double ChenTauEnergy(double tm, double tau, double symmetryFactor, long double boltzmannEv) {
  const long double mu = symmetryFactor - static_cast<long double>(FirstOrderSymmetryFactor);
  return Energy(1.51L + 3.0L * mu, 1.58L + 4.2L * mu, tm, tau, boltzmannEv);
}

TChenEnergies ChenEnergies(double tm, double tau, double delta, double omega,
                           long double boltzmannEv) {
  const double symmetryFactor = delta / omega;
  const long double mu = delta / static_cast<long double>(omega) - 0.42L;
  return {ChenTauEnergy(tm, tau, symmetryFactor, boltzmannEv),
          Energy(0.976L + 7.3L * mu, 0, tm, delta, boltzmannEv),
          Energy(2.52L + 10.2L * mu, 1, tm, omega, boltzmannEv)};
}

TFrequencyEstimate FirstOrderPeakFrequency(double energy, double energyError, double tm,
                                           double tmError, double heatingRate,
                                           long double boltzmannEv) {
  const auto logFrequency = [&](long double e, long double t) {
    return LogFirstOrderFrequency(e / boltzmannEv, t, heatingRate);
  };
  const long double value = logFrequency(energy, tm);
  // Central differences of ln nu: the condition is smooth and its terms are
  // of one size, so a step of 1e-6 relative leaves about 1e-12 of rounding.
  const long double de = 1e-6L * energy, dt = 1e-6L * tm;
  const long double byEnergy =
      (logFrequency(energy + de, tm) - logFrequency(energy - de, tm)) / (2 * de);
  const long double byTm =
      (logFrequency(energy, tm + dt) - logFrequency(energy, tm - dt)) / (2 * dt);
  const long double frequency = std::exp(value);
  return {static_cast<double>(frequency),
          static_cast<double>(frequency * std::hypot(byEnergy * energyError, byTm * tmError))};
}

TCurvePeak ParabolaVertex(const TCurvePoint& a, const TCurvePoint& b, const TCurvePoint& c) {
  const long double x1 = a.Temperature, x2 = b.Temperature, x3 = c.Temperature;
  const long double y1 = a.Current, y2 = b.Current, y3 = c.Current;
  const long double d12 = (y2 - y1) / (x2 - x1);
  const long double d23 = (y3 - y2) / (x3 - x2);
  const long double curvature = (d23 - d12) / (x3 - x1);  // half the second derivative
  if (!(curvature < 0)) return {b.Temperature, b.Current};
  // y = y2 + d (x - x2) + curvature (x - x2)^2 with the slope d at x2.
  const long double slope = d12 + curvature * (x2 - x1);
  const long double offset = -slope / (2 * curvature);
  return {static_cast<double>(x2 + offset),
          static_cast<double>(y2 + slope * offset + curvature * offset * offset)};
}

double HalfCrossing(const TCurvePoint& a, const TCurvePoint& b, double level) {
  const long double fraction = (level - static_cast<long double>(a.Current)) /
                               (static_cast<long double>(b.Current) - a.Current);
  return static_cast<double>(a.Temperature + fraction * (b.Temperature - a.Temperature));
}

namespace {

// The shape of the peak at top whose points above half its height run from
// left to right.
TPeakShape MeasurePeak(const std::vector<TCurvePoint>& points, std::size_t top, std::size_t left,
                       std::size_t right, long double boltzmannEv) {
  const std::size_t n = points.size();
  TPeakShape shape;
  shape.Peak = {points[top].Temperature, points[top].Current};
  try {
    const TLocatedPeak located = LocatePeakAt(points, top);
    shape.Peak = {located.Temperature, located.Current};
    shape.PeakError = located.Error;
  } catch (const EAnalysisError&) {
    // Too few points at the top for the quartic: the parabola through three.
    if (top > 0 && top + 1 < n) {
      shape.Peak = ParabolaVertex(points[top - 1], points[top], points[top + 1]);
    }
  }
  const double level = shape.Peak.PeakCurrent / 2;
  if (left > 0) shape.Low = HalfCrossing(points[left - 1], points[left], level);
  if (right + 1 < n) shape.High = HalfCrossing(points[right], points[right + 1], level);
  const double tm = shape.Peak.PeakTemperature;
  if (shape.Low) shape.Tau = tm - *shape.Low;
  if (shape.High) shape.Delta = *shape.High - tm;
  if (shape.Low && shape.High) {
    shape.Omega = *shape.High - *shape.Low;
    shape.SymmetryFactor = *shape.Delta / *shape.Omega;
    shape.Energies = ChenEnergies(tm, *shape.Tau, *shape.Delta, *shape.Omega, boltzmannEv);
  }
  return shape;
}

// The relative noise of the currents from left to right: each point against
// the cubic through its two neighbours on each side, whose difference has the
// variance s^2 (1 + sum of the squared interpolation weights). A smooth curve
// gives nearly 0.
double RelativeNoise(const std::vector<TCurvePoint>& points, std::size_t left, std::size_t right) {
  long double sum = 0;
  int count = 0;
  for (std::size_t i = std::max<std::size_t>(left, 2); i <= right && i + 2 < points.size(); ++i) {
    const std::size_t neighbours[] = {i - 2, i - 1, i + 1, i + 2};
    long double cubic = 0, weights = 1;
    for (const std::size_t j : neighbours) {
      long double weight = 1;
      for (const std::size_t m : neighbours) {
        if (m != j) {
          weight *= (static_cast<long double>(points[i].Temperature) - points[m].Temperature) /
                    (static_cast<long double>(points[j].Temperature) - points[m].Temperature);
        }
      }
      cubic += weight * points[j].Current;
      weights += weight * weight;
    }
    const long double d = (points[i].Current - cubic) / points[i].Current;
    sum += d * d / weights;
    ++count;
  }
  return count > 0 ? static_cast<double>(std::sqrt(sum / count)) : 0;
}

// The standard errors of the three energies for currents with the relative
// noise of the data, carried through the points the shape is read from by
// numerical derivatives.
TChenEnergies EnergyErrors(const std::vector<TCurvePoint>& points, std::size_t top,
                           std::size_t left, std::size_t right, long double boltzmannEv) {
  const double noise = RelativeNoise(points, left, right);
  const TChenEnergies base = *MeasurePeak(points, top, left, right, boltzmannEv).Energies;
  // Every point above half the peak may enter the top's quartic.
  std::vector<std::size_t> used;
  for (std::size_t j = left - 1; j <= right + 1; ++j) used.push_back(j);
  constexpr double Step = 1e-4;  // of the noise
  std::vector<TCurvePoint> moved = points;
  long double tau = 0, delta = 0, omega = 0;
  for (const std::size_t j : used) {
    moved[j].Current = points[j].Current * (1 + Step * noise);
    const std::optional<TChenEnergies> e =
        MeasurePeak(moved, top, left, right, boltzmannEv).Energies;
    moved[j].Current = points[j].Current;
    if (!e) continue;
    tau += std::pow((e->Tau - base.Tau) / Step, 2);
    delta += std::pow((e->Delta - base.Delta) / Step, 2);
    omega += std::pow((e->Omega - base.Omega) / Step, 2);
  }
  return {static_cast<double>(std::sqrt(tau)), static_cast<double>(std::sqrt(delta)),
          static_cast<double>(std::sqrt(omega))};
}

}  // namespace

std::vector<TPeakShape> PeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                                   std::optional<double> heatingRate) {
  if (heatingRate && !(*heatingRate > 0)) {
    throw EAnalysisError("the heating rate must be above zero");
  }
  const std::size_t n = points.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return points[a].Current > points[b].Current;
  });
  std::vector<bool> claimed(n, false);
  std::vector<std::pair<std::size_t, TPeakShape>> found;
  for (const std::size_t top : order) {
    const double height = points[top].Current;
    if (claimed[top] || !(height > 0) || !std::isfinite(height)) continue;
    // Walk down each side to half the height; a higher or claimed point on the
    // way makes this maximum part of another peak.
    const double half = height / 2;
    std::size_t left = top, right = top;
    bool own = true;
    while (left > 0 && points[left - 1].Current > half) {
      --left;
      if (claimed[left] || points[left].Current > height) own = false;
    }
    while (right + 1 < n && points[right + 1].Current > half) {
      ++right;
      if (claimed[right] || points[right].Current > height) own = false;
    }
    if (!own || right - left < 2) continue;  // a single high point is a spike
    for (std::size_t i = left; i <= right; ++i) claimed[i] = true;
    TPeakShape shape = MeasurePeak(points, top, left, right, boltzmannEv);
    if (shape.Energies) shape.EnergyErrors = EnergyErrors(points, top, left, right, boltzmannEv);
    if (shape.Energies && heatingRate) {
      const auto frequency = [&](double energy, double error) {
        return FirstOrderPeakFrequency(energy, error, shape.Peak.PeakTemperature, shape.PeakError,
                                       *heatingRate, boltzmannEv);
      };
      const TChenEnergies& e = *shape.Energies;
      const TChenEnergies& de = *shape.EnergyErrors;
      shape.Frequencies = TChenFrequencies{frequency(e.Tau, de.Tau), frequency(e.Delta, de.Delta),
                                           frequency(e.Omega, de.Omega)};
    }
    found.emplace_back(top, shape);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TPeakShape> shapes;
  for (auto& [index, shape] : found) shapes.push_back(std::move(shape));
  return shapes;
}

}  // namespace tscsim
