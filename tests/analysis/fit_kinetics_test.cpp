// The fit of each kinetics on curves made by the model layer, with seeded
// noise and known truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "model/heating.h"
#include "model/kinetics.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

constexpr double Rate = 2;  // K/min

// The model's current of the levels on a grid, heated from the first
// temperature, with Gaussian noise of noise x the top on every point.
std::vector<TCurvePoint> ModelCurve(const std::vector<TTrapLevel>& levels, double from, double to,
                                    double step, double noise, unsigned seed) {
  std::vector<double> t;
  for (double x = from; x <= to + step / 2; x += step) t.push_back(x);
  const std::vector<double> current =
      CurveCurrents(levels, LinearHeating(from, Rate / 60), t, TCurveUnits{});
  const double top = *std::max_element(current.begin(), current.end());
  std::mt19937 generator(seed);
  std::normal_distribution<double> unit(0, 1);
  std::vector<TCurvePoint> points;
  for (std::size_t i = 0; i < t.size(); ++i) {
    points.push_back({t[i], current[i] + noise * top * unit(generator)});
  }
  return points;
}

TFitSettings Settings(TKinetics kinetics, double start) {
  TFitSettings settings;
  settings.HeatingRate = Rate;
  settings.ElectrodeArea = 1;
  settings.StartTemperature = start;
  settings.Kinetics = kinetics;
  return settings;
}

struct TKineticsCase {
  const char* Name;
  TTrapLevel Truth;
  TKinetics Kinetics;
  double Step;                  // K between points
  double EnergyTolerance;       // relative
  double ShapeTolerance;        // absolute, of b, alpha or sigma (eV) when fitted
  std::optional<double> Order;  // given, not fitted
};

class FitKinetics_ : public testing::TestWithParam<TKineticsCase> {};

// E (and b, alpha, sigma) within 4 reported standard errors and within the
// stated tolerance, from the starts the fit finds for itself.
TEST_P(FitKinetics_, RecoversTheLevelWithinItsErrors) {
  const TKineticsCase& c = GetParam();
  const auto data = ModelCurve({c.Truth}, 250, 460, c.Step, 0.005, 11);
  TFitSettings settings = Settings(c.Kinetics, 250);
  settings.Order = c.Order;
  const TFitResult fit = FitCurve(data, settings);
  ASSERT_EQ(fit.Levels.size(), 1u);
  const TLevelFit& level = fit.Levels[0];
  EXPECT_EQ(level.Kinetics, c.Kinetics);
  const auto within = [&](const char* what, double value, double error, double truth,
                          double tolerance) {
    EXPECT_GT(error, 0) << what;
    EXPECT_LT(std::fabs(value - truth), 4 * error) << what << " " << value << " ± " << error;
    EXPECT_LT(std::fabs(value - truth), tolerance) << what << " " << value;
  };
  within("E", level.Level.ActivationEnergy, level.Error.ActivationEnergy, c.Truth.Energy,
         c.EnergyTolerance * c.Truth.Energy);
  EXPECT_NEAR(std::log(level.Level.EscapeFrequency / c.Truth.Frequency), 0,
              4 * level.Error.EscapeFrequency / level.Level.EscapeFrequency);
  switch (c.Kinetics) {
    case TKinetics::General:
      if (c.Order) {
        EXPECT_EQ(level.Shape.Order, *c.Order);
        EXPECT_EQ(level.ShapeError.Order, 0);
      } else {
        within("b", level.Shape.Order, level.ShapeError.Order, c.Truth.Order, c.ShapeTolerance);
      }
      break;
    case TKinetics::Mixed:
      within("alpha", level.Shape.Mixing, level.ShapeError.Mixing, c.Truth.Mixing,
             c.ShapeTolerance);
      break;
    case TKinetics::Gaussian:
      within("sigma", level.Shape.Sigma, level.ShapeError.Sigma, c.Truth.Sigma, c.ShapeTolerance);
      break;
    case TKinetics::Second:
      EXPECT_EQ(level.Shape.Order, 2);
      break;
    case TKinetics::First:
    case TKinetics::Otor:         // FitOtor below
    case TKinetics::Exponential:  // FitExponential below
      break;
  }
  for (const TFitWarning& warning : fit.WarningKinds) {
    ADD_FAILURE() << "warning of kind " << static_cast<int>(warning.Kind);
  }
}

TTrapLevel Level(TKinetics kinetics, double order = 1, double mixing = 0, double sigma = 0) {
  return {kinetics, 0.8, 1e8, 1e13, order, mixing, sigma};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FitKinetics_,
    testing::Values(
        TKineticsCase{"first", Level(TKinetics::First), TKinetics::First, 1, 0.005, 0, {}},
        TKineticsCase{"second", Level(TKinetics::Second), TKinetics::Second, 1, 0.005, 0, {}},
        TKineticsCase{
            "general", Level(TKinetics::General, 1.6), TKinetics::General, 1, 0.02, 0.05, {}},
        TKineticsCase{"general_fixed_order", Level(TKinetics::General, 1.6), TKinetics::General, 1,
                      0.005, 0, 1.6},
        TKineticsCase{
            "mixed", Level(TKinetics::Mixed, 1, 0.4), TKinetics::Mixed, 1, 0.02, 0.05, {}},
        // Each Gaussian point is a quadrature over the energies: a coarser
        // grid. E and sigma are nearly one parameter (correlation 0.99).
        TKineticsCase{"gaussian",
                      Level(TKinetics::Gaussian, 1, 0, 0.04),
                      TKinetics::Gaussian,
                      3,
                      0.05,
                      0.005,
                      {}}),
    [](const testing::TestParamInfo<TKineticsCase>& info) { return info.param.Name; });

bool Says(const TFitResult& fit, const TFitWarning& said) {
  return std::any_of(fit.WarningKinds.begin(), fit.WarningKinds.end(), [&](const TFitWarning& w) {
    return w.Kind == said.Kind && w.Index == said.Index && w.Extra == said.Extra &&
           w.High == said.High &&
           (said.Kind != EFitWarning::ShapeAtBound || std::fabs(w.Value - said.Value) < 1e-4);
  });
}

TEST(FitKinetics, SaysWrongKineticsAndWhereAShapeParameterSitsAtItsBound) {
  const auto second = ModelCurve({Level(TKinetics::Second)}, 250, 460, 1, 0.005, 3);
  EXPECT_TRUE(Says(FitCurve(second, Settings(TKinetics::First, 250)),
                   {.Kind = EFitWarning::ResidualGeneralOrder}));
  const auto first = ModelCurve({Level(TKinetics::First)}, 250, 460, 1, 0, 3);
  // alpha at 0 (the first order's end), b at 1.
  EXPECT_TRUE(
      Says(FitCurve(first, Settings(TKinetics::Mixed, 250)), {.Kind = EFitWarning::ShapeAtBound,
                                                              .Index = 1,
                                                              .Extra = EExtraParameter::Mixing,
                                                              .High = false,
                                                              .Value = 0}));
  EXPECT_TRUE(
      Says(FitCurve(first, Settings(TKinetics::General, 250)), {.Kind = EFitWarning::ShapeAtBound,
                                                                .Index = 1,
                                                                .Extra = EExtraParameter::Order,
                                                                .High = false,
                                                                .Value = 1}));
}

TTrapLevel OtorLevel(double retrapping) {
  TTrapLevel level = Level(TKinetics::Otor);
  level.Retrapping = retrapping;
  return level;
}

// OTOR at signal-to-noise 20 over seeded draws, R on both sides of second
// order (R = 1): E and ln R within 4 reported standard errors of the truth,
// or the fit warns. Up to R = 5 the fit stays silent in most draws; at R = 50
// one curve cannot tell the level from a broad one of half the energy and
// R near 0.5 (equal chi2): the fit that lands there says its frequency of
// some 50 Hz is no trap's.
TEST(FitOtor, RecoversEnergyAndRetrappingWithinTheirErrorsOrWarns) {
  const struct {
    double Retrapping;
    int MostWarned;
  } cases[] = {{0.05, 1}, {0.5, 1}, {5, 1}, {50, 5}};
  for (const auto& c : cases) {
    int warned = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const auto data = ModelCurve({OtorLevel(c.Retrapping)}, 250, 480, 1, 0.05, seed);
      const TFitResult fit = FitCurve(data, Settings(TKinetics::Otor, 250));
      ASSERT_EQ(fit.Levels.size(), 1u);
      if (!fit.WarningKinds.empty()) {
        ++warned;
        continue;
      }
      const TLevelFit& level = fit.Levels[0];
      const std::string where =
          "R " + std::to_string(c.Retrapping) + ", seed " + std::to_string(seed);
      EXPECT_GT(level.Error.ActivationEnergy, 0) << where;
      EXPECT_LT(std::fabs(level.Level.ActivationEnergy - 0.8), 4 * level.Error.ActivationEnergy)
          << where << ": E " << level.Level.ActivationEnergy << " ± "
          << level.Error.ActivationEnergy;
      ASSERT_GT(level.ShapeError.Retrapping, 0) << where;
      const double logError = level.ShapeError.Retrapping / level.Shape.Retrapping;
      EXPECT_LT(std::fabs(std::log(level.Shape.Retrapping / c.Retrapping)), 4 * logError)
          << where << ": R " << level.Shape.Retrapping << " ± " << level.ShapeError.Retrapping;
      EXPECT_EQ(level.Shape.Filling, 1);
    }
    EXPECT_LE(warned, c.MostWarned) << "R " << c.Retrapping;
  }
}

// An exponential distribution of E above E0 at signal-to-noise 20 over seeded
// draws, the width below, near and above kT at the peak: E0, ln s and sigma
// within 4 reported standard errors of the truth, or the fit warns (at most
// one draw in five).
TEST(FitExponential, RecoversThresholdFrequencyAndWidthWithinTheirErrorsOrWarns) {
  for (const double sigma : {0.01, 0.03, 0.06}) {
    int warned = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const TTrapLevel truth = Level(TKinetics::Exponential, 1, 0, sigma);
      const auto data = ModelCurve({truth}, 250, 520, 2, 0.05, seed);
      const TFitResult fit = FitCurve(data, Settings(TKinetics::Exponential, 250));
      ASSERT_EQ(fit.Levels.size(), 1u);
      if (!fit.WarningKinds.empty()) {
        ++warned;
        continue;
      }
      const TLevelFit& level = fit.Levels[0];
      const std::string where = "sigma " + std::to_string(sigma) + ", seed " + std::to_string(seed);
      EXPECT_EQ(level.Kinetics, TKinetics::Exponential) << where;
      ASSERT_GT(level.Error.ActivationEnergy, 0) << where;
      EXPECT_LT(std::fabs(level.Level.ActivationEnergy - truth.Energy),
                4 * level.Error.ActivationEnergy)
          << where << ": E0 " << level.Level.ActivationEnergy << " ± "
          << level.Error.ActivationEnergy;
      EXPECT_LT(std::fabs(std::log(level.Level.EscapeFrequency / truth.Frequency)),
                4 * level.Error.EscapeFrequency / level.Level.EscapeFrequency)
          << where << ": s " << level.Level.EscapeFrequency;
      ASSERT_GT(level.ShapeError.Sigma, 0) << where;
      EXPECT_LT(std::fabs(level.Shape.Sigma - sigma), 4 * level.ShapeError.Sigma)
          << where << ": sigma " << level.Shape.Sigma << " ± " << level.ShapeError.Sigma;
    }
    EXPECT_LE(warned, 1) << "sigma " << sigma;
  }
}

// R given: fixed, no error, and E and s recovered.
TEST(FitOtor, KeepsAGivenRetrappingRatio) {
  const auto data = ModelCurve({OtorLevel(0.5)}, 250, 480, 1, 0.05, 7);
  TFitSettings settings = Settings(TKinetics::Otor, 250);
  settings.Retrapping = 0.5;
  const TFitResult fit = FitCurve(data, settings);
  ASSERT_EQ(fit.Levels.size(), 1u);
  const TLevelFit& level = fit.Levels[0];
  EXPECT_EQ(level.Shape.Retrapping, 0.5);
  EXPECT_EQ(level.ShapeError.Retrapping, 0);
  EXPECT_LT(std::fabs(level.Level.ActivationEnergy - 0.8), 4 * level.Error.ActivationEnergy);
  EXPECT_LT(std::fabs(std::log(level.Level.EscapeFrequency / 1e8)),
            4 * level.Error.EscapeFrequency / level.Level.EscapeFrequency);
  settings.Retrapping = -1;
  EXPECT_THROW(FitCurve(data, settings), EFitError);
  settings.Retrapping.reset();
  settings.Filling = 1.5;
  EXPECT_THROW(FitCurve(data, settings), EFitError);
  settings.Filling = 0.5;
  settings.Kinetics = TKinetics::First;
  EXPECT_THROW(FitCurve(data, settings), EFitError);
}

// Two levels, each with its own kinetics, in the order of their peaks (332 K, 399 K).
TEST(FitKinetics, FitsOneKineticsPerLevel) {
  TTrapLevel low = Level(TKinetics::First), high = Level(TKinetics::Second);
  low.Energy = 0.7;
  high.Energy = 1.0;
  high.Frequency = 1e10;
  const auto data = ModelCurve({low, high}, 250, 480, 1, 0.005, 5);
  TFitSettings settings = Settings(TKinetics::First, 250);
  settings.Levels = 2;
  settings.KineticsPerLevel = {TKinetics::First, TKinetics::Second};
  const TFitResult fit = FitCurve(data, settings);
  ASSERT_EQ(fit.Levels.size(), 2u);
  EXPECT_EQ(fit.Levels[0].Kinetics, TKinetics::First);
  EXPECT_EQ(fit.Levels[1].Kinetics, TKinetics::Second);
  EXPECT_NEAR(fit.Levels[0].Level.ActivationEnergy, 0.7, 0.01);
  EXPECT_NEAR(fit.Levels[1].Level.ActivationEnergy, 1.0, 0.01);

  settings.KineticsPerLevel = {TKinetics::First};
  EXPECT_THROW(FitCurve(data, settings), EFitError);
  settings.KineticsPerLevel.clear();
  settings.Order = 1.5;  // with no general-order level
  EXPECT_THROW(FitCurve(data, settings), EFitError);
  settings.Kinetics = TKinetics::General;
  settings.Order = 3.5;
  EXPECT_THROW(FitCurve(data, settings), EFitError);
}

}  // namespace
}  // namespace tscsim

namespace tscsim {
namespace {

bool SaysShape(const TFitResult& fit) {
  return std::any_of(fit.WarningKinds.begin(), fit.WarningKinds.end(), [](const TFitWarning& w) {
    return w.Kind == EFitWarning::ResidualRuns || w.Kind == EFitWarning::ResidualGeneralOrder ||
           w.Kind == EFitWarning::ResidualGaussian || w.Kind == EFitWarning::ResidualMoreLevels ||
           w.Kind == EFitWarning::ResidualLinearBackground;
  });
}

struct TShapeCase {
  const char* Name;
  std::vector<TTrapLevel> Truth;  // fitted as one first-order level
  double Step;                    // K between points
  int Draws;                      // seeded noise draws: fewer where every draw tries advice
  int AtMost, AtLeast;            // draws with a shape warning
};

class ShapeWarning_ : public testing::TestWithParam<TShapeCase> {};

// The residuals' shape warnings at signal-to-noise 10 (noise 10 % of the top)
// over seeded draws: on a right fit in at most 5 % of 40 (the runs test once
// fired on 26 of 60, counting only the tail points that noise lifted), on a
// wrong one in most.
TEST_P(ShapeWarning_, FiresOnAWrongModelAndRarelyOnNoise) {
  const TShapeCase& c = GetParam();
  int fired = 0;
  for (unsigned seed = 1; seed <= static_cast<unsigned>(c.Draws); ++seed) {
    const auto data = ModelCurve(c.Truth, 250, 460, c.Step, 0.1, seed);
    if (SaysShape(FitCurve(data, Settings(TKinetics::First, 250)))) ++fired;
  }
  EXPECT_LE(fired, c.AtMost);
  EXPECT_GE(fired, c.AtLeast);
}

// The residuals' background warning at signal-to-noise 10: quiet on a right
// fit in at least 38 of 40 draws, said in most draws where a dark current of
// a fifth of the top lies under the curve and none is fitted.
TEST(BackgroundWarning, FiresOnADarkCurrentAndRarelyOnNoise) {
  const auto says = [](const TFitResult& fit) {
    return std::any_of(fit.WarningKinds.begin(), fit.WarningKinds.end(), [](const TFitWarning& w) {
      return w.Kind == EFitWarning::ResidualBackground ||
             w.Kind == EFitWarning::ResidualLinearBackground ||
             w.Kind == EFitWarning::BaselineSloping || w.Kind == EFitWarning::BaselineBelowZero;
    });
  };
  int clean = 0, dark = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const auto data = ModelCurve({Level(TKinetics::First)}, 250, 460, 1, 0.1, seed);
    clean += says(FitCurve(data, Settings(TKinetics::First, 250)));
  }
  for (unsigned seed = 1; seed <= 6; ++seed) {
    auto data = ModelCurve({Level(TKinetics::First)}, 250, 460, 1, 0.1, seed);
    double top = 0;
    for (const TCurvePoint& p : data) top = std::max(top, p.Current);
    for (TCurvePoint& p : data) p.Current += 0.2 * top;
    dark += says(FitCurve(data, Settings(TKinetics::First, 250)));
  }
  EXPECT_LE(clean, 2);
  EXPECT_GE(dark, 5);
}

const TTrapLevel Shallow{TKinetics::First, 0.6, 1e8, 1e13};  // peaks near 300 K

INSTANTIATE_TEST_SUITE_P(
    SignalToNoise10, ShapeWarning_,
    testing::Values(TShapeCase{"first_order_1K", {Level(TKinetics::First)}, 1, 40, 2, 0},
                    TShapeCase{"first_order_025K", {Level(TKinetics::First)}, 0.25, 40, 2, 0},
                    TShapeCase{"second_order_025K", {Level(TKinetics::Second)}, 0.25, 8, 8, 8},
                    TShapeCase{"missing_level_1K", {Shallow, Level(TKinetics::First)}, 1, 8, 8, 7}),
    [](const testing::TestParamInfo<TShapeCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tscsim

namespace tscsim {
namespace {

// A dipolar peak (a Gaussian distribution of E, sigma 0.08 eV) at
// signal-to-noise 30: fitted as first order, the advice is the Gaussian
// distribution, tried and clearly better by the BIC it names; fitted as
// general order or as the distribution, nothing else is advised (advice that
// looped sent first order to general order, general order to two levels, two
// levels back).
TEST(FitKinetics, AdvisesOnlyAFitItTriedAndNamesItsGain) {
  const auto data =
      ModelCurve({Level(TKinetics::Gaussian, 1, 0, 0.08)}, 250, 460, 0.5, 1.0 / 30, 5);
  for (const TKinetics kinetics : {TKinetics::First, TKinetics::General, TKinetics::Gaussian}) {
    const TFitResult fit = FitCurve(data, Settings(kinetics, 250));
    std::vector<TFitWarning> advice;
    std::copy_if(fit.WarningKinds.begin(), fit.WarningKinds.end(), std::back_inserter(advice),
                 [](const TFitWarning& w) {
                   return w.Kind == EFitWarning::ResidualRuns ||
                          w.Kind == EFitWarning::ResidualGeneralOrder ||
                          w.Kind == EFitWarning::ResidualGaussian ||
                          w.Kind == EFitWarning::ResidualMoreLevels ||
                          w.Kind == EFitWarning::ResidualLinearBackground;
                 });
    if (kinetics != TKinetics::First) {
      // General order fits it within the noise, or is sent to the Gaussian.
      for (const TFitWarning& w : advice) {
        EXPECT_TRUE(kinetics == TKinetics::General && w.Kind == EFitWarning::ResidualGaussian)
            << KineticsName(kinetics) << ": kind " << static_cast<int>(w.Kind);
      }
      continue;
    }
    ASSERT_EQ(advice.size(), 1u);
    EXPECT_EQ(advice[0].Kind, EFitWarning::ResidualGaussian);
    EXPECT_GT(advice[0].Value, 10);  // the lower BIC
  }
}

}  // namespace
}  // namespace tscsim
