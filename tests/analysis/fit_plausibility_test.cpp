// The fit's plausibility warnings on seeded curves at signal-to-noise 10: each
// fires on its fault, and clean data stay silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "fitted_levels_curve.h"

namespace tscsim {
namespace {

const TFittedLevel Level08{0.8, 1e8, 1e13};  // peaks at 378 K at 2 K/min

bool IsPlausibility(EFitWarning kind) {
  return kind == EFitWarning::RisingFlank || kind == EFitWarning::BaselineBelowZero ||
         kind == EFitWarning::BaselineSloping || kind == EFitWarning::DensityImplausible ||
         kind == EFitWarning::CurrentImplausible || kind == EFitWarning::FrequencyImplausible;
}

struct TFaultCase {
  const char* Name;
  // The curve of one draw at signal-to-noise 10, made faulty.
  std::function<std::vector<TCurvePoint>(unsigned seed)> Data;
  std::vector<EFitWarning> Expected;  // any of them; none for clean data
  int Levels = 1;                     // fitted
  int Draws = 4;                      // seeded noise draws (a fault's fit tries advice: costly)
};

class Plausibility_ : public testing::TestWithParam<TFaultCase> {};

TEST_P(Plausibility_, FiresOnItsFaultAndStaysSilentOnCleanData) {
  const TFaultCase& c = GetParam();
  int fired = 0, other = 0;
  const int draws = c.Draws;
  for (unsigned seed = 1; seed <= static_cast<unsigned>(draws); ++seed) {
    const TFitResult fit = FitCurve(c.Data(seed), SyntheticFitSettings(c.Levels));
    bool expected = false;
    for (const TFitWarning& w : fit.WarningKinds) {
      if (!IsPlausibility(w.Kind)) continue;
      const bool wanted =
          std::find(c.Expected.begin(), c.Expected.end(), w.Kind) != c.Expected.end();
      expected = expected || wanted;
      if (!wanted) {
        ++other;
        ADD_FAILURE() << "seed " << seed << ": kind " << static_cast<int>(w.Kind);
      }
    }
    if (expected) ++fired;
  }
  if (c.Expected.empty()) {
    EXPECT_EQ(other, 0);
  } else {
    EXPECT_EQ(fired, draws) << c.Name;
  }
}

std::vector<TCurvePoint> Clean(unsigned seed) {
  return LevelsCurve({Level08}, 301, 0.1, seed);
}

INSTANTIATE_TEST_SUITE_P(
    SignalToNoise10, Plausibility_,
    testing::Values(TFaultCase{"clean", Clean, {}, 1, 40},
                    // Logging began halfway up the peak (362 K), heating at 150 K.
                    TFaultCase{"rising_flank",
                               [](unsigned seed) {
                                 std::vector<TCurvePoint> points = Clean(seed);
                                 std::erase_if(points, [](const TCurvePoint& p) {
                                   return p.Temperature < 362;
                                 });
                                 return points;
                               },
                               {EFitWarning::RisingFlank}},
                    // A baseline drifting to 40 % of the top below zero.
                    TFaultCase{"baseline_drift",
                               [](unsigned seed) {
                                 std::vector<TCurvePoint> points = Clean(seed);
                                 for (TCurvePoint& p : points)
                                   p.Current -= 0.4 * 1.37e-11 * (p.Temperature - 150) / 300;
                                 return points;
                               },
                               {EFitWarning::BaselineBelowZero, EFitWarning::BaselineSloping},
                               1,
                               2},
                    // Currents in pA read as A.
                    TFaultCase{"picoamperes_as_amperes",
                               [](unsigned seed) {
                                 std::vector<TCurvePoint> points = Clean(seed);
                                 for (TCurvePoint& p : points) p.Current *= 1e12;
                                 return points;
                               },
                               {EFitWarning::DensityImplausible, EFitWarning::CurrentImplausible}},
                    // A baseline rising to 30 % of the top, fitted as a second level.
                    TFaultCase{"level_for_a_baseline",
                               [](unsigned seed) {
                                 std::vector<TCurvePoint> points = Clean(seed);
                                 for (TCurvePoint& p : points)
                                   p.Current += 0.3 * 1.37e-11 * (p.Temperature - 150) / 300;
                                 return points;
                               },
                               {EFitWarning::FrequencyImplausible},
                               2}),
    [](const testing::TestParamInfo<TFaultCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tscsim

namespace tscsim {
namespace {

// The --start named for data begun halfway up the peak lies below the data,
// where the level had not yet emitted: heating began at 150 K, the level's
// current is a thousandth of its peak near 295 K.
TEST(Plausibility, NamesAStartBelowTheRisingFlank) {
  std::vector<TCurvePoint> points = Clean(3);
  std::erase_if(points, [](const TCurvePoint& p) { return p.Temperature < 362; });
  const TFitResult fit = FitCurve(points, SyntheticFitSettings(1));
  const auto flank =
      std::find_if(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                   [](const TFitWarning& w) { return w.Kind == EFitWarning::RisingFlank; });
  ASSERT_NE(flank, fit.WarningKinds.end());
  EXPECT_GT(flank->Frequency, 250);
  EXPECT_LT(flank->Frequency, 340);
  EXPECT_NEAR(flank->Value, 0.5, 0.15);
}

}  // namespace
}  // namespace tscsim
