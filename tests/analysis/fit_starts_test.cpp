#include "analysis/fit/start_peaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fitted_levels_curve.h"

namespace tscsim {
namespace {

const auto LevelAt = LevelPeakingAt;

struct TCurve {
  std::vector<double> T, Y;
};

// 301 points from 150 to 450 K with Gaussian noise of noise times the top.
TCurve Curve(const std::vector<TFittedLevel>& levels, double noise, unsigned seed) {
  TCurve curve;
  for (const TCurvePoint& p : LevelsCurve(levels, 301, noise, seed)) {
    curve.T.push_back(p.Temperature);
    curve.Y.push_back(p.Current);
  }
  return curve;
}

TEST(NoiseLevel, IsTheStandardDeviationOfTheNoiseAddedToASmoothCurve) {
  for (const double noise : {0.005, 0.02, 0.05}) {
    const TCurve curve = Curve({LevelAt(0.8, 330, 1e13)}, noise, 9);
    const double top = LevelsCurve({LevelAt(0.8, 330, 1e13)}, 301, 0, 0)[180].Current;
    const double found = NoiseLevel(curve.Y);
    // Over the points above a tenth of the top, some 70: within a fifth.
    EXPECT_NEAR(found, noise * top, 0.2 * noise * top) << noise;
  }
}

struct TStartCase {
  const char* Name;
  std::vector<TFittedLevel> Levels;
  double Noise;
  std::vector<double> Maxima, Shoulders;  // K, within 4 K
};

class FindStartPeaks_ : public ::testing::TestWithParam<TStartCase> {};

// Over several draws: the peaks of the levels and no more, whatever the noise
// makes of the top of a peak.
TEST_P(FindStartPeaks_, FindsThePeaksThatStandOutOfTheNoiseAndNoOthers) {
  const TStartCase& c = GetParam();
  for (unsigned seed = 1; seed <= 10; ++seed) {
    const TCurve curve = Curve(c.Levels, c.Noise, seed);
    const std::vector<TStartPeak> peaks = FindStartPeaks(curve.T, curve.Y);
    std::vector<double> maxima, shoulders;
    for (const TStartPeak& peak : peaks) {
      (peak.Shoulder ? shoulders : maxima).push_back(peak.Temperature);
    }
    std::sort(maxima.begin(), maxima.end());
    std::sort(shoulders.begin(), shoulders.end());
    ASSERT_EQ(maxima.size(), c.Maxima.size()) << "seed " << seed;
    for (std::size_t k = 0; k < maxima.size(); ++k) EXPECT_NEAR(maxima[k], c.Maxima[k], 4);
    ASSERT_EQ(shoulders.size(), c.Shoulders.size()) << "seed " << seed;
    for (std::size_t k = 0; k < shoulders.size(); ++k) EXPECT_NEAR(shoulders[k], c.Shoulders[k], 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, FindStartPeaks_,
    ::testing::Values(
        TStartCase{"OneNoisyPeak", {LevelAt(0.8, 330, 1e13)}, 0.03, {330}, {}},
        TStartCase{
            "TwoPeaks", {LevelAt(0.6, 250, 1e13), LevelAt(1.0, 360, 1e13)}, 0.02, {250, 360}, {}},
        // The narrow level's own maximum stands on the flank of the broad
        // one (the clean curve has both maxima).
        TStartCase{"NarrowPeakOnAFlank",
                   {LevelAt(0.9, 300, 1e13), LevelAt(1.2, 340, 3e12)},
                   0.002,
                   {300, 340},
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LargestResidualBump, IsWhereTheSmoothedResidualPeaks) {
  std::vector<double> t, r;
  std::mt19937 generator(4);
  std::normal_distribution<double> noise(0, 1);
  for (int i = 0; i < 300; ++i) {
    t.push_back(150 + i);
    r.push_back(noise(generator) + 3 * std::exp(-0.5 * std::pow((i - 200) / 6.0, 2)));
  }
  const TResidualBump bump = LargestResidualBump(t, r);
  EXPECT_NEAR(bump.Temperature, 350, 4);
  EXPECT_GT(bump.Height, 1.5);
}

}  // namespace
}  // namespace tscsim
