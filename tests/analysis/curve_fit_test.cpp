#include "analysis/curve_fit.h"

#include "fitted_levels_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace tscsim {
namespace {

const TMeasurement& Measurement = SyntheticMeasurement;

// The model's curve of the levels from 150 to 450 K in steps of 1 K, with
// Gaussian noise of noiseFraction of the largest current added.
std::vector<TCurvePoint> SyntheticCurve(const std::vector<TFittedLevel>& levels,
                                        double noiseFraction) {
  return LevelsCurve(levels, 301, noiseFraction, 20240607);
}

struct TFitCase {
  const char* Name;
  std::vector<TFittedLevel> Levels;
  double Noise;
  double EnergyTolerance;   // relative
  double FrequencyFactor;   // nu within this factor either way
  double DensityTolerance;  // relative
};

class FitCurve_ : public ::testing::TestWithParam<TFitCase> {};

TEST_P(FitCurve_, RecoversTheLevelsOfASyntheticCurve) {
  const TFitCase& c = GetParam();
  const auto data = SyntheticCurve(c.Levels, c.Noise);
  const TFitResult fit = FitCurve(data, SyntheticFitSettings(int(c.Levels.size())));
  ASSERT_EQ(fit.Levels.size(), c.Levels.size());
  EXPECT_EQ(fit.Curves[0].Measurement.StartTemperature, 150);
  for (std::size_t l = 0; l < c.Levels.size(); ++l) {
    const TFittedLevel& truth = c.Levels[l];
    const TLevelFit& found = fit.Levels[l];
    EXPECT_NEAR(found.Level.ActivationEnergy, truth.ActivationEnergy,
                c.EnergyTolerance * truth.ActivationEnergy)
        << "level " << l + 1;
    EXPECT_LT(std::fabs(std::log(found.Level.EscapeFrequency / truth.EscapeFrequency)),
              std::log(c.FrequencyFactor))
        << "level " << l + 1;
    EXPECT_NEAR(found.Level.TrapDensity, truth.TrapDensity, c.DensityTolerance * truth.TrapDensity)
        << "level " << l + 1;
    // The stated errors cover the true value (five of them at most).
    EXPECT_LE(std::fabs(found.Level.ActivationEnergy - truth.ActivationEnergy),
              5 * found.Error.ActivationEnergy + 1e-9)
        << "level " << l + 1;
    EXPECT_GT(found.Error.TrapDensity, 0);
    EXPECT_FALSE(found.Undetermined) << "level " << l + 1;
  }
  ASSERT_EQ(fit.Curves[0].Fitted.size(), data.size());
  EXPECT_LT(fit.FigureOfMerit, c.Noise > 0 ? 20.0 : 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Synthetic, FitCurve_,
    ::testing::Values(
        TFitCase{"OneLevel", {{0.8, 1e8, 1e13}}, 0, 0.005, 1.1, 0.01},
        TFitCase{"OneLevelNoisy", {{0.8, 1e8, 1e13}}, 0.01, 0.02, 2, 0.02},
        TFitCase{"TwoLevels", {{0.6, 1e8, 5e12}, {1.0, 1e11, 1e13}}, 0, 0.005, 1.1, 0.01},
        TFitCase{"TwoLevelsNoisy", {{0.6, 1e8, 5e12}, {1.0, 1e11, 1e13}}, 0.01, 0.03, 3, 0.05}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FitCurve, SaysWhenALevelIsNotInTheData) {
  // Two levels asked of a curve of one: one of them has nothing to fit.
  const TFitResult fit =
      FitCurve(SyntheticCurve({{0.8, 1e8, 1e13}}, 0.01), SyntheticFitSettings(2));
  ASSERT_EQ(fit.Levels.size(), 2u);
  EXPECT_NE(fit.Levels[0].Undetermined, fit.Levels[1].Undetermined)
      << fit.Levels[0].Level.TrapDensity << " ± " << fit.Levels[0].Error.TrapDensity << ", "
      << fit.Levels[1].Level.TrapDensity << " ± " << fit.Levels[1].Error.TrapDensity;
}

// Two levels asked of a curve of one: the warning of an undetermined level
// names the level the result marks undetermined, with its own energy and
// frequency, and the count says one level is enough.
TEST(FitCurve, WarningsNameTheLevelTheDataLeaveOpen) {
  const TFitResult fit =
      FitCurve(SyntheticCurve({{0.8, 1e8, 1e13}}, 0.01), SyntheticFitSettings(2));
  ASSERT_EQ(fit.Levels.size(), 2u);
  int undetermined = 0;
  for (const TFitWarning& w : fit.WarningKinds) {
    if (w.Kind == EFitWarning::FewerLevels) {
      EXPECT_EQ(w.Index, 1);
    }
    if (w.Kind != EFitWarning::Undetermined) continue;
    ++undetermined;
    ASSERT_TRUE(w.Index == 1 || w.Index == 2) << w.Index;
    const TLevelFit& level = fit.Levels[static_cast<std::size_t>(w.Index - 1)];
    EXPECT_TRUE(level.Undetermined) << "level " << w.Index;
    EXPECT_DOUBLE_EQ(w.Value, level.Level.ActivationEnergy);
    EXPECT_DOUBLE_EQ(w.Frequency, level.Level.EscapeFrequency);
  }
  EXPECT_EQ(undetermined, 1);
}

// A raised cancel flag ends the fit at its next evaluation, from the start or
// from another thread while it runs (a Gaussian distribution with the number
// of levels by BIC runs for minutes).
TEST(FitCurve, StopsWhenCancelled) {
  const auto data = SyntheticCurve({{0.8, 1e8, 1e13}}, 0.01);
  std::atomic<bool> cancel{true};
  TFitSettings settings = SyntheticFitSettings(1);
  settings.Cancel = &cancel;
  EXPECT_THROW(FitCurve(data, settings), EFitCancelled);

  cancel = false;
  settings.Levels = 0;
  settings.Kinetics = TKinetics::Gaussian;
  std::thread raise([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  EXPECT_THROW(FitCurve(data, settings), EFitCancelled);
  raise.join();
}

TEST(FitCurve, RefusesWhatCannotBeFitted) {
  const auto data = SyntheticCurve({{0.8, 1e8, 1e13}}, 0);
  const std::vector<TCurvePoint> few(data.begin(), data.begin() + 6);
  const std::vector<TCurvePoint> zero = {{200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}};
  TFitSettings noRate = SyntheticFitSettings(1);
  noRate.HeatingRate = 0;
  TFitSettings noArea = SyntheticFitSettings(1);
  noArea.ElectrodeArea = -1;
  TFitSettings lateStart = SyntheticFitSettings(1);
  lateStart.StartTemperature = 160;
  for (const auto& [points, settings, message] :
       std::vector<std::tuple<std::vector<TCurvePoint>, TFitSettings, std::string>>{
           {data, SyntheticFitSettings(11), "from 1 to 10"},
           {few, SyntheticFitSettings(2), "needs at least 7 points, the data have 6"},
           {data, noRate, "heating rate"},
           {data, noArea, "electrode area"},
           {data, lateStart, "start temperature"},
           {zero, SyntheticFitSettings(1), "no current above 0 A"}}) {
    try {
      FitCurve(points, settings);
      ADD_FAILURE() << "no error for " << message;
    } catch (const EFitError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

// A curve of one level at the given rate with a background and noise: Gaussian
// of noiseFraction of the top, or proportional to each point's current.
struct TCurveRecipe {
  std::vector<TFittedLevel> Levels;
  double Rate = 2;  // K/min
  double Step = 1;  // K
  double (*Background)(double t) = nullptr;
  double Noise = 0;
  bool Proportional = false;
};

std::vector<TCurvePoint> MakeCurve(const TCurveRecipe& recipe, std::mt19937& generator) {
  const TMeasurement measurement{recipe.Rate, 1, 150};
  std::vector<TCurvePoint> points;
  double top = 0;
  for (double t = 150; t <= 450; t += recipe.Step) {
    long double current = recipe.Background ? recipe.Background(t) : 0;
    for (const TFittedLevel& level : recipe.Levels) current += LevelCurrent(level, measurement, t);
    points.push_back({t, double(current)});
    top = std::max(top, points.back().Current);
  }
  std::normal_distribution<double> unit(0, 1);
  for (TCurvePoint& point : points) {
    point.Current += recipe.Noise * (recipe.Proportional ? point.Current : top) * unit(generator);
  }
  return points;
}

const TFittedLevel Level08{0.8, 1e8, 1e13};  // peak 1.37e-11 A at 378 K

struct TBackgroundCase {
  const char* Name;
  double (*Background)(double t);
  EBackground Fitted;
};

class Background_ : public ::testing::TestWithParam<TBackgroundCase> {};

TEST_P(Background_, IsFittedBesideTheLevelAndChosenByAuto) {
  const TBackgroundCase& c = GetParam();
  std::mt19937 generator(7);
  const auto data = MakeCurve({{Level08}, 2, 1, c.Background, 0.002}, generator);
  for (const EBackground kind : {c.Fitted, EBackground::Auto}) {
    TFitSettings settings = SyntheticFitSettings(1);
    settings.Background = kind;
    const TFitResult fit = FitCurve(data, settings);
    EXPECT_NEAR(fit.Levels[0].Level.ActivationEnergy, 0.8, 0.008) << BackgroundName(kind);
    EXPECT_LT(std::fabs(std::log(fit.Levels[0].Level.EscapeFrequency / 1e8)), std::log(1.3));
    EXPECT_NEAR(fit.Levels[0].Level.TrapDensity, 1e13, 0.02e13);
    for (std::size_t i = 0; i < data.size(); i += 50) {
      EXPECT_NEAR(fit.Curves[0].Background[i], c.Background(data[i].Temperature), 0.01 * 1.37e-11)
          << BackgroundName(kind) << " at " << data[i].Temperature << " K";
    }
  }
  // Without a background the fit says what the residuals show.
  const TFitResult plain = FitCurve(data, SyntheticFitSettings(1));
  EXPECT_TRUE(std::any_of(plain.WarningKinds.begin(), plain.WarningKinds.end(),
                          [](const TFitWarning& w) {
                            return w.Kind == EFitWarning::ResidualBackground ||
                                   w.Kind == EFitWarning::ResidualLinearBackground ||
                                   w.Kind == EFitWarning::BaselineBelowZero ||
                                   w.Kind == EFitWarning::BaselineSloping ||
                                   w.Kind == EFitWarning::FrequencyImplausible;
                          }))
      << plain.WarningKinds.size() << " warnings";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Background_,
    ::testing::Values(
        TBackgroundCase{"Constant", [](double) { return 7e-13; }, EBackground::Constant},
        TBackgroundCase{"Linear", [](double t) { return 2e-13 + 3e-15 * (t - 150); },
                        EBackground::Linear},
        TBackgroundCase{"Exponential", [](double t) { return 2e-13 * std::exp((t - 150) / 150); },
                        EBackground::Exponential}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FitCurve, RelativeWeightsGiveErrorsThatCoverTheTruthAsOftenAsTheyShould) {
  std::mt19937 generator(12);
  const int draws = 200;
  int covered = 0;
  TFitSettings settings = SyntheticFitSettings(1);
  settings.Weights = EWeights::Relative;
  settings.Diagnose = false;
  for (int draw = 0; draw < draws; ++draw) {
    const auto data = MakeCurve({{Level08}, 2, 2, nullptr, 0.01, true}, generator);
    const TFitResult fit = FitCurve(data, settings);
    const TLevelFit& level = fit.Levels[0];
    if (std::fabs(level.Level.ActivationEnergy - 0.8) <= level.Error.ActivationEnergy) ++covered;
  }
  EXPECT_GE(covered, 0.60 * draws);
  EXPECT_LE(covered, 0.75 * draws);
}

// Counts drawn from a Poisson distribution about the model (peaks of 300 and
// 30000 counts) where it is above 1 % of its top: with Poisson weights
// chi-square per degree of freedom is about 1 (its own spread is 0.1 on these
// 100 points), whatever the height. It once read 1/height.
TEST(FitCurve, PoissonWeightsGiveAReducedChiSquareOfAboutOneOnCounts) {
  std::mt19937 generator(17);
  TFitSettings settings = SyntheticFitSettings(1);
  settings.Weights = EWeights::Poisson;
  settings.Units = EUnits::Arbitrary;
  settings.StartTemperature = 150;
  settings.Diagnose = false;
  const auto exact = MakeCurve({{Level08}}, generator);
  double top = 0;
  for (const TCurvePoint& point : exact) top = std::max(top, point.Current);
  for (const double height : {300.0, 30000.0}) {
    double sum = 0;
    const int draws = 6;
    for (int draw = 0; draw < draws; ++draw) {
      std::vector<TCurvePoint> counts;
      for (const TCurvePoint& point : exact) {
        if (point.Current < 0.01 * top) continue;
        std::poisson_distribution<long> count(point.Current / top * height);
        counts.push_back({point.Temperature, static_cast<double>(count(generator))});
      }
      const TFitResult fit = FitCurve(counts, settings);
      EXPECT_NEAR(fit.ReducedChiSquare, 1, 0.4) << height << " counts, draw " << draw;
      sum += fit.ReducedChiSquare;
    }
    EXPECT_NEAR(sum / draws, 1, 0.15) << height << " counts";
  }
}

TEST(FitCurve, ChoosesTheNumberOfLevelsAndWarnsOfTooMany) {
  std::mt19937 generator(3);
  const std::vector<std::vector<TFittedLevel>> truths = {
      {Level08},
      {{0.6, 1e8, 5e12}, {1.0, 1e11, 1e13}},
      {{0.55, 1e8, 4e12}, {0.7, 1e8, 6e12}, {1.0, 1e11, 1e13}}};
  for (const auto& truth : truths) {
    const auto data = MakeCurve({truth, 2, 1, nullptr, 0.002}, generator);
    const TFitResult fit = FitCurve(data, SyntheticFitSettings(0));
    ASSERT_EQ(fit.Levels.size(), truth.size());
    for (std::size_t l = 0; l < truth.size(); ++l) {
      EXPECT_NEAR(fit.Levels[l].Level.ActivationEnergy, truth[l].ActivationEnergy,
                  0.03 * truth[l].ActivationEnergy);
      EXPECT_FALSE(fit.Levels[l].Undetermined);
    }
    EXPECT_TRUE(fit.WarningKinds.empty()) << static_cast<int>(fit.WarningKinds.front().Kind);
  }
  // Too few levels asked for: the residuals say so.
  const auto two = MakeCurve({truths[1], 2, 1, nullptr, 0.002}, generator);
  const TFitResult fewer = FitCurve(two, SyntheticFitSettings(1));
  ASSERT_FALSE(fewer.WarningKinds.empty()) << fewer.Levels[0].Level.ActivationEnergy;
  EXPECT_EQ(fewer.WarningKinds.back().Kind, EFitWarning::ResidualMoreLevels)
      << static_cast<int>(fewer.WarningKinds.back().Kind) << " of " << fewer.WarningKinds.size();
  EXPECT_EQ(fewer.WarningKinds.back().Index, 2);
}

// A batch fits each curve on one thread: it must give the very numbers of a
// fit alone, which solves its further starts two at a time.
TEST(FitCurve, GivesTheSameNumbersOnOneThreadAsOnTwo) {
  std::mt19937 generator(7);
  const auto data = MakeCurve(
      {{{0.55, 1e8, 4e12}, {0.7, 1e8, 6e12}, {1.0, 1e11, 1e13}}, 2, 1, nullptr, 0.002}, generator);
  TFitSettings settings = SyntheticFitSettings(0);
  const TFitResult two = FitCurve(data, settings);
  settings.Threads = 1;
  const TFitResult one = FitCurve(data, settings);
  ASSERT_EQ(one.Levels.size(), two.Levels.size());
  EXPECT_EQ(one.ChiSquare, two.ChiSquare);
  for (std::size_t l = 0; l < one.Levels.size(); ++l) {
    EXPECT_EQ(one.Levels[l].Level.ActivationEnergy, two.Levels[l].Level.ActivationEnergy);
    EXPECT_EQ(one.Levels[l].Error.ActivationEnergy, two.Levels[l].Error.ActivationEnergy);
  }
}

// chi2 of the true levels on the data, weighted as a fit without weights
// weighs (by the largest current): the best minimum lies at or below it.
double TruthChiSquare(const std::vector<TFittedLevel>& truth,
                      const std::vector<TCurvePoint>& data) {
  const std::vector<TCurvePoint> clean = LevelsCurve(truth, data.size(), 0, 0);
  double top = 0, sum = 0;
  for (const TCurvePoint& point : data) top = std::max(top, std::fabs(point.Current));
  for (std::size_t i = 0; i < data.size(); ++i) {
    sum += std::pow((data[i].Current - clean[i].Current) / top, 2);
  }
  return sum;
}

bool Warned(const TFitResult& fit, EFitWarning kind) {
  return std::any_of(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                     [&](const TFitWarning& w) { return w.Kind == kind; });
}

// Two levels a few kelvin apart in noise of 2 % of the top: the fit reaches
// a chi2 at least as low as the truth's, and where the data do not part the
// levels, either each is right within six of its errors or the fit says why
// not (levels that trade, a level not determined, fewer levels by BIC).
TEST(FitCurve, CloseLevelsAreRightWithinTheirErrorsOrWarned) {
  for (const double apart : {4.0, 8.0}) {
    const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.8, 350, 1e13),
                                             LevelPeakingAt(0.9, 350 + apart, 1e13)};
    for (unsigned seed = 1; seed <= 4; ++seed) {
      TFitSettings settings = SyntheticFitSettings(2);
      settings.Diagnose = false;
      settings.Replicas = 0;
      const std::vector<TCurvePoint> data = LevelsCurve(truth, 301, 0.02, seed);
      const TFitResult fit = FitCurve(data, settings);
      ASSERT_EQ(fit.Levels.size(), 2u);
      EXPECT_LE(fit.ChiSquare, TruthChiSquare(truth, data)) << apart << " K apart, seed " << seed;
      const bool warned = Warned(fit, EFitWarning::LevelsTrade) ||
                          Warned(fit, EFitWarning::Undetermined) ||
                          Warned(fit, EFitWarning::FewerLevels);
      for (std::size_t l = 0; l < 2; ++l) {
        const double z = (fit.Levels[l].Level.ActivationEnergy - truth[l].ActivationEnergy) /
                         fit.Levels[l].Error.ActivationEnergy;
        EXPECT_TRUE(std::fabs(z) < 6 || warned)
            << apart << " K apart, seed " << seed << ", level " << l + 1 << ": " << z << " sigma";
      }
    }
  }
}

// Two like levels 2 K apart: whatever the draw, the fit names the pair that
// trades (or says the data hold fewer levels).
TEST(FitCurve, NamesTheLevelsThatTrade) {
  const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.8, 350, 1e13),
                                           LevelPeakingAt(0.8, 352, 1e13)};
  for (unsigned seed = 1; seed <= 3; ++seed) {
    TFitSettings settings = SyntheticFitSettings(2);
    settings.Diagnose = false;
    settings.Replicas = 0;
    const TFitResult fit = FitCurve(LevelsCurve(truth, 301, 0.005, seed), settings);
    const auto trade =
        std::find_if(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                     [](const TFitWarning& w) { return w.Kind == EFitWarning::LevelsTrade; });
    if (trade == fit.WarningKinds.end()) {
      EXPECT_TRUE(Warned(fit, EFitWarning::FewerLevels) || Warned(fit, EFitWarning::Undetermined))
          << "seed " << seed;
      continue;
    }
    EXPECT_EQ(trade->Index, 1);
    EXPECT_EQ(trade->Other, 2);
    EXPECT_GT(std::fabs(trade->Value), 0.95);
  }
}

// Two levels 4 and 8 K apart in noise of 5 % of the top, where the data
// hardly part them: whatever minimum a draw puts the fit in, no level is more
// than six of its errors from the truth, as the errors of levels that trade or
// are not determined come from refitted replicas (and the fit says so); well
// apart, the covariance errors stand alone.
TEST(FitCurve, ErrorsOfLevelsTheDataDoNotPartComeFromReplicas) {
  for (const double apart : {4.0, 8.0, 40.0}) {
    const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.8, 350, 1e13),
                                             LevelPeakingAt(0.85, 350 + apart, 1e13)};
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const TFitResult fit = FitCurve(LevelsCurve(truth, 281, 0.05, seed), SyntheticFitSettings(2));
      ASSERT_EQ(fit.Levels.size(), 2u);
      const bool replicas = Warned(fit, EFitWarning::ReplicaErrors);
      EXPECT_EQ(replicas, apart < 10) << apart << " K apart, seed " << seed;
      for (std::size_t l = 0; l < 2; ++l) {
        const double z = (fit.Levels[l].Level.ActivationEnergy - truth[l].ActivationEnergy) /
                         fit.Levels[l].Error.ActivationEnergy;
        EXPECT_LT(std::fabs(z), 6) << apart << " K apart, seed " << seed << ", level " << l + 1;
      }
    }
  }
}

// A level far narrower than any trap (nu near 1e37 Hz) beside a broad one:
// what a bump of the noise makes of a level; the fit names it.
TEST(FitCurve, WarnsOfALevelNarrowerThanAnyTrap) {
  const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.8, 330, 1e13),
                                           LevelPeakingAt(3.0, 370, 1e12)};
  ASSERT_GT(truth[1].EscapeFrequency, 1e30);
  const TFitResult fit = FitCurve(LevelsCurve(truth, 301, 0.003, 2), SyntheticFitSettings(2));
  const auto narrow =
      std::find_if(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                   [](const TFitWarning& w) { return w.Kind == EFitWarning::NarrowLevel; });
  ASSERT_NE(narrow, fit.WarningKinds.end());
  EXPECT_EQ(narrow->Index, 2);
  EXPECT_NEAR(narrow->Value, 3.0, 0.3);
  EXPECT_EQ(std::count_if(fit.WarningKinds.begin(), fit.WarningKinds.end(),
                          [](const TFitWarning& w) { return w.Kind == EFitWarning::NarrowLevel; }),
            1);
}

// Five overlapping levels with --levels auto: every count is tried past the
// right one, and BIC chooses among the determined fits.
TEST(FitCurve, SearchesEveryCountAndChoosesTheLowestBicOfTheDetermined) {
  const std::vector<TFittedLevel> truth = {
      LevelPeakingAt(0.6, 250, 5e12), LevelPeakingAt(0.75, 275, 1e13),
      LevelPeakingAt(0.8, 300, 1.2e13), LevelPeakingAt(0.9, 318, 6e12),
      LevelPeakingAt(1.0, 345, 1e13)};
  // Noise of 1 % of the top, unweighted; counting noise (2000 counts at the
  // top) with Poisson weights: weights change the chi2, not how far the
  // search goes.
  for (const EWeights weights : {EWeights::None, EWeights::Poisson}) {
    std::vector<TCurvePoint> data = LevelsCurve(truth, 301, 0.01, 5);
    if (weights == EWeights::Poisson) {
      data = LevelsCurve(truth, 301, 0, 0);
      const double top = std::max_element(data.begin(), data.end(), [](auto& a, auto& b) {
                           return a.Current < b.Current;
                         })->Current;
      std::mt19937 generator(5);
      for (TCurvePoint& point : data) {
        std::poisson_distribution<long> counts(point.Current / top * 2000);
        point.Current = static_cast<double>(counts(generator)) * top / 2000;
      }
    }
    TFitSettings settings = SyntheticFitSettings(0);
    settings.Diagnose = false;
    settings.Weights = weights;
    const TFitResult fit = FitCurve(data, settings);
    ASSERT_EQ(fit.Levels.size(), truth.size()) << static_cast<int>(weights);
    if (weights == EWeights::None) {
      EXPECT_LE(fit.ChiSquare, TruthChiSquare(truth, data));
    }
    for (std::size_t l = 0; l < truth.size(); ++l) {
      EXPECT_NEAR(fit.Levels[l].Level.ActivationEnergy, truth[l].ActivationEnergy,
                  6 * fit.Levels[l].Error.ActivationEnergy)
          << "level " << l + 1;
    }
    ASSERT_GE(fit.Models.size(), truth.size() + 1);
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < fit.Models.size(); ++k) {
      EXPECT_EQ(fit.Models[k].Levels, static_cast<int>(k + 1));
      if (fit.Models[k].Determined) lowest = std::min(lowest, fit.Models[k].Bic);
    }
    EXPECT_EQ(fit.Bic, lowest);
    EXPECT_LT(fit.Models[truth.size() - 1].FigureOfMerit,
              fit.Models[truth.size() - 2].FigureOfMerit);
  }
}

// The count asked for is compared with one level less: a warning where BIC
// prefers fewer, silence where every level is needed.
TEST(FitCurve, SaysWhenBicPrefersFewerLevelsThanAskedFor) {
  const TFitResult one =
      FitCurve(SyntheticCurve({{0.8, 1e8, 1e13}}, 0.01), SyntheticFitSettings(2));
  EXPECT_TRUE(Warned(one, EFitWarning::FewerLevels));
  const TFitResult two = FitCurve(SyntheticCurve({{0.6, 1e8, 5e12}, {1.0, 1e11, 1e13}}, 0.01),
                                  SyntheticFitSettings(2));
  EXPECT_TRUE(two.WarningKinds.empty()) << static_cast<int>(two.WarningKinds.front().Kind);
  ASSERT_EQ(two.Models.size(), 1u);
  EXPECT_TRUE(two.Models[0].Determined);
}

TEST(FitCurves, SharesEnergyAndFrequencyOverAHeatingRateSeries) {
  std::mt19937 generator(5);
  const double rates[] = {1, 3, 10};
  const double densities[] = {1e13, 2e13, 5e12};
  std::vector<TFitData> curves;
  for (int c = 0; c < 3; ++c) {
    curves.push_back(
        {MakeCurve({{{0.8, 1e8, densities[c]}}, rates[c], 1, nullptr, 0.003}, generator),
         {},
         rates[c]});
  }
  const TFitResult fit = FitCurves(curves, SyntheticFitSettings(1));
  ASSERT_EQ(fit.Levels.size(), 1u);
  ASSERT_EQ(fit.Curves.size(), 3u);
  const TLevelFit& level = fit.Levels[0];
  EXPECT_NEAR(level.Level.ActivationEnergy, 0.8, 0.004);
  EXPECT_LT(std::fabs(std::log(level.Level.EscapeFrequency / 1e8)), std::log(1.1));
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(level.Densities[c], densities[c], 0.01 * densities[c]) << c;
    EXPECT_EQ(fit.Curves[c].Measurement.HeatingRate, rates[c]);
  }
  EXPECT_LE(std::fabs(level.Level.ActivationEnergy - 0.8), 4 * level.Error.ActivationEnergy);
}

}  // namespace
}  // namespace tscsim
