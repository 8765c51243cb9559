// The automatic count and the frequency warnings on glow curves as readers
// record them: overlapping first-order peaks like a TLD-100 glow curve,
// computed here by quadrature of the temperature integral (not by the
// model's closed form), with Gaussian noise at signal-to-noise 10, over
// seeded draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {
namespace {

constexpr long double BoltzmannEv = 8.617333262e-5L;
constexpr double RatePerMinute = 60;  // K/min, 1 K/s as a TL reader heats

struct TPeak {
  double Energy = 0;           // eV
  double PeakTemperature = 0;  // K, at 1 K/s
  double Height = 0;           // of the curve's top
};

// Of each level alone, by the first-order peak condition beta E / k Tm^2 = s exp(-E / k Tm).
long double Frequency(const TPeak& peak) {
  const long double kt = BoltzmannEv * peak.PeakTemperature;
  return RatePerMinute / 60 * peak.Energy / (kt * peak.PeakTemperature) *
         std::exp(peak.Energy / kt);
}

// The glow of first-order peaks heated from the first temperature,
// I = s exp(-E/kT) exp(-(s/beta) F(T)) with F(T) the integral of exp(-E/kT')
// by composite Simpson over 16 steps between points; each peak scaled to its
// height, then noise of top / snr.
std::vector<TCurvePoint> GlowCurve(const std::vector<TPeak>& peaks, double from, double to,
                                   std::size_t n, double snr, unsigned seed) {
  std::vector<double> t(n), y(n, 0);
  for (std::size_t i = 0; i < n; ++i) t[i] = from + (to - from) * i / static_cast<double>(n - 1);
  const long double beta = RatePerMinute / 60;
  for (const TPeak& peak : peaks) {
    const long double s = Frequency(peak);
    const auto boltzmann = [&](long double x) {
      return std::exp(-peak.Energy / (BoltzmannEv * x));
    };
    std::vector<long double> glow(n);
    long double integral = 0, top = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) {
        const int steps = 16;
        const long double h = (t[i] - t[i - 1]) / steps;
        long double sum = boltzmann(t[i - 1]) + boltzmann(t[i]);
        for (int k = 1; k < steps; ++k) sum += (k % 2 ? 4 : 2) * boltzmann(t[i - 1] + k * h);
        integral += sum * h / 3;
      }
      glow[i] = s * boltzmann(t[i]) * std::exp(-s / beta * integral);
      top = std::max(top, glow[i]);
    }
    for (std::size_t i = 0; i < n; ++i) y[i] += static_cast<double>(peak.Height * glow[i] / top);
  }
  const double top = *std::max_element(y.begin(), y.end());
  std::mt19937_64 generator(seed);
  std::normal_distribution<double> noise(0, top / snr);
  std::vector<TCurvePoint> points;
  for (std::size_t i = 0; i < n; ++i) points.push_back({t[i], y[i] + noise(generator)});
  return points;
}

TFitSettings GlowSettings(int levels) {
  TFitSettings settings;
  settings.Levels = levels;
  settings.HeatingRate = RatePerMinute;
  settings.Units = EUnits::Arbitrary;
  return settings;
}

bool Warned(const TFitResult& fit, EFitWarning kind) {
  return std::any_of(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                     [&](const TFitWarning& w) { return w.Kind == kind; });
}

// Seven overlapping peaks 30-35 K apart, peak 5 the highest (E 2 eV, s about 1e20 Hz).
const std::vector<TPeak> SevenPeaks = {{1.05, 350, 0.30}, {1.25, 382, 0.55}, {1.35, 412, 0.40},
                                       {1.60, 444, 0.60}, {2.00, 478, 1.00}, {1.90, 510, 0.35},
                                       {2.10, 545, 0.25}};
const std::vector<TPeak> ThreePeaks = {{1.1, 380, 0.6}, {1.4, 430, 1.0}, {1.7, 480, 0.5}};
const std::vector<TPeak> OnePeak = {{1.2, 420, 1.0}};

struct TCountCase {
  const char* Name;
  std::vector<TPeak> Truth;
  double From, To;
  std::size_t Points;
  unsigned Draws;
  unsigned RightAtLeast;  // draws whose count is the truth's
};

class AutoCount_ : public testing::TestWithParam<TCountCase> {};

// The count BIC chooses is the truth's in nearly every draw, never far below
// it (seven peaks were once read as two), nor above it on noise; every
// energy of a right count lies within three of its errors or is warned.
TEST_P(AutoCount_, ChoosesTheTrueCountAtSignalToNoise10) {
  const TCountCase& c = GetParam();
  unsigned right = 0;
  for (unsigned seed = 1; seed <= c.Draws; ++seed) {
    const TFitResult fit =
        FitCurve(GlowCurve(c.Truth, c.From, c.To, c.Points, 10, seed), GlowSettings(0));
    EXPECT_LE(fit.Levels.size(), c.Truth.size()) << "seed " << seed;
    EXPECT_GE(fit.Levels.size() + 1, c.Truth.size()) << "seed " << seed;
    if (fit.Levels.size() != c.Truth.size()) continue;
    ++right;
    if (!fit.WarningKinds.empty()) continue;
    for (std::size_t l = 0; l < c.Truth.size(); ++l) {
      const TLevelFit& level = fit.Levels[l];
      EXPECT_NEAR(level.Level.ActivationEnergy, c.Truth[l].Energy, 3 * level.Error.ActivationEnergy)
          << "seed " << seed << ", level " << l + 1;
    }
  }
  EXPECT_GE(right, c.RightAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    GlowCurves, AutoCount_,
    testing::Values(TCountCase{"seven_overlapping", SevenPeaks, 300, 600, 600, 3, 3},
                    TCountCase{"three", ThreePeaks, 320, 540, 500, 4, 4},
                    TCountCase{"one", OnePeak, 340, 500, 400, 10, 10}),
    [](const testing::TestParamInfo<TCountCase>& info) { return info.param.Name; });

struct TFrequencyCase {
  const char* Name;
  TPeak Truth;
  unsigned FiredAtMost, FiredAtLeast;  // of 20 draws, by either warning
};

class SteepLevel_ : public testing::TestWithParam<TFrequencyCase> {};

// A frequency is judged beyond known traps only where its own error does not
// span the bound: a steep glow peak at 1.2e20 Hz, within its errors of 1e20,
// stays silent in nearly every draw; one at 1e24 Hz warns in every draw.
TEST_P(SteepLevel_, WarnsOfItsFrequencyBeyondItsErrorsOnly) {
  const TFrequencyCase& c = GetParam();
  unsigned fired = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const TFitResult fit = FitCurve(GlowCurve({c.Truth}, 400, 540, 400, 10, seed), GlowSettings(1));
    fired +=
        Warned(fit, EFitWarning::FrequencyImplausible) || Warned(fit, EFitWarning::NarrowLevel);
  }
  EXPECT_LE(fired, c.FiredAtMost);
  EXPECT_GE(fired, c.FiredAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    GlowCurves, SteepLevel_,
    testing::Values(TFrequencyCase{"within_its_errors", {2.0, 478, 1}, 2, 0},
                    TFrequencyCase{"beyond_its_errors", {2.4, 478, 1}, 20, 20}),
    [](const testing::TestParamInfo<TFrequencyCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tscsim
