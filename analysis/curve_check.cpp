#include "analysis/curve_check.h"

#include <cmath>
#include <cstddef>

#include "core/errors.h"
#include "model/exact_run.h"
#include "model/temperature_integral.h"
#include "core/extended_precision.h"

namespace tscsim {

namespace {

// The Boltzmann constant of the calculation in eV/K.
constexpr long double BoltzmannEv =
    static_cast<long double>(BoltzmannConstant) / static_cast<long double>(ElementaryCharge);

long double HeatingRateSI(const TRunParameters& params) {
  return MinuteFactor * params.HeatingRate;
}

// The vertex of the parabola through three points.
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

// The temperature between two points where the current crosses level,
// linearly interpolated.
double Crossing(const TCurvePoint& a, const TCurvePoint& b, double level) {
  const long double fraction = (level - static_cast<long double>(a.Current)) /
                               (static_cast<long double>(b.Current) - a.Current);
  return static_cast<double>(a.Temperature + fraction * (b.Temperature - a.Temperature));
}

}  // namespace

std::optional<double> AnalyticPeakTemperature(const TRunParameters& params) {
  TFloatEnvironmentGuard environment;
  const long double energy = params.TrapEnergy;
  const long double beta = HeatingRateSI(params);
  const long double nu = params.EscapeFrequency;
  if (!(energy > 0 && beta > 0 && nu > 0) || !std::isfinite(energy * beta * nu)) {
    return std::nullopt;
  }
  // g(T) = ln(beta E / k) - 2 ln T - ln nu + E / kT falls with T; bisect its zero.
  const long double constant = std::log(beta * energy / BoltzmannConstant) - std::log(nu);
  const auto g = [&](long double t) {
    return constant - 2 * std::log(t) + energy / (BoltzmannConstant * t);
  };
  long double low = 1e-6L, high = 1e9L;
  if (!(g(low) > 0 && g(high) < 0)) return std::nullopt;
  while (high - low > 1e-11L) {
    const long double middle = (low + high) / 2;
    if (middle <= low || middle >= high) break;
    (g(middle) > 0 ? low : high) = middle;
  }
  return static_cast<double>((low + high) / 2);
}

TChenEnergies ChenEnergies(double tm, double tau, double delta, double omega) {
  const long double mu = delta / static_cast<long double>(omega) - 0.42L;
  const long double kt2 = BoltzmannEv * tm * tm;
  const long double kt = BoltzmannEv * tm;
  const long double cTau = 1.51L + 3.0L * mu, bTau = 1.58L + 4.2L * mu;
  const long double cDelta = 0.976L + 7.3L * mu;
  const long double cOmega = 2.52L + 10.2L * mu;
  return {static_cast<double>(cTau * kt2 / tau - bTau * 2 * kt),
          static_cast<double>(cDelta * kt2 / delta),
          static_cast<double>(cOmega * kt2 / omega - 2 * kt)};
}

std::optional<double> InitialRiseEnergy(const std::vector<TCurvePoint>& points) {
  std::size_t top = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].Current > points[top].Current) top = i;
  }
  if (points.empty() || !(points[top].Current > 0) || !std::isfinite(points[top].Current)) {
    return std::nullopt;
  }
  const long double limit = InitialRiseFraction * static_cast<long double>(points[top].Current);
  // Least squares of y = ln I against x = 1/kT.
  long double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < top; ++i) {
    const TCurvePoint& p = points[i];
    if (!(p.Current > 0) || p.Current > limit) continue;
    const long double x = 1 / (BoltzmannEv * p.Temperature);
    const long double y = std::log(static_cast<long double>(p.Current));
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const long double spread = n * sxx - sx * sx;
  if (n < 3 || !(spread > 0)) return std::nullopt;
  return static_cast<double>(-(n * sxy - sx * sy) / spread);
}

std::optional<double> ImpliedTemperatureIntegral(const TRunParameters& params,
                                                 const TCurvePoint& point) {
  TFloatEnvironmentGuard environment;
  if (!(point.Current > 0) || !std::isfinite(point.Current)) return std::nullopt;
  const long double a =
      -params.TrapEnergy / (static_cast<long double>(BoltzmannConstant) * point.Temperature);
  const long double c = params.EscapeFrequency / HeatingRateSI(params);
  const long double prefactor = params.TrapDensity * static_cast<long double>(DensityFactor) *
                                -ElectronCharge * params.EscapeFrequency *
                                (params.ElectrodeArea * static_cast<long double>(AreaFactor));
  const long double ratio = point.Current / prefactor;
  if (!(ratio > 0) || !std::isfinite(c) || c == 0) return std::nullopt;
  const long double integral = (a - std::log(ratio)) / c;
  if (!std::isfinite(integral)) return std::nullopt;
  return static_cast<double>(integral);
}

TCurveCheck CheckCurve(const TRunParameters& params, const std::vector<TCurvePoint>& points) {
  TCurveCheck check;
  check.AnalyticPeakTemperature = AnalyticPeakTemperature(params);
  std::size_t top = points.size();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!(check.RunPeak.PeakCurrent >= points[i].Current)) {
      check.RunPeak = {points[i].Temperature, points[i].Current};
      top = i;
    }
  }
  if (top == points.size() || !std::isfinite(check.RunPeak.PeakCurrent)) return check;

  TCurvePeak peak = check.RunPeak;
  if (top > 0 && top + 1 < points.size()) {
    peak = ParabolaVertex(points[top - 1], points[top], points[top + 1]);
    check.InterpolatedPeakTemperature = peak.PeakTemperature;
    check.InterpolatedPeakCurrent = peak.PeakCurrent;
  }

  const double half = peak.PeakCurrent / 2;
  for (std::size_t i = top; i > 0; --i) {
    if (points[i - 1].Current <= half) {
      check.LowHalfMaximumTemperature = Crossing(points[i - 1], points[i], half);
      break;
    }
  }
  for (std::size_t i = top; i + 1 < points.size(); ++i) {
    if (points[i + 1].Current <= half) {
      check.HighHalfMaximumTemperature = Crossing(points[i], points[i + 1], half);
      break;
    }
  }
  if (check.LowHalfMaximumTemperature && check.HighHalfMaximumTemperature) {
    const double tm = peak.PeakTemperature;
    const double tau = tm - *check.LowHalfMaximumTemperature;
    const double delta = *check.HighHalfMaximumTemperature - tm;
    const double omega = *check.HighHalfMaximumTemperature - *check.LowHalfMaximumTemperature;
    check.LowHalfWidth = tau;
    check.HighHalfWidth = delta;
    check.FullWidth = omega;
    check.SymmetryFactor = delta / omega;
    const TChenEnergies chen = ChenEnergies(tm, tau, delta, omega);
    check.ChenEnergyTau = chen.Tau;
    check.ChenEnergyDelta = chen.Delta;
    check.ChenEnergyOmega = chen.Omega;
  }
  check.InitialRiseEnergy = InitialRiseEnergy(points);

  if (!CheckExactIntegral(params)) {
    const TCurvePoint& top_point = points[top];
    const long double exactIntegral =
        ExactTemperatureIntegral(params.TrapEnergy, params.StartTemperature, top_point.Temperature);
    check.ExactIntegralAtPeak = static_cast<double>(exactIntegral);
    if (const auto implied = ImpliedTemperatureIntegral(params, top_point);
        implied && exactIntegral > 0) {
      check.IntegralDeviationAtPeak =
          static_cast<double>((*implied - exactIntegral) / exactIntegral);
    }
    try {
      const long double exactCurrent = ExactCurrent(params, top_point.Temperature);
      check.ExactCurrentAtPeak = static_cast<double>(exactCurrent);
      if (exactCurrent > 0) {
        check.CurrentDeviationAtPeak =
            static_cast<double>((top_point.Current - exactCurrent) / exactCurrent);
      }
    } catch (const Exception&) {
      // A current that the closed form cannot give (a fault) is left out.
    }
  }
  return check;
}

}  // namespace tscsim
