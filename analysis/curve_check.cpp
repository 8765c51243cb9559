/*
 * Measures a computed curve against the first-order model. CheckCurve finds the largest point
 * first, because the half-height crossings, the widths with their energies and the comparison with
 * the closed form all start from its index. A step that cannot give its value leaves it empty and
 * the later independent steps still run.
 */
#include "analysis/curve_check.h"

#include <cmath>
#include <cstddef>

#include "analysis/initial_rise.h"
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

}  // namespace

std::optional<double> AnalyticPeakTemperature(const TRunParameters& params) {
  const long double tm =
      FirstOrderPeakTemperature(params.TrapEnergy / static_cast<long double>(BoltzmannConstant),
                                params.EscapeFrequency, HeatingRateSI(params));
  // Written as a negation so that NaN also gives an empty result.
  if (!(tm > 0)) return std::nullopt;
  return static_cast<double>(tm);
}

std::optional<double> InitialRiseEnergy(const std::vector<TCurvePoint>& points) {
  try {
    TInitialRiseSettings settings;
    settings.Fraction = InitialRiseFraction;
    return InitialRise(points, settings, ListingConstants).Energy;
  } catch (const EAnalysisError&) {
    // Only a refusal by the analysis becomes an empty result; other exceptions reach the caller.
    return std::nullopt;
  }
}

// With a = -E/kT and c = nu/beta, the current is prefactor * exp(a - c J), so J = (a - ln(I /
// prefactor)) / c. For a = -20, ln ratio = -21 and c = 1e9 per K, J is 1e-9 K.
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
  // A ratio that underflowed to zero has no logarithm, and a zero c would be divided by.
  if (!(ratio > 0) || !std::isfinite(c) || c == 0) return std::nullopt;
  const long double integral = (a - std::log(ratio)) / c;
  if (!std::isfinite(integral)) return std::nullopt;
  return static_cast<double>(integral);
}

TCurveCheck CheckCurve(const TRunParameters& params, const std::vector<TCurvePoint>& points) {
  TCurveCheck check;
  check.AnalyticPeakTemperature = AnalyticPeakTemperature(params);
  // The size serves as "no peak found"; top moves whenever UpdatePeak changes the peak current.
  std::size_t top = points.size();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double before = check.RunPeak.PeakCurrent;
    UpdatePeak(check.RunPeak, points[i]);
    if (!(check.RunPeak.PeakCurrent == before)) top = i;
  }
  if (top == points.size() || !std::isfinite(check.RunPeak.PeakCurrent)) return check;

  TCurvePeak peak = check.RunPeak;
  // The parabola needs a neighbour on both sides; a maximum at either end keeps the raw point as
  // the peak.
  if (top > 0 && top + 1 < points.size()) {
    peak = ParabolaVertex(points[top - 1], points[top], points[top + 1]);
    check.InterpolatedPeakTemperature = peak.PeakTemperature;
    check.InterpolatedPeakCurrent = peak.PeakCurrent;
  }

  const double half = peak.PeakCurrent / 2;
  // Walking outward from the top stops at the crossing nearest the peak. With a peak of 8 and
  // currents 7, 5, 3 going down in temperature, half is 4 and the crossing lies between 5 and 3.
  for (std::size_t i = top; i > 0; --i) {
    if (points[i - 1].Current <= half) {
      check.LowHalfMaximumTemperature = HalfCrossing(points[i - 1], points[i], half);
      break;
    }
  }
  for (std::size_t i = top; i + 1 < points.size(); ++i) {
    if (points[i + 1].Current <= half) {
      check.HighHalfMaximumTemperature = HalfCrossing(points[i], points[i + 1], half);
      break;
    }
  }
  // The widths need both crossings. Tm = 100, T1 = 90 and T2 = 108 K give tau 10, delta 8, omega
  // 18 and a symmetry factor of 0.444.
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
    // The comparison uses the largest computed point, not the parabola's vertex, since the run has
    // a current only at its own points.
    const TCurvePoint& peakPoint = points[top];
    const long double exactIntegral =
        TemperatureIntegral(params.TrapEnergy / static_cast<long double>(BoltzmannConstant),
                            params.StartTemperature, peakPoint.Temperature);
    check.ExactIntegralAtPeak = static_cast<double>(exactIntegral);
    // The exact integral is zero when the peak sits at the start temperature, and the relative
    // deviation would then divide by zero.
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
