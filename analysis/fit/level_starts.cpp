/*
 * Builds the parameter vectors a fit is started from. Levels are first handled as energy, peak
 * temperature and share of the total, and StartVector turns them into the solver's layout: level
 * by level, then the background of each curve. LevelStarts joins levels grown from a smaller
 * solution with levels guessed from peaks, while SpreadStarts and FirstOrderStart rework vectors
 * already in that layout. Peaks and residual bumps are taken from the first curve, and its shares
 * serve for every curve.
 */
#include "analysis/fit/level_starts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/fit/fit_curve_data.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/fit_residuals.h"
#include "analysis/fit/level_constraints.h"
#include "analysis/fit/solve_from_starts.h"
#include "analysis/peak_shape.h"

namespace tscsim::fit {

namespace {

// The energy in eV from the low-side half width, kept only between 0.05 and 4. A width of zero (a
// shoulder, or half height not seen) or a result outside that range falls back to 30 kT, about
// 0.78 eV at 300 K.
double GuessEnergy(double peakTemperature, double lowHalfWidth) {
  if (lowHalfWidth > 0) {
    const double e =
        ChenTauEnergy(peakTemperature, lowHalfWidth, FirstOrderSymmetryFactor, BoltzmannEv);
    if (e > 0.05 && e < 4) return e;
  }
  return static_cast<double>(30 * BoltzmannEv * peakTemperature);
}

// The full width at half height of a first-order peak (Chen's relation).
double PeakWidth(const TLevelStart& level) {
  // At 300 K and 0.78 eV, kT is 0.0259 eV and the width about 23.5 K, so Split puts its two levels
  // 4.7 K either side.
  const double kt = static_cast<double>(BoltzmannEv) * level.PeakTemperature;
  return 2.52 * kt * level.PeakTemperature / (level.Energy + 2 * kt);
}

// The level split in two, each half as high, a fifth of its width either side:
// levels a few kelvin apart show as one peak, wider than either.
std::pair<TLevelStart, TLevelStart> Split(const TLevelStart& level) {
  TLevelStart low = level, high = level;
  const double offset = 0.2 * PeakWidth(level);
  low.PeakTemperature -= offset;
  high.PeakTemperature += offset;
  low.Share = high.Share = level.Share / 2;
  low.Energy = high.Energy = 1.3 * level.Energy;  // each narrower than the two together
  return {low, high};
}

void SortByPeak(std::vector<TLevelStart>& levels) {
  std::sort(levels.begin(), levels.end(), [](const TLevelStart& a, const TLevelStart& b) {
    return a.PeakTemperature < b.PeakTemperature;
  });
}

// Scales the shares to a sum of one, so heights 3 and 1 become 0.75 and 0.25, and orders the
// levels by temperature. A sum of zero is replaced by one to avoid dividing by it.
void Normalise(std::vector<TLevelStart>& levels) {
  double shares = 0;
  for (const TLevelStart& level : levels) shares += level.Share;
  for (TLevelStart& level : levels) level.Share /= shares > 0 ? shares : 1;
  SortByPeak(levels);
}

// Starting levels from the peaks found on the first curve, the highest first;
// where fewer stand out of the noise than levels are asked for, the highest
// level is split until there are enough.
std::vector<TLevelStart> PeakStarts(const std::vector<TStartPeak>& peaks, const TCurveData& curve,
                                    std::size_t count) {
  std::vector<TLevelStart> levels;
  for (std::size_t k = 0; k < std::min(count, peaks.size()); ++k) {
    // Share holds the raw peak height until Normalise below turns it into a fraction.
    levels.push_back({GuessEnergy(peaks[k].Temperature, peaks[k].LowHalfWidth),
                      peaks[k].Temperature, peaks[k].Height});
  }
  // With no peak found, one level starts at the highest raw data point; it has no half width, so
  // its energy is the 30 kT guess.
  if (levels.empty()) {
    const auto top = std::max_element(curve.Y.begin(), curve.Y.end()) - curve.Y.begin();
    levels.push_back({GuessEnergy(curve.T[top], 0), curve.T[top], curve.Top});
  }
  // Each round adds one level. Shares 4 and 3 with four levels wanted become 2, 3, 2 and then 2,
  // 1.5, 2, 1.5.
  while (levels.size() < count) {
    const auto highest = std::max_element(
        levels.begin(), levels.end(),
        [](const TLevelStart& a, const TLevelStart& b) { return a.Share < b.Share; });
    // Split returns copies, so the level can be overwritten. That must come before push_back,
    // which may reallocate the vector and leave the iterator dangling.
    const auto [low, high] = Split(*highest);
    *highest = low;
    levels.push_back(high);
  }
  Normalise(levels);
  return levels;
}

// Parameters p of one problem laid out for another with the same levels,
// curves and background: an extra parameter the first lacks takes its start.
std::vector<double> Relayout(const std::vector<double>& p, const TProblem& from,
                             const TProblem& to) {
  std::vector<double> out;
  for (std::size_t l = 0; l < to.Levels; ++l) {
    const std::size_t i = from.LevelOffset(l);
    // The parameters ahead of the extras (energy, peak temperature, one log amount per curve) are
    // the same in both layouts and are copied as a block.
    out.insert(out.end(), p.begin() + i, p.begin() + i + to.ExtraIndex());
    const std::vector<TExtraParameter>& extras = to.Model(l).Extras();
    // Extras are matched by position alone. Those the target does not have are dropped.
    for (std::size_t e = 0; e < extras.size(); ++e) {
      const bool known = e < from.Model(l).Extras().size();
      out.push_back(known ? p[i + from.ExtraIndex() + e] : extras[e].Start);
    }
  }
  // The background fills the end of the vector, so one copy moves it for all curves; this holds
  // only while both problems have the same curves and background.
  out.insert(out.end(), p.begin() + from.BackgroundOffset(), p.end());
  return out;
}

}  // namespace

// The order of the pushes is the parameter layout that Relayout, GrownStarts and SpreadStarts
// index into, so a change here must be made there too. The factor scales the energy alone and
// leaves the peak where it was.
std::vector<double> StartVector(const TProblem& problem, const std::vector<TLevelStart>& levels,
                                double energyFactor) {
  std::vector<double> p;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const TLevelStart& level = levels[l];
    p.push_back(level.Energy * energyFactor);
    p.push_back(level.PeakTemperature);
    for (const TCurveData& c : problem.Curves) {
      // Amounts are fitted as logarithms: a share of 0.25 lowers the curve's total by 1.39. The
      // floor of 1e-6 keeps the logarithm finite for a share of zero.
      p.push_back(LogTotalAmount(c) + std::log(std::max(level.Share, 1e-6)));
    }
    for (const TExtraParameter& extra : problem.Model(l).Extras()) p.push_back(extra.Start);
  }
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    // The first of the two values is a logarithm, where zero would mean a factor of one; it starts
    // small instead, at -6.9.
    if (problem.Background == EBackground::Exponential) {
      p.push_back(std::log(1e-3));
      p.push_back(0);
    } else {
      for (std::size_t k = 0; k < BackgroundParameterCount(problem.Background); ++k) p.push_back(0);
    }
  }
  ConstrainStart(problem, p);
  return p;
}

// Returns the start with an added level first, then the one with a split level. Shares are not
// rescaled to a sum of one, so the levels already solved keep their amounts.
std::vector<std::vector<TLevelStart>> GrownStarts(const TProblem& smaller,
                                                  const TSolution& solution) {
  std::vector<TLevelStart> levels;
  const std::vector<double> p = ParameterValues(smaller, solution.Z);
  const double total = LogTotalAmount(smaller.Curves[0]);
  for (std::size_t l = 0; l < smaller.Levels; ++l) {
    const std::size_t i = smaller.LevelOffset(l);
    // Undoes the logarithm of StartVector for the first curve: an amount 0.69 below the total
    // gives a share of 0.5.
    levels.push_back({p[i], p[i + 1], std::exp(p[i + 2] - total)});
  }
  const TCurveData& curve = smaller.Curves[0];
  const TResidualBump bump = LargestResidualBump(curve.T, FirstResiduals(smaller, solution));
  std::vector<TLevelStart> added = levels;
  // A bump a tenth as high as the curve gives a share of 0.05. The floor gives 0.005 even where
  // the largest smoothed residual is zero or negative.
  added.push_back({GuessEnergy(bump.Temperature, 0), bump.Temperature,
                   std::max(bump.Height / curve.Top, 0.01) * 0.5});
  std::vector<std::vector<TLevelStart>> grown = {added};
  // A smaller fit without levels has nothing to split and yields the added start alone.
  if (!levels.empty()) {
    const auto nearest = std::min_element(levels.begin(), levels.end(),
                                          [&](const TLevelStart& a, const TLevelStart& b) {
                                            return std::fabs(a.PeakTemperature - bump.Temperature) <
                                                   std::fabs(b.PeakTemperature - bump.Temperature);
                                          });
    const auto [low, high] = Split(*nearest);
    *nearest = low;
    levels.push_back(high);
    grown.push_back(levels);
  }
  // The new level was appended at the end, so the order by temperature has to be restored.
  for (std::vector<TLevelStart>& start : grown) SortByPeak(start);
  return grown;
}

std::vector<std::vector<double>> SpreadStarts(const TProblem& problem, const TSolution& solution) {
  const std::vector<double> p = ParameterValues(problem, solution.Z);
  std::vector<std::vector<double>> starts;
  for (const double sign : {1.0, -1.0}) {
    std::vector<double> start = p;
    for (std::size_t l = 0; l < problem.Levels; ++l) {
      const std::size_t i = problem.LevelOffset(l);
      // In the first start level 0 gets 0.85 of its energy and moves down while level 1 gets 1.15
      // and moves up; the second start swaps them. Amounts, extras and background keep their
      // solved values.
      const double s = l % 2 ? sign : -sign;
      start[i] = p[i] * (1 + 0.15 * s);
      start[i + 1] = p[i + 1] + 0.1 * s * PeakWidth({p[i], p[i + 1], 0});
    }
    starts.push_back(std::move(start));
  }
  return starts;
}

// Needs at least one start. When the first-order fit gives no solution, as after a cancel, the
// first start is returned unchanged.
std::vector<double> FirstOrderStart(const TProblem& problem,
                                    const std::vector<std::vector<double>>& starts) {
  TProblem first = problem;
  first.Models = {LevelKinetics({TKinetics::First, {}, {}})};
  // The copy still carries the bounds of the original kinetics, so they are set anew for the
  // first-order parameters before solving.
  SetBounds(first);
  std::vector<std::vector<double>> firstStarts;
  for (const std::vector<double>& start : starts) {
    firstStarts.push_back(Relayout(start, problem, first));
  }
  const TSolution solution = SolveFromStarts(first, firstStarts);
  if (solution.Z.empty()) return starts.front();
  // Extras the first-order fit does not have return at their default start, not at the values in
  // the given starts.
  std::vector<double> start = Relayout(ParameterValues(first, solution.Z), first, problem);
  ConstrainStart(problem, start, true);
  return start;
}

std::vector<std::vector<double>> LevelStarts(const TProblem& problem,
                                             const std::vector<TStartPeak>& peaks,
                                             const TTrial* smaller) {
  std::vector<std::vector<double>> starts;
  // No smaller fit, one of infinite cost, or one with another background gives no grown starts.
  // Only the levels are taken over: StartVector begins the background afresh.
  if (smaller && smaller->Solution.Cost < std::numeric_limits<double>::infinity() &&
      smaller->Problem.Background == problem.Background) {
    const std::vector<std::vector<TLevelStart>> grown =
        GrownStarts(smaller->Problem, smaller->Solution);
    for (const std::vector<TLevelStart>& start : grown) {
      starts.push_back(StartVector(problem, start, 1.0));
    }
  }
  // Grown, more levels than peaks found only split levels as the grown
  // starts do.
  if (!starts.empty() && problem.Levels > peaks.size()) return starts;
  // These follow the grown starts, so the solver tries the grown ones first. Two levels with three
  // peaks found, grown from a one-level fit, make two grown starts and two from peaks.
  const std::vector<TLevelStart> fromPeaks = PeakStarts(peaks, problem.Curves[0], problem.Levels);
  // Solved two at a time: an even number of starts.
  const std::vector<double> factors =
      smaller ? std::vector<double>{1.0, 1.3} : std::vector<double>{1.0, 0.8, 1.25, 1.6};
  for (const double factor : factors) starts.push_back(StartVector(problem, fromPeaks, factor));
  return starts;
}

}  // namespace tscsim::fit
