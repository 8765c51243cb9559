#include "analysis/initial_rise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "analysis/analysed_curve.h"

namespace tscsim {

namespace {

constexpr double ProminenceNoise = 5;

std::string Number(double value, const char* format = "%.3g") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// I = exp(a + b (1/T - centre)) fitted to the currents weighted by 1/sigma^2
// (Levenberg-Marquardt on two parameters); the covariance is scaled by the
// reduced chi-square where the points scatter more than their sigmas say.
struct TExponentialFit {
  long double A = 0, B = 0, Centre = 0;
  long double VarianceA = 0, VarianceB = 0, CovarianceAB = 0;
  long double ReducedChiSquare = 1;
};

TExponentialFit FitExponential(const std::vector<TCurvePoint>& points,
                               const std::vector<double>& sigma,
                               const std::vector<std::size_t>& used) {
  TExponentialFit fit;
  for (const std::size_t i : used) fit.Centre += 1.0L / points[i].Temperature;
  fit.Centre /= used.size();
  const auto x = [&](std::size_t i) { return 1.0L / points[i].Temperature - fit.Centre; };
  // Start: ln I weighted by (I / sigma)^2 over the points clearly above zero,
  // or all positive points when too few are.
  std::vector<TPlotPoint> logs;
  std::vector<double> logSigmas;
  for (const double clear : {2.0, 0.0}) {
    logs.clear();
    logSigmas.clear();
    for (const std::size_t i : used) {
      if (points[i].Current > clear * sigma[i] && points[i].Current > 0) {
        logs.push_back({static_cast<double>(x(i)), std::log(points[i].Current)});
        logSigmas.push_back(std::max(sigma[i] / points[i].Current, 1e-6));
      }
    }
    if (logs.size() >= 2) break;
  }
  if (logs.size() < 2)
    throw EAnalysisError("the initial rise has fewer than two currents above zero");
  try {
    const TLineFit start = FitWeightedLine(logs, logSigmas);
    fit.A = start.Intercept;
    fit.B = start.Slope;
  } catch (const EAnalysisError&) {
    throw EAnalysisError("the initial rise's points lie at one temperature");
  }
  const auto cost = [&](long double a, long double b) {
    long double sum = 0;
    for (const std::size_t i : used) {
      const long double r = (points[i].Current - std::exp(a + b * x(i))) / sigma[i];
      sum += r * r;
    }
    return sum;
  };
  long double lambda = 1e-3L, current = cost(fit.A, fit.B);
  long double jaa = 0, jab = 0, jbb = 0;
  for (int iteration = 0; iteration < 200; ++iteration) {
    long double ga = 0, gb = 0;
    jaa = jab = jbb = 0;
    for (const std::size_t i : used) {
      const long double f = std::exp(fit.A + fit.B * x(i));
      const long double da = f / sigma[i], db = da * x(i);
      const long double r = (points[i].Current - f) / sigma[i];
      jaa += da * da;
      jab += da * db;
      jbb += db * db;
      ga += da * r;
      gb += db * r;
    }
    bool improved = false;
    while (lambda < 1e12L) {
      const long double maa = jaa * (1 + lambda), mbb = jbb * (1 + lambda);
      const long double det = maa * mbb - jab * jab;
      const long double stepA = (mbb * ga - jab * gb) / det, stepB = (maa * gb - jab * ga) / det;
      const long double next = cost(fit.A + stepA, fit.B + stepB);
      if (std::isfinite(static_cast<double>(next)) && next <= current) {
        fit.A += stepA;
        fit.B += stepB;
        improved = current - next > 1e-12L * current;
        current = next;
        lambda = std::max(lambda / 10, 1e-12L);
        break;
      }
      lambda *= 10;
    }
    if (!improved) break;
  }
  const long double det = jaa * jbb - jab * jab;
  const std::size_t dof = used.size() > 2 ? used.size() - 2 : 1;
  fit.ReducedChiSquare = current / dof;
  const long double scale = std::max(1.0L, fit.ReducedChiSquare);
  fit.VarianceA = scale * jbb / det;
  fit.VarianceB = scale * jaa / det;
  fit.CovarianceAB = -scale * jab / det;
  return fit;
}

// The fraction of the curve's charge released up to each point (trapezoids).
std::vector<double> ReleasedFraction(const std::vector<TCurvePoint>& points) {
  std::vector<double> released(points.size(), 0);
  long double sum = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    sum += (points[i].Temperature - points[i - 1].Temperature) *
           (static_cast<long double>(points[i].Current) + points[i - 1].Current) / 2;
    released[i] = static_cast<double>(sum);
  }
  for (double& r : released) r = sum > 0 ? static_cast<double>(r / sum) : 0;
  return released;
}

// The points before the peak up to fraction of it, from the foot of the rise:
// the start of the curve, or the valley after a peak before it. The points
// down in the noise stay in: the exponential fitted to the currents (not to
// their logarithms) is not pulled by them, while a low end chosen where the
// noisy curve happens to stand clear of the noise would lift it.
std::vector<std::size_t> AutomaticRange(const TAnalysedCurve& curve, double fraction) {
  const std::vector<double>& s = curve.Smooth.Current;
  const std::size_t top = curve.Top();
  const double limit = fraction * s[top];
  std::size_t high = top;
  while (high > 0 && s[high] > limit) --high;
  std::vector<std::size_t> used;
  if (s[high] > limit) return used;
  std::size_t foot = high;
  for (std::size_t i = high; i-- > 0;) {
    if (s[i] > s[foot] + ProminenceNoise * curve.SmoothSigma(i)) break;  // a peak before
    if (s[i] < s[foot]) foot = i;
    if (i == 0) foot = 0;
  }
  for (std::size_t i = foot; i <= high; ++i) used.push_back(i);
  return used;
}

// The method on a prepared curve.
TInitialRise RiseOnCurve(const TAnalysedCurve& curve, const TInitialRiseSettings& settings,
                         const TPhysicalConstants& constants) {
  const std::vector<TCurvePoint>& p = curve.Points;
  TInitialRise rise;
  rise.Notes = curve.Notes;
  const bool explicitRange = settings.Low || settings.High;
  double fraction = settings.Fraction;
  std::vector<std::size_t> used;
  // How far the top of the range stands above the noise.
  const auto topSignal = [&] {
    return used.empty() ? 0.0 : curve.Smooth.Current[used.back()] / curve.Sigma[used.back()];
  };
  if (explicitRange) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      if ((!settings.Low || p[i].Temperature >= *settings.Low) &&
          (!settings.High || p[i].Temperature <= *settings.High)) {
        used.push_back(i);
      }
    }
  } else if (!p.empty()) {
    // Where the rise below Fraction of the peak is lost in the noise, the
    // range reaches higher: the depletion's bound in the error grows with it.
    for (;; fraction = std::min(2 * fraction, MaximumRiseFraction)) {
      used = AutomaticRange(curve, fraction);
      const bool enough =
          static_cast<int>(used.size()) >= MinimumRisePoints && topSignal() >= MinimumTopSignal;
      if (enough || fraction >= MaximumRiseFraction) break;
    }
    // One doubling is the method's own choice, its depletion bound in the
    // error (at signal-to-noise 20 to 30 the tenth of the peak always lies
    // within four sigma of the noise): a word on every clean curve would only
    // teach to skip the words. Beyond it E comes from high up the peak.
    if (fraction > 2 * settings.Fraction && !used.empty()) {
      rise.Notes.push_back(
          {.Kind = EClassicNote::RangeExtended, .Other = fraction, .Fraction = settings.Fraction});
    }
  }
  for (std::size_t i = 0, u = 0; i < p.size(); ++i) {
    const bool inRange = u < used.size() && used[u] == i;
    if (inRange) ++u;
    if (!(p[i].Current > 0) || !std::isfinite(p[i].Current)) continue;
    rise.Plot.push_back({1 / p[i].Temperature, std::log(p[i].Current)});
    rise.Used.push_back(inRange);
  }
  if (static_cast<int>(used.size()) < MinimumRisePoints) {
    throw EAnalysisError("the initial rise needs at least " + std::to_string(MinimumRisePoints) +
                         " points clear of the noise in its range, found " +
                         std::to_string(used.size()));
  }
  if (!explicitRange && topSignal() < MinimumTopSignal) {
    throw EAnalysisError("the initial rise is lost in the noise: up to " +
                         Number(100 * fraction, "%.2g") + " % of the peak it reaches only " +
                         Number(topSignal(), "%.2g") + " times the noise");
  }
  const long double k = constants.BoltzmannEv();
  const TExponentialFit fit = FitExponential(p, curve.Sigma, used);
  // The range that carries the slope: from where the fitted current reaches
  // the noise (the points below weigh next to nothing).
  std::size_t first = 0;
  while (first + 1 < used.size() &&
         std::exp(fit.A + fit.B * (1.0L / p[used[first]].Temperature - fit.Centre)) <
             curve.Sigma[used[first]]) {
    ++first;
  }
  // One point clear of the noise spans no 1/T: neither the slope's errors
  // nor the depletion's bound can be read, and E would come without an error.
  if (first + 1 == used.size()) {
    throw EAnalysisError("the initial rise stands clear of the noise only at the top of its range");
  }
  rise.FitFrom = p[used.front()].Temperature;
  rise.Low = p[used[first]].Temperature;
  rise.High = p[used.back()].Temperature;
  rise.Points = static_cast<int>(used.size() - first);
  std::vector<double> noise;
  for (std::size_t u = first; u < used.size(); ++u) noise.push_back(curve.Sigma[used[u]]);
  std::nth_element(noise.begin(), noise.begin() + noise.size() / 2, noise.end());
  rise.Noise = noise[noise.size() / 2];
  rise.Energy = static_cast<double>(-fit.B * k);
  rise.StatisticalError = static_cast<double>(std::sqrt(fit.VarianceB) * k);
  rise.Line.Slope = static_cast<double>(fit.B);
  rise.Line.Intercept = static_cast<double>(fit.A - fit.B * fit.Centre);
  rise.Line.SlopeError = static_cast<double>(std::sqrt(fit.VarianceB));
  rise.Line.InterceptError = static_cast<double>(std::sqrt(
      fit.VarianceA + fit.Centre * fit.Centre * fit.VarianceB - 2 * fit.Centre * fit.CovarianceAB));
  rise.Line.Covariance = static_cast<double>(fit.CovarianceAB - fit.Centre * fit.VarianceB);
  rise.Line.Scatter = static_cast<double>(std::sqrt(fit.ReducedChiSquare));
  rise.Line.Points = rise.Points;

  const std::vector<double> released = ReleasedFraction(p);
  const double span = 1 / rise.Low - 1 / rise.High;
  rise.DepletionError =
      static_cast<double>(k * std::max(0.0, released[used.back()] - released[used[first]]) / span);
  rise.EnergyError = std::hypot(rise.StatisticalError, rise.DepletionError);
  if (rise.EnergyError > ImpreciseRise * std::fabs(rise.Energy)) {
    rise.Notes.push_back(
        {.Kind = EClassicNote::Imprecise, .Fraction = rise.EnergyError / std::fabs(rise.Energy)});
  }

  // The slope of each half of the range: a background, an overlapping peak or
  // retrapping bends the line, and then no single E describes it.
  if (used.size() >= 8) {
    const std::size_t middle = used.size() / 2;
    const std::vector<std::size_t> lower(used.begin(), used.begin() + middle);
    const std::vector<std::size_t> upper(used.begin() + middle, used.end());
    try {
      const TExponentialFit a = FitExponential(p, curve.Sigma, lower);
      const TExponentialFit b = FitExponential(p, curve.Sigma, upper);
      const double ea = static_cast<double>(-a.B * k), eb = static_cast<double>(-b.B * k);
      const double error = static_cast<double>(k * std::sqrt(a.VarianceB + b.VarianceB));
      // A change the stated error already admits is no news.
      if (std::fabs(ea - eb) > 3 * error + rise.DepletionError &&
          std::fabs(ea - eb) > 2 * rise.EnergyError) {
        rise.Notes.push_back({.Kind = EClassicNote::SlopeChanges,
                              .Value = ea,
                              .Other = eb,
                              .Temperature = p[upper.front()].Temperature});
      }
    } catch (const EAnalysisError&) {
      // A half too thin to fit says nothing either way.
    }
  }
  return rise;
}

}  // namespace

std::size_t LargestCurrentIndex(const std::vector<TCurvePoint>& points) {
  std::size_t top = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].Current > points[top].Current) top = i;
  }
  return top;
}

TInitialRise InitialRise(const std::vector<TCurvePoint>& points,
                         const TInitialRiseSettings& settings,
                         const TPhysicalConstants& constants) {
  const TAnalysedCurve curve = PrepareForAnalysis(points, settings.Baseline);
  TInitialRise rise = RiseOnCurve(curve, settings, constants);
  // What the subtracted baseline's own errors move E by, over the same points.
  TInitialRiseSettings sameRange = settings;
  sameRange.Low = rise.FitFrom;
  sameRange.High = rise.High;
  const std::optional<double> spread = BaselineSpread(
      curve, [&](const TAnalysedCurve& c) { return RiseOnCurve(c, sameRange, constants).Energy; });
  if (!spread) {
    rise.Notes.push_back({.Kind = EClassicNote::BaselineUncertain});
  } else {
    rise.EnergyError = std::hypot(rise.EnergyError, *spread);
  }
  return rise;
}

}  // namespace tscsim
