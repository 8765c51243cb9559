#include "analysis/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tscsim {
namespace {

const TMeasurement Measurement{2, 1, 150};  // K/min, mm2, K

// The model's curve of the given levels from 150 to 450 K in steps of 1 K,
// with Gaussian noise of noiseFraction of the largest current added.
std::vector<TCurvePoint> SyntheticCurve(const std::vector<TTrapLevel>& levels,
                                        double noiseFraction) {
  std::vector<TCurvePoint> points;
  double top = 0;
  for (int t = 150; t <= 450; ++t) {
    long double current = 0;
    for (const TTrapLevel& level : levels) current += LevelCurrent(level, Measurement, t);
    points.push_back({double(t), double(current)});
    top = std::max(top, points.back().Current);
  }
  std::mt19937 generator(20240607);
  std::normal_distribution<double> noise(0, noiseFraction * top);
  if (noiseFraction > 0) {
    for (TCurvePoint& point : points) point.Current += noise(generator);
  }
  return points;
}

TFitSettings Settings(int levels) {
  TFitSettings settings;
  settings.Levels = levels;
  settings.HeatingRate = Measurement.HeatingRate;
  settings.ElectrodeArea = Measurement.ElectrodeArea;
  return settings;
}

struct TFitCase {
  const char* Name;
  std::vector<TTrapLevel> Levels;
  double Noise;
  double EnergyTolerance;   // relative
  double FrequencyFactor;   // nu within this factor either way
  double DensityTolerance;  // relative
};

class FitCurve_ : public ::testing::TestWithParam<TFitCase> {};

TEST_P(FitCurve_, RecoversTheLevelsOfASyntheticCurve) {
  const TFitCase& c = GetParam();
  const auto data = SyntheticCurve(c.Levels, c.Noise);
  const TFitResult fit = FitCurve(data, Settings(int(c.Levels.size())));
  ASSERT_EQ(fit.Levels.size(), c.Levels.size());
  EXPECT_EQ(fit.Curves[0].Measurement.StartTemperature, 150);
  for (std::size_t l = 0; l < c.Levels.size(); ++l) {
    const TTrapLevel& truth = c.Levels[l];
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
  const TFitResult fit = FitCurve(SyntheticCurve({{0.8, 1e8, 1e13}}, 0.01), Settings(2));
  ASSERT_EQ(fit.Levels.size(), 2u);
  EXPECT_NE(fit.Levels[0].Undetermined, fit.Levels[1].Undetermined)
      << fit.Levels[0].Level.TrapDensity << " ± " << fit.Levels[0].Error.TrapDensity << ", "
      << fit.Levels[1].Level.TrapDensity << " ± " << fit.Levels[1].Error.TrapDensity;
}

TEST(FitCurve, RefusesWhatCannotBeFitted) {
  const auto data = SyntheticCurve({{0.8, 1e8, 1e13}}, 0);
  const std::vector<TCurvePoint> few(data.begin(), data.begin() + 6);
  const std::vector<TCurvePoint> zero = {{200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}};
  TFitSettings noRate = Settings(1);
  noRate.HeatingRate = 0;
  TFitSettings noArea = Settings(1);
  noArea.ElectrodeArea = -1;
  TFitSettings lateStart = Settings(1);
  lateStart.StartTemperature = 160;
  for (const auto& [points, settings, message] :
       std::vector<std::tuple<std::vector<TCurvePoint>, TFitSettings, std::string>>{
           {data, Settings(11), "from 1 to 10"},
           {few, Settings(2), "needs at least 7 points, the data have 6"},
           {data, noRate, "heating rate"},
           {data, noArea, "electrode area"},
           {data, lateStart, "start temperature"},
           {zero, Settings(1), "no current above 0 A"}}) {
    try {
      FitCurve(points, settings);
      ADD_FAILURE() << "no error for " << message;
    } catch (const EFitError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tscsim
