// A long curve's count is searched on means of its points: the result must
// be the minimum of every point, as the count fitted on every point gives it,
// and speak of every point (chi-square, BIC, degrees of freedom, the table).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "fitted_levels_curve.h"

namespace tscsim {
namespace {

constexpr std::size_t LongPoints = 5000;  // above the 4000 searched on every point

const std::vector<TFittedLevel> TwoLevels = {LevelPeakingAt(0.6, 260, 8e12),
                                             LevelPeakingAt(0.8, 320, 1e13)};
const std::vector<TFittedLevel> ThreeLevels = {LevelPeakingAt(0.6, 250, 8e12),
                                               LevelPeakingAt(0.75, 300, 1e13),
                                               LevelPeakingAt(0.9, 350, 6e12)};

struct TLongCase {
  const char* Name;
  const std::vector<TFittedLevel>* Truth;
  EWeights Weights;
  EBackground Background;  // fitted (Auto: chosen)
  double Offset;           // a constant background in the data, A
  bool Counts;             // Poisson counts in arbitrary units, not currents with 1 % noise
};

std::vector<TCurvePoint> LongCurve(const TLongCase& c) {
  std::vector<TCurvePoint> data = LevelsCurve(*c.Truth, LongPoints, c.Counts ? 0 : 0.01, 31);
  if (c.Counts) {
    double top = 0;
    for (const TCurvePoint& point : data) top = std::max(top, point.Current);
    std::mt19937 generator(32);
    for (TCurvePoint& point : data) {
      std::poisson_distribution<long> count(point.Current / top * 3000 + 5);
      point.Current = static_cast<double>(count(generator));
    }
  }
  for (TCurvePoint& point : data) point.Current += c.Offset;
  return data;
}

TFitSettings LongSettings(const TLongCase& c, int levels) {
  TFitSettings settings = SyntheticFitSettings(levels);
  settings.Diagnose = false;  // the advice is that of any fit on every point
  settings.Weights = c.Weights;
  settings.Background = c.Background;
  if (c.Counts) {
    settings.Units = EUnits::Arbitrary;
    settings.StartTemperature = 150;
  }
  return settings;
}

class LongCurve_ : public ::testing::TestWithParam<TLongCase> {};

TEST_P(LongCurve_, ChoosesTheCountOfEveryPointAndItsMinimum) {
  const TLongCase& c = GetParam();
  const std::vector<TCurvePoint> data = LongCurve(c);
  const TFitResult searched = FitCurve(data, LongSettings(c, 0));
  const std::size_t levels = c.Truth->size();
  ASSERT_EQ(searched.Levels.size(), levels);
  if (c.Offset > 0) {
    EXPECT_EQ(searched.Background, EBackground::Constant);
  }
  // The count and background chosen, fitted on every point from the starts
  // of a count asked for.
  TLongCase given = c;
  given.Background = searched.Background;
  const TFitResult every = FitCurve(data, LongSettings(given, static_cast<int>(levels)));
  ASSERT_EQ(every.Levels.size(), levels);
  for (std::size_t l = 0; l < levels; ++l) {
    const TFittedLevel &a = searched.Levels[l].Level, &b = every.Levels[l].Level;
    const std::string level = "level " + std::to_string(l + 1);
    EXPECT_NEAR(a.ActivationEnergy, b.ActivationEnergy,
                0.05 * every.Levels[l].Error.ActivationEnergy)
        << level;
    EXPECT_NEAR(a.EscapeFrequency, b.EscapeFrequency, 0.05 * every.Levels[l].Error.EscapeFrequency)
        << level;
    EXPECT_NEAR(a.TrapDensity, b.TrapDensity, 0.05 * every.Levels[l].Error.TrapDensity) << level;
    EXPECT_NEAR(searched.Levels[l].Error.ActivationEnergy, every.Levels[l].Error.ActivationEnergy,
                0.01 * every.Levels[l].Error.ActivationEnergy)
        << level;
    if (!c.Counts) {
      EXPECT_NEAR(a.ActivationEnergy, (*c.Truth)[l].ActivationEnergy,
                  3 * every.Levels[l].Error.ActivationEnergy)
          << level;
    }
  }
  // Weights from the model differ a little with the model they were taken from.
  const bool reweighted = c.Weights == EWeights::Poisson || c.Weights == EWeights::Relative;
  EXPECT_NEAR(searched.ChiSquare, every.ChiSquare, (reweighted ? 1e-4 : 1e-6) * every.ChiSquare);
  // Every point fitted: n - np degrees of freedom, the BIC of n points.
  const std::size_t parameters =
      3 * levels + (searched.Background == EBackground::Constant ? 1 : 0);
  EXPECT_EQ(searched.Dof, static_cast<int>(LongPoints - parameters));
  const double n = LongPoints;
  const double bic = c.Weights == EWeights::Sigma
                         ? searched.ChiSquare + std::log(n) * parameters
                         : n * std::log(searched.ChiSquare / n) + std::log(n) * parameters;
  EXPECT_NEAR(searched.Bic, bic, 1e-6 * std::fabs(bic));
  // The table's row of the choice is the result; every row's BIC is of every
  // point: none of a determined count below the choice's.
  bool chosenRow = false;
  for (const TModelTried& model : searched.Models) {
    if (model.Levels == static_cast<int>(levels) && model.Background == searched.Background) {
      chosenRow = true;
      EXPECT_DOUBLE_EQ(model.Bic, searched.Bic);
      EXPECT_TRUE(model.Determined);
    } else if (model.Determined) {
      EXPECT_GT(model.Bic, searched.Bic) << model.Levels << " levels";
    }
  }
  EXPECT_TRUE(chosenRow);
  // The row of one level less, at the search's parameters, is near that
  // count's minimum on every point (a BIC of the means would be far off).
  const TFitResult fewer = FitCurve(data, LongSettings(given, static_cast<int>(levels) - 1));
  bool fewerRow = false;
  for (const TModelTried& model : searched.Models) {
    if (model.Levels + 1 == static_cast<int>(levels) && model.Background == searched.Background) {
      fewerRow = true;
      EXPECT_NEAR(model.Bic, fewer.Bic, 1e-3 * std::fabs(fewer.Bic));
      EXPECT_GT(model.Bic, fewer.Bic - 1);
    }
  }
  EXPECT_TRUE(fewerRow);
  for (const TFitWarning& warning : searched.WarningKinds) {
    EXPECT_NE(warning.Kind, EFitWarning::Binned);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LongCurve_,
                         ::testing::Values(TLongCase{"Unweighted", &ThreeLevels, EWeights::None,
                                                     EBackground::None, 0, false},
                                           TLongCase{"Poisson", &TwoLevels, EWeights::Poisson,
                                                     EBackground::None, 0, true},
                                           TLongCase{"BackgroundAuto", &TwoLevels, EWeights::None,
                                                     EBackground::Auto, 5e-13, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tscsim
