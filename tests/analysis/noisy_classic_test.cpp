// The classic analyses on curves as instruments record them: a first-order
// peak with noise at signal-to-noise 10-30 (constant or counting), spikes, a
// dark current or a drifting baseline, over seeded draws with the truth known.
// A number given without a warning must lie within twice its stated error of
// the truth; over the draws the stated errors must cover the truth about two
// times in three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysed_curve.h"
#include "analysis/bucci_fieschi.h"
#include "analysis/curve_noise.h"
#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "analysis/released_charge.h"
#include "model/temperature_integral.h"
#include "synthetic_curves.h"

namespace tscsim {
namespace {

const TSyntheticLevel kLevel{0.85, 1e10, 1.0 / 30, 1e-8};

enum class ENoise { Constant, Counting };

struct TNoisyCase {
  const char* Name;
  double SignalToNoise;
  ENoise Noise = ENoise::Constant;
  int Spikes = 0;
  double Baseline = 0;                   // of the peak, at the low end
  double Drift = 0;                      // of the peak, added across the curve
  EBaseline Subtract = EBaseline::None;  // what the analysis is told to subtract
};

const TNoisyCase kCases[] = {
    {"snr30", 30},
    {"snr20", 20},
    {"snr10", 10},
    {"counting snr20", 20, ENoise::Counting},
    {"spikes snr20", 20, ENoise::Constant, 3},
    {"dark current subtracted", 20, ENoise::Constant, 0, 0.03, 0, EBaseline::Constant},
    {"drift subtracted", 20, ENoise::Constant, 0, -0.01, 0.04, EBaseline::Linear},
    {"dark current left", 20, ENoise::Constant, 0, 0.03},
    {"drift left", 20, ENoise::Constant, 0, -0.01, 0.04},
};

std::vector<TCurvePoint> Exact() {
  const double tm = static_cast<double>(
      FirstOrderPeakTemperature(Theta(kLevel.Energy), kLevel.Frequency, kLevel.Rate));
  return FirstOrderCurve(kLevel, 0.75 * tm, 1.1 * tm, 0.5);
}

std::vector<TCurvePoint> Draw(const TNoisyCase& c, const std::vector<TCurvePoint>& exact,
                              std::mt19937_64& rng) {
  double peak = 0;
  for (const TCurvePoint& p : exact) peak = std::max(peak, p.Current);
  std::normal_distribution<double> normal(0, 1);
  std::vector<TCurvePoint> points = exact;
  const double span = exact.back().Temperature - exact.front().Temperature;
  for (TCurvePoint& p : points) {
    const double sigma = c.Noise == ENoise::Constant
                             ? peak / c.SignalToNoise
                             : std::sqrt(std::max(p.Current, 0.0) * peak) / c.SignalToNoise;
    const double along = (p.Temperature - exact.front().Temperature) / span;
    p.Current += sigma * normal(rng) + peak * (c.Baseline + c.Drift * along);
  }
  std::uniform_int_distribution<std::size_t> where(0, points.size() - 1);
  std::uniform_real_distribution<double> height(0.3, 1.0);
  for (int s = 0; s < c.Spikes; ++s) points[where(rng)].Current += height(rng) * peak;
  return points;
}

// What one analysis gave on one draw: nothing (it refused), or a value.
struct TOutcome {
  std::optional<double> Value, Error;
  bool Warned = false;
};

struct TTally {
  int Draws = 0, Refused = 0, Warned = 0, WrongSilent = 0, Numbers = 0, Covered = 0;
  void Add(const TOutcome& o, double truth) {
    ++Draws;
    if (!o.Value) {
      ++Refused;
      return;
    }
    ++Numbers;
    const double off = std::fabs(*o.Value - truth);
    Covered += off <= *o.Error;
    if (o.Warned) {
      ++Warned;
    } else if (!(off <= 2 * *o.Error)) {
      ++WrongSilent;
    }
  }
};

template <class F>
TOutcome Outcome(F analysis) {
  try {
    return analysis();
  } catch (const EAnalysisError&) {
    return {};
  }
}

TBaselineSettings Baseline(const TNoisyCase& c) {
  return {c.Subtract, {}};
}

using TMethod = std::function<TOutcome(const TNoisyCase&, const std::vector<TCurvePoint>&)>;

const std::pair<const char*, TMethod> kMethods[] = {
    {"initial rise",
     [](const TNoisyCase& c, const std::vector<TCurvePoint>& points) {
       TInitialRiseSettings settings;
       settings.Baseline = Baseline(c);
       const TInitialRise rise = InitialRise(points, settings);
       return TOutcome{rise.Energy, rise.EnergyError, !rise.Notes.empty()};
     }},
    {"bucci",
     [](const TNoisyCase& c, const std::vector<TCurvePoint>& points) {
       TBucciSettings settings;
       settings.HeatingRate = kLevel.Rate;
       settings.Baseline = Baseline(c);
       const TBucciFieschi bucci = BucciFieschi(points, settings);
       return TOutcome{bucci.Energy, bucci.EnergyError, !bucci.Notes.empty()};
     }},
    {"peak shape omega",
     [](const TNoisyCase& c, const std::vector<TCurvePoint>& points) {
       const TPeakShapes shapes =
           FindPeakShapes(points, SIConstants.BoltzmannEv(), kLevel.Rate, Baseline(c));
       if (shapes.Peaks.size() != 1 || !shapes.Peaks[0].Energies) {
         // More than one peak, or none readable, is a warning in itself.
         return TOutcome{shapes.Peaks.empty() || !shapes.Peaks[0].Energies
                             ? std::nullopt
                             : std::optional<double>(shapes.Peaks[0].Energies->Omega),
                         shapes.Peaks.empty() || !shapes.Peaks[0].EnergyErrors
                             ? std::nullopt
                             : std::optional<double>(shapes.Peaks[0].EnergyErrors->Omega),
                         true};
       }
       return TOutcome{shapes.Peaks[0].Energies->Omega, shapes.Peaks[0].EnergyErrors->Omega,
                       !shapes.Notes.empty()};
     }},
};

TEST(NoisyClassicAnalyses, NumbersWithoutWarningAreRightAndErrorsCover) {
  const std::vector<TCurvePoint> exact = Exact();
  constexpr int Draws = 40;
  for (const auto& [method, analyse] : kMethods) {
    TTally all, clean;
    for (const TNoisyCase& c : kCases) {
      std::mt19937_64 rng(20261214);
      TTally tally;
      for (int d = 0; d < Draws; ++d) {
        const std::vector<TCurvePoint> points = Draw(c, exact, rng);
        const TOutcome outcome = Outcome([&] { return analyse(c, points); });
        tally.Add(outcome, kLevel.Energy);
        all.Add(outcome, kLevel.Energy);
        // Coverage is asked where nothing is left in the curve but noise.
        if (c.Baseline == 0 && c.Drift == 0 && c.Spikes == 0) clean.Add(outcome, kLevel.Energy);
      }
      std::printf("%-18s %-24s refused %2d warned %2d wrong-silent %2d covered %2d/%2d\n", method,
                  c.Name, tally.Refused, tally.Warned, tally.WrongSilent, tally.Covered,
                  tally.Numbers);
      // Bucci-Fieschi on a baseline drifting by 4 % of the peak and left in
      // the curve at signal-to-noise 20 is the one case where the flanks
      // cannot show it and the method is still moved by it (11 of 40 here).
      EXPECT_LE(tally.WrongSilent, Draws * 3 / 10) << method << ", " << c.Name;
    }
    EXPECT_LE(all.WrongSilent, all.Draws / 10) << method;
    const double coverage = static_cast<double>(clean.Covered) / clean.Numbers;
    EXPECT_GE(coverage, 0.55) << method;
    EXPECT_LE(coverage, 0.85) << method;
    std::printf("%-18s all: refused %d warned %d wrong-silent %d; coverage on noise alone %.2f\n",
                method, all.Refused, all.Warned, all.WrongSilent, coverage);
  }
}

// The curve's noise as the analyses measure it, against the noise put in.
TEST(NoisyClassicAnalyses, MeasureTheNoiseAndFindTheSpikes) {
  const std::vector<TCurvePoint> exact = Exact();
  double peak = 0;
  std::size_t top = 0;
  for (std::size_t i = 0; i < exact.size(); ++i) {
    if (exact[i].Current > peak) peak = exact[(top = i)].Current;
  }
  for (const TNoisyCase& c : {kCases[1], kCases[3]}) {
    std::mt19937_64 rng(11);
    double ratio = 0;
    constexpr int Draws = 30;
    for (int d = 0; d < Draws; ++d) {
      const TCurveNoise noise = MeasureNoise(Draw(c, exact, rng));
      ratio += noise.Sigma[top] / (peak / c.SignalToNoise) / Draws;
      EXPECT_EQ(std::count(noise.Spike.begin(), noise.Spike.end(), true), 0) << c.Name;
    }
    EXPECT_NEAR(ratio, 1, 0.1) << c.Name;
  }
  std::vector<TCurvePoint> spiked = Draw(kCases[1], exact, *std::make_unique<std::mt19937_64>(3));
  for (const std::size_t at : {40u, 120u, 150u}) spiked[at].Current += 0.8 * peak;
  const TCurveNoise noise = MeasureNoise(spiked);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < noise.Spike.size(); ++i) {
    if (noise.Spike[i]) found.push_back(i);
  }
  EXPECT_EQ(found, (std::vector<std::size_t>{40, 120, 150}));
}

// Warnings must be true: each fires on its fault and stays quiet on a clean
// curve at signal-to-noise 10 to 30.
TEST(NoisyClassicAnalyses, BaselineAndSpikeWarningsFireOnTheirFaultOnly) {
  const std::vector<TCurvePoint> exact = Exact();
  const auto rate = [&](const TNoisyCase& c, std::initializer_list<EClassicNote> kinds) {
    std::mt19937_64 rng(5);
    int fired = 0;
    constexpr int Draws = 40;
    for (int d = 0; d < Draws; ++d) {
      const TAnalysedCurve curve = PrepareForAnalysis(Draw(c, exact, rng), Baseline(c));
      fired += std::any_of(curve.Notes.begin(), curve.Notes.end(), [&](const TClassicNote& n) {
        return std::find(kinds.begin(), kinds.end(), n.Kind) != kinds.end();
      });
    }
    return static_cast<double>(fired) / Draws;
  };
  const auto baseline = {EClassicNote::BaselineLeft, EClassicNote::BelowZero};
  const auto spike = {EClassicNote::SpikesLeftOut};
  for (const TNoisyCase& clean : {kCases[0], kCases[1], kCases[2], kCases[3]}) {
    EXPECT_LE(rate(clean, baseline), 0.05) << clean.Name;
    EXPECT_EQ(rate(clean, spike), 0) << clean.Name;
  }
  EXPECT_GE(rate(kCases[7], baseline), 0.85);  // a dark current of 3 % left in
  EXPECT_LE(rate(kCases[5], baseline), 0.05);  // the same, subtracted
  // Spikes of 0.3 to 1 times the peak: those below about eight sigma of the
  // noise (0.4 of the peak here) may pass as noise.
  EXPECT_GE(rate(kCases[4], spike), 0.9);
}

// Peak shape lists each real peak once and never a wiggle of noise; where a
// neighbour keeps the curve above half height it says so instead of giving
// energies.
TEST(NoisyClassicAnalyses, PeakShapeListsRealPeaksOnly) {
  const std::vector<TCurvePoint> exact = Exact();
  for (const TNoisyCase& c : {kCases[2], kCases[3], kCases[4]}) {
    std::mt19937_64 rng(9);
    for (int d = 0; d < 30; ++d) {
      const TPeakShapes shapes =
          FindPeakShapes(Draw(c, exact, rng), SIConstants.BoltzmannEv(), kLevel.Rate);
      // A spike too small to be told from the noise may leave a bump of its
      // own; the real peak is there all the same.
      if (c.Spikes == 0) {
        ASSERT_EQ(shapes.Peaks.size(), 1u) << c.Name << " draw " << d;
      }
      const auto real = std::find_if(
          shapes.Peaks.begin(), shapes.Peaks.end(),
          [](const TPeakShape& p) { return std::fabs(p.Peak.PeakTemperature - 341.354) < 10; });
      ASSERT_NE(real, shapes.Peaks.end()) << c.Name << " draw " << d;
      EXPECT_LE(std::fabs(real->Peak.PeakTemperature - 341.354), 3.5 * real->PeakError + 0.1)
          << c.Name << " draw " << d;
    }
  }
  // Two like peaks about 20 K apart, whose valley stays above half height.
  const TSyntheticLevel second{kLevel.Energy, kLevel.Frequency / 5, kLevel.Rate, kLevel.Charge};
  std::vector<TCurvePoint> pair = Exact();
  const std::vector<TCurvePoint> other =
      FirstOrderCurve(second, pair.front().Temperature, pair.back().Temperature, 0.5);
  for (std::size_t i = 0; i < pair.size(); ++i) pair[i].Current += other[i].Current;
  const TPeakShapes shapes = FindPeakShapes(pair, SIConstants.BoltzmannEv());
  ASSERT_FALSE(shapes.Peaks.empty());
  for (const TPeakShape& shape : shapes.Peaks) {
    EXPECT_EQ(shape.Gap, EPeakShapeGap::Overlapped);
    EXPECT_FALSE(shape.Energies);
  }
}

// A constant or a line under the curve, subtracted, leaves the energy where
// the curve without it puts it.
TEST(NoisyClassicAnalyses, SubtractedBaselineLeavesTheEnergy) {
  const double tm = static_cast<double>(
      FirstOrderPeakTemperature(Theta(kLevel.Energy), kLevel.Frequency, kLevel.Rate));
  const std::vector<TCurvePoint> exact = FirstOrderCurve(kLevel, 0.6 * tm, 1.15 * tm, 0.5);
  TBucciSettings plain;
  plain.HeatingRate = kLevel.Rate;
  const double truth = BucciFieschi(exact, plain).Energy;
  for (const auto& [kind, line] : {std::pair{EBaseline::Constant, std::pair{2e-13, 0.0}},
                                   {EBaseline::Linear, std::pair{-1e-13, 3e-15}}}) {
    std::vector<TCurvePoint> lifted = exact;
    for (TCurvePoint& p : lifted) {
      p.Current += line.first + line.second * (p.Temperature - exact.front().Temperature);
    }
    TBucciSettings settings = plain;
    settings.Baseline.Kind = kind;
    const TBucciFieschi bucci = BucciFieschi(lifted, settings);
    EXPECT_NEAR(bucci.Energy, truth, 1e-5 * truth);
  }
}

}  // namespace
}  // namespace tscsim
