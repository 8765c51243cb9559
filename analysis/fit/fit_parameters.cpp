/*
 * Maps between the solver's free-running z and the physical values of the levels. SetBounds must
 * come first, since Unbounded and ParameterValues work from the bounds it lays out; LevelValues
 * then picks one level's values for one curve out of the converted parameters. The order in which
 * SetBounds appends is the order LevelValues reads.
 */
#include "analysis/fit/fit_parameters.h"

#include <algorithm>
#include <cmath>

#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/level_constraints.h"
#include "model/first_order.h"

namespace tscsim::fit {

double Unbounded(double p, const TBounds& b) {
  if (b.Open) return p;
  if (b.Fixed) return 0;  // Bounded gives Low whatever z is
  // Keeps the logarithm finite for a value on or outside a bound. Such a value gets |z| of about
  // 13.8, which is beyond BoundHit, so it still counts as at its bound.
  const double margin = 1e-6 * (b.High - b.Low);
  p = std::clamp(p, b.Low + margin, b.High - margin);
  return std::log((p - b.Low) / (b.High - p));
}

std::size_t BackgroundParameterCount(EBackground background) {
  switch (background) {
    case EBackground::Constant:
      return 1;
    case EBackground::Linear:
    case EBackground::Exponential:
      return 2;
    default:
      return 0;
  }
}

std::vector<double> ParameterValues(const TProblem& problem, const std::vector<double>& z) {
  std::vector<double> p(z.size());
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = Bounded(z[k], problem.Bounds[k]);
  return p;
}

TLevelValues LevelValues(const std::vector<double>& p, std::size_t level, std::size_t c,
                         const TProblem& problem) {
  const std::size_t i = problem.LevelOffset(level);
  TLevelValues values;
  values.Theta = SIConstants.ActivationTemperature(p[i]);
  // The peak temperature is the one at the first curve's heating rate, so every curve shares one
  // frequency and only the amount depends on c.
  values.LogFrequency = LogFirstOrderFrequency(values.Theta, p[i + 1], problem.Curves[0].Beta);
  values.LogCharge = p[i + 2 + c] + problem.Curves[c].LogChargeUnit;
  const std::size_t extras = problem.Model(level).Extras().size();
  for (std::size_t k = 0; k < extras; ++k) values.Extra[k] = p[i + problem.ExtraIndex() + k];
  return values;
}

void SetBounds(TProblem& problem) {
  problem.Bounds.clear();
  const TCurveData& first = problem.Curves[0];
  double low = first.T.front(), high = first.T.back();
  for (const TCurveData& c : problem.Curves) {
    low = std::min(low, c.T.front());
    high = std::max(high, c.T.back());
  }
  const double span = high - low;
  for (std::size_t l = 0; l < problem.Levels; ++l) {
    problem.Bounds.push_back({0.02, 5.0});
    // Data from 100 to 300 K let the peak lie between 50 and 400 K; half the lowest temperature
    // keeps the bound above zero.
    problem.Bounds.push_back({std::max(0.5 * low, low - 0.5 * span), high + 0.5 * span});
    for (const TCurveData& c : problem.Curves) {
      const double total = LogTotalAmount(c);
      problem.Bounds.push_back({total - 30, total + 10});
    }
    for (const TExtraParameter& extra : problem.Model(l).Extras()) {
      problem.Bounds.push_back({extra.Low, extra.High});
    }
  }
  for (std::size_t k = problem.BackgroundOffset(); k < problem.Parameters(); ++k) {
    problem.Bounds.push_back({0, 0, true});
  }
  ConstrainBounds(problem);
}

// Derivatives of ln nu = ln(beta theta / Tm^2) + theta / Tm; the heating rate drops out.
TFrequencySlopes PeakConditionSlopes(long double theta, long double peakTemperature) {
  const long double tm = peakTemperature;
  return {1 / theta + 1 / tm, -2 / tm - theta / (tm * tm)};
}

}  // namespace tscsim::fit
