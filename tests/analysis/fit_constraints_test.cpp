// Starting values, bounds and fixed parameters of a fit's levels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/level_starts.h"
#include "analysis/fit/start_peaks.h"
#include "fitted_levels_curve.h"

namespace tscsim {
namespace {

// Two first-order levels whose peaks overlap, 30 K apart.
const std::vector<TFittedLevel> Truth = {LevelPeakingAt(0.8, 330, 1e13),
                                         LevelPeakingAt(1.0, 360, 1.5e13)};

TFitSettings TwoLevels(const std::vector<TLevelConstraints>& constraints) {
  TFitSettings settings = SyntheticFitSettings(2);
  settings.Diagnose = false;
  settings.Replicas = 0;
  settings.LevelConstraints = constraints;
  return settings;
}

struct THeldCase {
  const char* Name;
  std::vector<TLevelConstraints> Constraints;
  int Fixed;  // parameters held
  // Which of the result's values must equal the truth exactly.
  bool Energy1, PeakTemperature1, Density2;
};

class HeldParameters_ : public ::testing::TestWithParam<THeldCase> {};

// Held at the truth, a parameter comes back exactly with no error; the free
// ones cover the truth within their errors on draws of noise at 1/20 of the
// top, and the degrees of freedom count only them.
TEST_P(HeldParameters_, StayExactWhileTheRestFitsWithinItsErrors) {
  const THeldCase& c = GetParam();
  const TFitSettings settings = TwoLevels(c.Constraints);
  int draws = 0, withinOneSigma = 0, free = 0;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    const std::vector<TCurvePoint> data = LevelsCurve(Truth, 151, 0.05, seed);
    const TFitResult fit = FitCurve(data, settings);
    ASSERT_EQ(fit.Levels.size(), 2u);
    EXPECT_EQ(fit.Dof, 151 - (6 - c.Fixed)) << "seed " << seed;
    const TLevelFit &low = fit.Levels[0], &high = fit.Levels[1];
    if (c.Energy1) {
      EXPECT_EQ(low.Level.ActivationEnergy, 0.8);
      EXPECT_EQ(low.Error.ActivationEnergy, 0);
    }
    if (c.PeakTemperature1) {
      // E and Tm held: so is the frequency, which follows from both.
      EXPECT_NEAR(low.Level.EscapeFrequency, Truth[0].EscapeFrequency,
                  1e-9 * Truth[0].EscapeFrequency);
      EXPECT_EQ(low.Error.EscapeFrequency, 0);
    }
    if (c.Density2) {
      EXPECT_NEAR(high.Level.TrapDensity, 1.5e13, 1e-9 * 1.5e13);
      EXPECT_EQ(high.Error.TrapDensity, 0);
    }
    const auto check = [&](double value, double error, double truth, const char* what) {
      if (error == 0) return;
      ++free;
      const double z = (value - truth) / error;
      EXPECT_LT(std::fabs(z), 4) << what << ", seed " << seed;
      if (std::fabs(z) <= 1) ++withinOneSigma;
    };
    check(low.Level.ActivationEnergy, low.Error.ActivationEnergy, 0.8, "E1");
    check(high.Level.ActivationEnergy, high.Error.ActivationEnergy, 1.0, "E2");
    check(low.Level.TrapDensity, low.Error.TrapDensity, 1e13, "N1");
    check(high.Level.TrapDensity, high.Error.TrapDensity, 1.5e13, "N2");
    ++draws;
  }
  // About 68 % of free values within one error; far fewer would mean errors
  // too small for what is held.
  EXPECT_GE(withinOneSigma, 0.45 * free) << withinOneSigma << " of " << free;
  EXPECT_EQ(draws, 10);
}

TLevelConstraints FixedEnergy(double e) {
  TLevelConstraints level;
  level.Energy = {e, {}, {}, false};
  return level;
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, HeldParameters_,
    ::testing::Values(THeldCase{"Energy", {FixedEnergy(0.8), {}}, 1, true, false, false},
                      THeldCase{"EnergyAndPeak",
                                {[] {
                                   TLevelConstraints level = FixedEnergy(0.8);
                                   level.PeakTemperature = {330, {}, {}, false};
                                   return level;
                                 }(),
                                 {}},
                                2,
                                true,
                                true,
                                false},
                      THeldCase{"Density",
                                {{},
                                 [] {
                                   TLevelConstraints level;
                                   level.Density = {1.5e13, 1e12, 1e14, false};
                                   return level;
                                 }()},
                                1,
                                false,
                                false,
                                true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TBoundCase {
  const char* Name;
  std::vector<TLevelConstraints> Constraints;
  std::function<double(const TLevelFit&)> Value;
  double Low, High;
};

class Bounds_ : public ::testing::TestWithParam<TBoundCase> {};

// Bounds that shut out the truth hold the value inside them (to rounding), at
// the bound nearest the truth.
TEST_P(Bounds_, HoldTheFittedValue) {
  const TBoundCase& c = GetParam();
  const std::vector<TCurvePoint> data = LevelsCurve(Truth, 151, 0.05, 3);
  const TFitResult fit = FitCurve(data, TwoLevels(c.Constraints));
  ASSERT_EQ(fit.Levels.size(), 2u);
  const double value = c.Value(fit.Levels[0]);
  // The level's own peak is found to about 1e-5 K, on a grid.
  EXPECT_GE(value, c.Low * (1 - 1e-7)) << std::setprecision(12) << value;
  EXPECT_LE(value, c.High * (1 + 1e-7));
  EXPECT_LT(std::fabs(value - c.Low), 0.02 * (c.High - c.Low)) << value;
}

TLevelConstraints Bounded(TParameterConstraint TLevelConstraints::*which, double low, double high) {
  TLevelConstraints level;
  level.*which = {{}, low, high, true};
  return level;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Bounds_,
    ::testing::Values(TBoundCase{"Energy",
                                 {Bounded(&TLevelConstraints::Energy, 0.9, 1.2), {}},
                                 [](const TLevelFit& l) { return l.Level.ActivationEnergy; },
                                 0.9,
                                 1.2},
                      TBoundCase{"PeakTemperature",
                                 {Bounded(&TLevelConstraints::PeakTemperature, 336, 345), {}},
                                 [](const TLevelFit& l) { return l.PeakTemperature; },
                                 336,
                                 345},
                      TBoundCase{"Density",
                                 {Bounded(&TLevelConstraints::Density, 1.3e13, 1e14), {}},
                                 [](const TLevelFit& l) { return l.Level.TrapDensity; },
                                 1.3e13,
                                 1e14}),
    [](const auto& info) { return std::string(info.param.Name); });

// A shape parameter's bounds replace the fit's own (1 to 3 for b): a
// second-order level fitted with b held to 1.1..1.6 ends at 1.6 and says so.
TEST(LevelConstraints, BoundAShapeParameterAndWarnAtIt) {
  const std::vector<TCurvePoint> data = LevelsCurve({LevelPeakingAt(0.8, 330, 1e13)}, 151, 0, 1);
  TFitSettings settings = TwoLevels({Bounded(&TLevelConstraints::Order, 1.1, 1.6)});
  settings.Levels = 1;
  settings.Kinetics = TKinetics::General;
  // First order data: b wants 1, below the bound.
  const TFitResult fit = FitCurve(data, settings);
  EXPECT_NEAR(fit.Levels[0].Shape.Order, 1.1, 0.005);
  bool warned = false;
  for (const TFitWarning& w : fit.WarningKinds) {
    warned |= w.Kind == EFitWarning::ShapeAtBound && w.Value == 1.1 && !w.High;
  }
  EXPECT_TRUE(warned);
}

// Every start of the search begins at the values given, whatever the peaks
// found suggest; a fixed parameter is held by its bounds.
TEST(LevelConstraints, StartsBeginAtTheValuesGiven) {
  using namespace fit;
  TProblem problem;
  TCurveData curve;
  for (int i = 0; i <= 100; ++i) {
    curve.T.push_back(250 + i);
    curve.Y.push_back(std::exp(-0.5 * std::pow((i - 60) / 8.0, 2)));
  }
  curve.Beta = 1.0 / 30;
  problem.Curves = {curve};
  problem.Models = {LevelKinetics({TKinetics::First, {}, {}})};
  problem.Levels = 2;
  problem.Points = curve.T.size();
  problem.Constraints.resize(2);
  problem.Constraints[0].Energy = {0.8, {}, {}, true};
  problem.Constraints[0].Density = {1e13, {}, {}, true};
  problem.Constraints[1].PeakTemperature = {330, {}, {}, false};
  SetBounds(problem);
  EXPECT_TRUE(problem.Bounds[4].Fixed);
  EXPECT_EQ(problem.Bounds[4].Low, 330);
  EXPECT_EQ(problem.FreeParameters(), 5u);
  const std::vector<TStartPeak> peaks = FindStartPeaks(curve.T, curve.Y);
  const std::vector<std::vector<double>> starts = LevelStarts(problem, peaks, nullptr);
  ASSERT_GE(starts.size(), 2u);
  for (const std::vector<double>& start : starts) {
    EXPECT_EQ(start[0], 0.8);
    EXPECT_DOUBLE_EQ(start[2], std::log(1e13));
    EXPECT_EQ(start[4], 330);
  }
  // Level 2's energy is not given: the starts scale it as they would.
  EXPECT_NE(starts[0][3], starts[1][3]);
}

TEST(LevelConstraints, RefuseWhatNoDataCanMeet) {
  const std::vector<TCurvePoint> data = LevelsCurve(Truth, 151, 0, 1);
  const auto with = [](TParameterConstraint TLevelConstraints::*which, TParameterConstraint c) {
    TLevelConstraints level;
    level.*which = c;
    return std::vector<TLevelConstraints>{level, {}};
  };
  const double inf = std::numeric_limits<double>::infinity();
  TFitSettings chosen = TwoLevels({{}, {}});
  chosen.Levels = 0;
  struct TBad {
    TFitSettings Settings;
    const char* Message;
  };
  for (const TBad& bad : std::vector<TBad>{
           {TwoLevels(with(&TLevelConstraints::Energy, {{}, 1.0, 0.9, true})),
            "level 1: the energy's minimum 1 must lie below its maximum 0.9"},
           {TwoLevels(with(&TLevelConstraints::Energy, {0.7, 0.8, 1.0, true})),
            "level 1: the energy's value 0.7 lies outside its bounds"},
           {TwoLevels(with(&TLevelConstraints::PeakTemperature, {{}, {}, {}, false})),
            "level 1: the peak temperature is fixed without a value"},
           {TwoLevels(with(&TLevelConstraints::Density, {-1e13, {}, {}, true})),
            "the density's value and bounds must be above 0"},
           {TwoLevels(with(&TLevelConstraints::Energy, {inf, {}, {}, true})), "must be finite"},
           {TwoLevels(with(&TLevelConstraints::Order, {1.5, {}, {}, true})),
            "level 1: the order b is not fitted"},
           {TwoLevels({{}}), "the parameters of 1 level were given for a fit of 2"},
           {chosen, "need a number of levels"},
           // Beyond the fit's own bounds: energies of 0.02 to 5 eV, peak
           // temperatures within half the data's span beyond them.
           {TwoLevels(with(&TLevelConstraints::Energy, {{}, 0.01, 1.0, true})),
            "level 1: the energy's bounds must lie within the fit's own, 0.02 to 5 eV"},
           {TwoLevels(with(&TLevelConstraints::PeakTemperature, {700, {}, {}, false})),
            "level 1: the peak temperature is fixed at 700 K, outside the fit's range of 75 to "
            "600 K"},
       }) {
    try {
      FitCurve(data, bad.Settings);
      ADD_FAILURE() << "no error for " << bad.Message;
    } catch (const EFitError& error) {
      EXPECT_NE(std::string(error.what()).find(bad.Message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tscsim
