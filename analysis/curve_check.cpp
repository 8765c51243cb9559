#include "analysis/curve_check.h"

#include <cmath>
#include <cstddef>

#include "core/errors.h"
#include "core/extended_precision.h"
#include "model/constants.h"
#include "model/exact_run.h"
#include "model/first_order.h"
#include "model/temperature_integral.h"

namespace tscsim {

namespace {

// The Boltzmann constant of the calculation in eV/K.
constexpr long double BoltzmannEv = ListingConstants.BoltzmannEv();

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
  const long double tm =
      FirstOrderPeakTemperature(params.TrapEnergy / static_cast<long double>(BoltzmannConstant),
                                params.EscapeFrequency, HeatingRateSI(params));
  if (!(tm > 0)) return std::nullopt;
  return static_cast<double>(tm);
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
  long double prefactor = 0;
  try {
    prefactor = CurrentPrefactor(params);
  } catch (const EMathError&) {
    return std::nullopt;
  }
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
    const double before = check.RunPeak.PeakCurrent;
    UpdatePeak(check.RunPeak, points[i]);
    if (!(check.RunPeak.PeakCurrent == before)) top = i;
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
    const TChenEnergies chen = ChenEnergies(tm, tau, delta, omega, BoltzmannEv);
    check.ChenEnergyTau = chen.Tau;
    check.ChenEnergyDelta = chen.Delta;
    check.ChenEnergyOmega = chen.Omega;
  }
  check.InitialRiseEnergy = InitialRiseEnergy(points);

  if (!CheckExactIntegral(params)) {
    const TCurvePoint& peakPoint = points[top];
    const long double exactIntegral =
        TemperatureIntegral(params.TrapEnergy / static_cast<long double>(BoltzmannConstant),
                            params.StartTemperature, peakPoint.Temperature);
    check.ExactIntegralAtPeak = static_cast<double>(exactIntegral);
    if (const auto implied = ImpliedTemperatureIntegral(params, peakPoint);
        implied && exactIntegral > 0) {
      check.IntegralDeviationAtPeak =
          static_cast<double>((*implied - exactIntegral) / exactIntegral);
    }
    try {
      const long double exactCurrent = ExactCurrent(params, peakPoint.Temperature);
      check.ExactCurrentAtPeak = static_cast<double>(exactCurrent);
      if (exactCurrent > 0) {
        check.CurrentDeviationAtPeak =
            static_cast<double>((peakPoint.Current - exactCurrent) / exactCurrent);
      }
    } catch (const Exception&) {
      // A current that the closed form cannot give (a fault) is left out.
    }
  }
  return check;
}

}  // namespace tscsim
