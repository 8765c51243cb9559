#include "analysis/peak_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <random>
#include <utility>

#include "analysis/analysed_curve.h"
#include "analysis/line_fit.h"
#include "analysis/log_error.h"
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

TChenEnergies ChenFormulaAccuracy(double energyOverKTm, double symmetryFactor) {
  if (!(std::fabs(symmetryFactor - FirstOrderSymmetryFactor) <= 0.02)) return {0.05, 0.05, 0.05};
  // |E_formula / E - 1| on exact first-order curves sampled at Tm/2000.
  struct TRow {
    double U, Tau, Delta, Omega;
  };
  constexpr TRow Rows[] = {{17.4, 0.0035, 0.067, 0.0325},
                           {23.7, 0.0010, 0.015, 0.0133},
                           {30.1, 0.0004, 0.017, 0.0016},
                           {36.6, 0.0004, 0.038, 0.0063},
                           {38.2, 0.0004, 0.042, 0.0077}};
  constexpr double Margin = 0.005;
  const double u = std::clamp(energyOverKTm, Rows[0].U, Rows[4].U);
  std::size_t r = 0;
  while (r + 2 < std::size(Rows) && u > Rows[r + 1].U) ++r;
  const double f = (u - Rows[r].U) / (Rows[r + 1].U - Rows[r].U);
  const auto at = [&](double TRow::*column) {
    return Margin + Rows[r].*column + f * (Rows[r + 1].*column - Rows[r].*column);
  };
  // Beyond the table the formulas drift further: twice the edge's deviation.
  const double beyond = energyOverKTm == u ? 1 : 2;
  return {beyond * at(&TRow::Tau), beyond * at(&TRow::Delta), beyond * at(&TRow::Omega)};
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
  const auto frequency = static_cast<double>(std::exp(value));
  return {frequency, ErrorOfLogKnown(frequency, static_cast<double>(std::hypot(
                                                    byEnergy * energyError, byTm * tmError)))};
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

constexpr int BootstrapDraws = 60;
constexpr std::uint64_t BootstrapSeed = 20261214;

// The prominence of the maximum at top of the smoothed curve: its height
// above the higher of the lowest points on each side before the curve rises
// above it.
double Prominence(const std::vector<double>& s, std::size_t top) {
  double left = s[top], right = s[top];
  std::size_t i = top, j = top + 1;
  for (; i-- > 0 && s[i] <= s[top];) left = std::min(left, s[i]);
  for (; j < s.size() && s[j] <= s[top]; ++j) right = std::min(right, s[j]);
  // A side that runs to the end of the data without a higher point does not
  // bound the peak (a peak cut off by the end keeps its other side).
  const bool leftBounded = i < top, rightBounded = j < s.size();
  if (leftBounded && rightBounded) return s[top] - std::max(left, right);
  if (leftBounded) return s[top] - left;
  if (rightBounded) return s[top] - right;
  return s[top] - std::min(left, right);
}

// Where the smoothed curve, walking from top in direction step (+1 or -1),
// first falls to level: the crossing between the two points, interpolated.
// None when the curve ends first or
// rises again, clearly above its noise, before it gets there (another peak).
struct TCrossing {
  double Temperature = 0;
};
enum class ECrossingGap { None, BeyondData, Overlapped };

ECrossingGap FindCrossing(const TAnalysedCurve& curve, std::size_t top, int step, double level,
                          TCrossing& crossing) {
  const std::vector<double>& s = curve.Smooth.Current;
  const std::vector<TCurvePoint>& p = curve.Points;
  double lowest = s[top];
  for (std::size_t i = top;;) {
    if ((step < 0 && i == 0) || (step > 0 && i + 1 == s.size())) return ECrossingGap::BeyondData;
    const std::size_t next = step < 0 ? i - 1 : i + 1;
    if (s[next] <= level) {
      crossing.Temperature =
          HalfCrossing({p[i].Temperature, s[i]}, {p[next].Temperature, s[next]}, level);
      return ECrossingGap::None;
    }
    lowest = std::min(lowest, s[next]);
    if (s[next] > lowest + ProminenceSigmas * curve.SmoothSigma(next)) {
      return ECrossingGap::Overlapped;
    }
    i = next;
  }
}

// The top of the maximum at top of the smoothed curve: its temperature from
// the points (the quartic over the smoothed curve's window), its height from
// the smoothed curve, whose half the widths are read at.
struct TPlacedTop {
  TCurvePeak Peak;
  double Error = 0;         // K, the quartic's (0 where the parabola placed it)
  double SmoothHeight = 0;  // A, the smoothed parabola's top
};

TPlacedTop PlaceTop(const TAnalysedCurve& curve, std::size_t top) {
  const std::vector<double>& s = curve.Smooth.Current;
  const std::vector<TCurvePoint>& p = curve.Points;
  TCurvePeak smoothTop{p[top].Temperature, s[top]};
  if (top > 0 && top + 1 < p.size()) {
    smoothTop = ParabolaVertex({p[top - 1].Temperature, s[top - 1]}, {p[top].Temperature, s[top]},
                               {p[top + 1].Temperature, s[top + 1]});
  }
  TPlacedTop placed{smoothTop, 0, smoothTop.PeakCurrent};
  try {
    const TLocatedPeak located = LocatePeakOnSmoothed(p, s, top);
    placed.Peak.PeakTemperature = located.Temperature;
    placed.Error = located.Error;
  } catch (const EAnalysisError&) {
    // Too few points at the top for the quartic: the smoothed parabola's.
  }
  return placed;
}

bool Plausible(const TChenEnergies& e) {
  for (const double energy : {e.Tau, e.Delta, e.Omega}) {
    if (!(energy >= PlausibleEnergy[0] && energy <= PlausibleEnergy[1])) return false;
  }
  return true;
}

// The shape of the maximum at top of the smoothed curve.
TPeakShape MeasurePeak(const TAnalysedCurve& curve, std::size_t top, long double boltzmannEv) {
  TPeakShape shape;
  const TPlacedTop placed = PlaceTop(curve, top);
  shape.Peak = placed.Peak;
  shape.PeakError = placed.Error;
  const double level = placed.SmoothHeight / 2;
  TCrossing low, high;
  const ECrossingGap lowGap = FindCrossing(curve, top, -1, level, low);
  const ECrossingGap highGap = FindCrossing(curve, top, +1, level, high);
  const double tm = shape.Peak.PeakTemperature;
  if (lowGap == ECrossingGap::None) {
    shape.Low = low.Temperature;
    shape.Tau = tm - low.Temperature;
  }
  if (highGap == ECrossingGap::None) {
    shape.High = high.Temperature;
    shape.Delta = high.Temperature - tm;
  }
  if (!shape.Low || !shape.High) {
    shape.Gap = lowGap == ECrossingGap::Overlapped || highGap == ECrossingGap::Overlapped
                    ? EPeakShapeGap::Overlapped
                    : EPeakShapeGap::BeyondData;
    return shape;
  }
  shape.Omega = *shape.High - *shape.Low;
  shape.SymmetryFactor = *shape.Delta / *shape.Omega;
  const TChenEnergies energies =
      ChenEnergies(tm, *shape.Tau, *shape.Delta, *shape.Omega, boltzmannEv);
  if (!Plausible(energies) || !(*shape.Tau > 0) || !(*shape.Delta > 0)) {
    shape.Gap = EPeakShapeGap::Unphysical;
    shape.UnphysicalEnergies = energies;
    return shape;
  }
  shape.Energies = energies;
  return shape;
}

// The noise's part of the errors of the energies and of Tm, by a parametric
// bootstrap: the smoothed curve with fresh noise of the measured size,
// measured again (seeded, so that a curve always gives the same errors).
// Unlike first derivatives it sees the top and the half-height points move as
// far as the noise really moves them, which at a signal-to-noise of 10 is
// further than the slopes say.
struct TNoiseErrors {
  TChenEnergies Energies;
  double PeakTemperature = 0, SymmetryFactor = 0;
};

// Calls measure(curve, top) on each of BootstrapDraws copies of the smoothed
// curve with fresh noise of the measured size, smoothed again, top the
// highest point near the original's.
template <class TMeasure>
void ForEachBootstrapDraw(const TAnalysedCurve& curve, std::size_t top, TMeasure measure) {
  std::mt19937_64 rng(BootstrapSeed);
  std::normal_distribution<double> normal(0, 1);
  const std::size_t n = curve.Points.size(), h = curve.Smooth.HalfWindow;
  TAnalysedCurve again;
  again.Points = curve.Points;
  again.Sigma = curve.Sigma;
  const TSmoother& smoother = *curve.Smoother;
  for (int draw = 0; draw < BootstrapDraws; ++draw) {
    for (std::size_t i = 0; i < n; ++i) {
      again.Points[i].Current = curve.Smooth.Current[i] + curve.Sigma[i] * normal(rng);
    }
    again.Smooth = smoother.Apply(again.Points, curve.Cancel);
    std::size_t t = top;
    for (std::size_t i = top > h ? top - h : 1; i <= std::min(n - 2, top + h); ++i) {
      if (again.Smooth.Current[i] > again.Smooth.Current[t]) t = i;
    }
    measure(again, t);
  }
}

// Half the central 68 % of the draws: one standard error for normal
// scatter, and not blown up by the odd draw that lost a half-height point.
double CentralHalfWidth(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto quantile = [&](double q) {
    return values[static_cast<std::size_t>(q * (values.size() - 1) + 0.5)];
  };
  return (quantile(0.8413) - quantile(0.1587)) / 2;
}

std::optional<TNoiseErrors> BootstrapErrors(const TAnalysedCurve& curve, std::size_t top,
                                            long double boltzmannEv) {
  std::vector<double> values[5];
  ForEachBootstrapDraw(curve, top, [&](const TAnalysedCurve& again, std::size_t t) {
    const TPeakShape shape = MeasurePeak(again, t, boltzmannEv);
    if (!shape.Energies) return;
    values[0].push_back(shape.Energies->Tau);
    values[1].push_back(shape.Energies->Delta);
    values[2].push_back(shape.Energies->Omega);
    values[3].push_back(shape.Peak.PeakTemperature);
    values[4].push_back(*shape.SymmetryFactor);
  });
  if (values[0].size() < BootstrapDraws / 2) return std::nullopt;
  double sd[5];
  for (int v = 0; v < 5; ++v) sd[v] = CentralHalfWidth(values[v]);
  return TNoiseErrors{{sd[0], sd[1], sd[2]}, sd[3], sd[4]};
}

}  // namespace

TPeakShapes FindPeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                           std::optional<double> heatingRate, const TBaselineSettings& baseline) {
  if (heatingRate && !(*heatingRate > 0)) {
    throw EAnalysisError("the heating rate must be above zero");
  }
  TPeakShapes result;
  if (points.size() < 3) return result;
  const TAnalysedCurve curve = PrepareForAnalysis(points, baseline);
  result.Noise = curve.Noise;
  result.Notes = curve.Notes;
  const std::vector<double>& s = curve.Smooth.Current;
  const std::size_t n = s.size();
  const double highest = s[curve.Top()];
  for (std::size_t i = 0; i < n; ++i) {
    // A maximum (the first point of a flat top), clear of zero and of the
    // valleys around it by its noise, and by a thousandth of the highest
    // peak (the ripple a computed curve's rounding leaves is no peak).
    const bool maximum = (i == 0 || s[i] > s[i - 1]) && (i + 1 == n || s[i] >= s[i + 1]);
    const double clear = std::max(ProminenceSigmas * curve.SmoothSigma(i), 1e-3 * highest);
    // The start of the curve is no peak (where the data begin at the top of
    // one, its half height cannot be read on the low side anyway).
    if (i == 0 || !maximum || !(s[i] > clear) || Prominence(s, i) < clear) continue;
    TPeakShape shape = MeasurePeak(curve, i, boltzmannEv);
    if (shape.Energies) {
      // A peak whose half-height points the noise can carry off is not read.
      const std::optional<TNoiseErrors> noise = BootstrapErrors(curve, i, boltzmannEv);
      // A symmetry factor no kinetics gives, beyond its noise, is the mark of
      // peaks merged into one.
      const double mu = *shape.SymmetryFactor, muError = noise ? noise->SymmetryFactor : 0;
      if (!noise) {
        shape.Gap = EPeakShapeGap::Unphysical;
        shape.UnphysicalEnergies = shape.Energies;
        shape.Energies.reset();
      } else if (mu + 2 * muError < SingleLevelSymmetry[0] ||
                 mu - 2 * muError > SingleLevelSymmetry[1]) {
        shape.Gap = EPeakShapeGap::Overlapped;
        shape.PeakError = std::hypot(shape.PeakError, noise->PeakTemperature);
        shape.Energies.reset();
      } else {
        const TChenEnergies& e = *shape.Energies;
        const TChenEnergies formula = ChenFormulaAccuracy(
            e.Omega / (boltzmannEv * shape.Peak.PeakTemperature), *shape.SymmetryFactor);
        shape.EnergyErrors =
            TChenEnergies{std::hypot(noise->Energies.Tau, formula.Tau * e.Tau),
                          std::hypot(noise->Energies.Delta, formula.Delta * e.Delta),
                          std::hypot(noise->Energies.Omega, formula.Omega * e.Omega)};
        shape.PeakError = std::hypot(shape.PeakError, noise->PeakTemperature);
      }
    }
    if (shape.Energies && heatingRate) {
      const auto frequency = [&](double energy, double error) {
        return FirstOrderPeakFrequency(energy, error, shape.Peak.PeakTemperature, shape.PeakError,
                                       *heatingRate, boltzmannEv);
      };
      const TChenEnergies& e = *shape.Energies;
      const TChenEnergies& de = *shape.EnergyErrors;
      shape.Frequencies = TChenFrequencies{frequency(e.Tau, de.Tau), frequency(e.Delta, de.Delta),
                                           frequency(e.Omega, de.Omega)};
      double widest = 0;  // of the three, in ln nu
      for (const TFrequencyEstimate& nu :
           {shape.Frequencies->Tau, shape.Frequencies->Delta, shape.Frequencies->Omega}) {
        widest = std::max(widest, std::log1p(nu.Error / nu.Value));
      }
      NoteLooseFrequency(result.Notes, widest, static_cast<int>(result.Peaks.size() + 1));
    }
    result.Peaks.push_back(std::move(shape));
  }
  return result;
}

TMeasuredTop HighestPeakTop(const std::vector<TCurvePoint>& points,
                            const TBaselineSettings& baseline) {
  const TAnalysedCurve curve = PrepareForAnalysis(points, baseline);
  const std::size_t top = curve.Top();
  if (curve.Points.size() < 3 || top == 0 || top + 1 == curve.Points.size()) {
    throw EAnalysisError("the curve needs its highest point inside it to place its peak");
  }
  const TPlacedTop placed = PlaceTop(curve, top);
  std::vector<double> tops;
  ForEachBootstrapDraw(curve, top, [&](const TAnalysedCurve& again, std::size_t t) {
    if (t > 0 && t + 1 < again.Points.size())
      tops.push_back(PlaceTop(again, t).Peak.PeakTemperature);
  });
  const double noise = tops.size() >= BootstrapDraws / 2 ? CentralHalfWidth(tops) : 0;
  return {placed.Peak.PeakTemperature, std::hypot(placed.Error, noise), curve.Notes};
}

std::vector<TPeakShape> PeakShapes(const std::vector<TCurvePoint>& points, long double boltzmannEv,
                                   std::optional<double> heatingRate) {
  return FindPeakShapes(points, boltzmannEv, heatingRate).Peaks;
}

}  // namespace tscsim
