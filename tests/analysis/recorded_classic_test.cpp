// The classic analyses where a recorded curve differs from a computed one:
// peaks read from noisy curves at several rates, a dark current subtracted
// or left, a curve ending in its noise, a grid of ten points across the peak,
// temperatures that do not rise. Seeded draws with the truth known; a number
// without a warning lies within three of its stated errors of the truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/heating_rate_method.h"
#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "analysis/released_charge.h"
#include "model/temperature_integral.h"
#include "synthetic_curves.h"

namespace tscsim {
namespace {

TChargeSettings AtRate(double rate) {
  TChargeSettings settings;
  settings.HeatingRate = rate;
  return settings;
}

double PeakTemperature(const TSyntheticLevel& level) {
  return static_cast<double>(
      FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
}

struct TRecording {
  double SignalToNoise = 20;
  double Spike = 0;        // of the peak, added to three points
  double DarkCurrent = 0;  // of the peak, under the whole curve
};

bool Noted(const std::vector<TClassicNote>& notes, EClassicNote kind) {
  return std::any_of(notes.begin(), notes.end(),
                     [kind](const TClassicNote& n) { return n.Kind == kind; });
}

// The curve from 0.75 Tm to 1.12 Tm with Gaussian noise of peak / snr.
std::vector<TCurvePoint> Recorded(const TSyntheticLevel& level, double step, const TRecording& how,
                                  std::mt19937_64& rng) {
  const double tm = PeakTemperature(level);
  std::vector<TCurvePoint> points = FirstOrderCurve(level, 0.75 * tm, 1.12 * tm, step);
  double peak = 0;
  for (const TCurvePoint& p : points) peak = std::max(peak, p.Current);
  std::normal_distribution<double> normal(0, peak / how.SignalToNoise);
  for (TCurvePoint& p : points) p.Current += normal(rng) + how.DarkCurrent * peak;
  std::uniform_int_distribution<std::size_t> where(5, points.size() - 6);
  for (int s = 0; s < 3 && how.Spike > 0; ++s) points[where(rng)].Current += how.Spike * peak;
  return points;
}

// The heating-rate method on one noisy curve per rate: before, the top was
// placed on the raw points, which refused three curves in four at a
// signal-to-noise of 10 to 30 and took a spike for the top.
TEST(RecordedClassicAnalyses, HeatingRateMethodReadsNoisyPeaksWithHonestErrors) {
  struct TCase {
    TSyntheticLevel Level;
    TRecording How;
  };
  const TCase cases[] = {
      {{0.6, 1e9, 0.2, 1e-9}, {10}},
      {{1.0, 1e11, 1.0, 1e-9}, {20}},
      {{1.4, 1e13, 2.0, 1e-9}, {30}},
      {{0.9, 1e10, 0.5, 1e-9}, {20, 0.6}},  // spikes of 0.6 of the peak
  };
  constexpr int Draws = 20;
  for (const TCase& c : cases) {
    std::mt19937_64 rng(20270104);
    int covered = 0;
    for (int d = 0; d < Draws; ++d) {
      std::vector<TRatePeak> peaks;
      for (const double factor : {1.0, 2.2, 4.8, 10.6}) {
        TSyntheticLevel atRate = c.Level;
        atRate.Rate *= factor;
        const TMeasuredTop top = HighestPeakTop(Recorded(atRate, 0.5, c.How, rng));
        EXPECT_GT(top.Error, 0);
        peaks.push_back({atRate.Rate, top.Temperature, top.Error});
      }
      const THeatingRateMethod method = HeatingRateMethod(peaks);
      // Four rates whose Tm have errors: a line with errors of its own.
      EXPECT_FALSE(Noted(method.Notes, EClassicNote::TwoRates));
      const double off = std::fabs(method.Energy - c.Level.Energy);
      EXPECT_LE(off, 3 * method.EnergyError) << c.Level.Energy << " draw " << d;
      // Known through ln nu; nu ± error read as it is holds the truth within
      // three errors, or a note says that the range is too wide for that.
      EXPECT_LE(std::fabs(std::log(method.Frequency / c.Level.Frequency)),
                3 * std::log1p(method.FrequencyError / method.Frequency))
          << c.Level.Energy << " draw " << d;
      EXPECT_TRUE(std::fabs(method.Frequency - c.Level.Frequency) <= 3 * method.FrequencyError ||
                  Noted(method.Notes, EClassicNote::FrequencyLoose))
          << c.Level.Energy << " draw " << d;
      covered += off <= method.EnergyError;
    }
    // Errors neither small nor blown up: they cover about two draws in three.
    EXPECT_GE(covered, Draws * 4 / 10) << c.Level.Energy;
    EXPECT_LE(covered, Draws * 95 / 100) << c.Level.Energy;
  }
}

// The released charge: its error holds what the subtracted baseline's error
// moves it by (a dark current subtracted left 6 of 20 draws wrong without a
// warning), and a dark current left in is either warned of or inside the
// error; the end-high warning fires on a curve cut short, never on one that
// has fallen into its noise (before, on about half of them at snr 30).
// nu from the peak's shape is known through ln nu, to a factor of several at
// a signal-to-noise of 10 to 30 (its E to a few per cent, times E/kTm): read
// as nu ± error, each of the three is right within three errors or a note
// says how wide its range is; on a noise-free curve no note.
TEST(RecordedClassicAnalyses, PeakShapeFrequenciesAreRightAsReadOrNoted) {
  const TSyntheticLevel level{0.9, 1e10, 0.5, 1e-9};
  const long double k = SIConstants.BoltzmannEv();
  int noted = 0, numbers = 0;
  for (const double snr : {10.0, 20.0, 30.0}) {
    std::mt19937_64 rng(20270105);
    for (int d = 0; d < 20; ++d) {
      const TPeakShapes found = FindPeakShapes(Recorded(level, 0.5, {snr}, rng), k, level.Rate);
      if (found.Peaks.size() != 1 || !found.Peaks[0].Frequencies) continue;
      const bool loose = Noted(found.Notes, EClassicNote::FrequencyLoose);
      const TChenFrequencies& nu = *found.Peaks[0].Frequencies;
      for (const TFrequencyEstimate& f : {nu.Tau, nu.Delta, nu.Omega}) {
        ++numbers;
        EXPECT_TRUE(std::fabs(f.Value - level.Frequency) <= 3 * f.Error || loose)
            << "snr " << snr << " draw " << d << ": " << f.Value << " ± " << f.Error;
      }
      noted += loose;
    }
  }
  EXPECT_GE(numbers, 150);
  EXPECT_GT(noted, 0);
  const TPeakShapes exact = FindPeakShapes(FirstOrderCurve(level, 280, 400, 0.5), k, level.Rate);
  EXPECT_FALSE(Noted(exact.Notes, EClassicNote::FrequencyLoose));
}

TEST(RecordedClassicAnalyses, ReleasedChargeErrorsHoldTheBaselineAndTheEndIsReadAboveItsNoise) {
  const TSyntheticLevel level{0.9, 1e10, 0.5, 1e-9};
  const double tm = PeakTemperature(level);
  const double start = 0.75 * tm;
  const auto released = [&](double end) {
    return static_cast<double>(level.Charge *
                               -std::expm1(-level.Frequency / level.Rate *
                                           TemperatureIntegral(Theta(level.Energy), start, end)));
  };
  struct TCase {
    const char* Name;
    TRecording How;
    EBaseline Subtract;
  };
  const TCase cases[] = {
      {"snr30", {30}, EBaseline::None},
      {"snr10", {10}, EBaseline::None},
      {"dark 3 % subtracted", {20, 0, 0.03}, EBaseline::Constant},
      {"dark 2 % left", {20, 0, 0.02}, EBaseline::None},
  };
  constexpr int Draws = 20;
  for (const TCase& c : cases) {
    std::mt19937_64 rng(7);
    int endsHigh = 0, covered = 0;
    for (int d = 0; d < Draws; ++d) {
      const std::vector<TCurvePoint> points = Recorded(level, 0.5, c.How, rng);
      TChargeSettings settings;
      settings.HeatingRate = level.Rate;
      settings.Baseline.Kind = c.Subtract;
      const TReleasedCharge charge = ReleasedCharge(points, settings);
      const double truth = released(points.back().Temperature);
      const bool warned = !charge.Notes.empty();
      endsHigh += std::any_of(charge.Notes.begin(), charge.Notes.end(), [](const TClassicNote& n) {
        return n.Kind == EClassicNote::CurveEndsHigh;
      });
      const double off = std::fabs(charge.Charge - truth);
      if (!warned) {
        EXPECT_LE(off, 3 * charge.ChargeError) << c.Name << " draw " << d;
      }
      covered += off <= charge.ChargeError;
      if (c.Subtract != EBaseline::None) {
        EXPECT_GT(charge.BaselineError, 0) << c.Name;
      }
    }
    if (c.How.DarkCurrent == 0) {
      EXPECT_EQ(endsHigh, 0) << c.Name;
      EXPECT_GE(covered, Draws / 2) << c.Name;
    }
  }
  // Cut short at 1.03 Tm, where the current is still about half the peak.
  std::mt19937_64 rng(8);
  for (int d = 0; d < 10; ++d) {
    std::vector<TCurvePoint> cut = Recorded(level, 0.5, {20}, rng);
    cut.erase(std::remove_if(cut.begin(), cut.end(),
                             [&](const TCurvePoint& p) { return p.Temperature > 1.03 * tm; }),
              cut.end());
    const TReleasedCharge charge = ReleasedCharge(cut, AtRate(level.Rate));
    ASSERT_FALSE(charge.Notes.empty());
    EXPECT_EQ(charge.Notes.back().Kind, EClassicNote::CurveEndsHigh);
  }
}

// Ten points across the peak at half height: before, the noise of such a
// curve was taken for a computed curve's rounding, and its errors for nothing.
TEST(RecordedClassicAnalyses, NoiseOfACoarselySampledCurveIsReadAndCarried) {
  const TSyntheticLevel level{0.7, 1e9, 1.0, 1e-9};
  const double tm = PeakTemperature(level);
  const std::vector<TCurvePoint> exact = FirstOrderCurve(level, 0.75 * tm, 1.12 * tm, 3.0);
  const std::size_t halfHeight =
      static_cast<std::size_t>(std::count_if(exact.begin(), exact.end(), [&](const TCurvePoint& p) {
        return p.Current >= 0.5 * std::max_element(exact.begin(), exact.end(),
                                                   [](const TCurvePoint& a, const TCurvePoint& b) {
                                                     return a.Current < b.Current;
                                                   })
                                      ->Current;
      }));
  ASSERT_GE(halfHeight, 7u);
  ASSERT_LE(halfHeight, 11u);
  std::mt19937_64 rng(3);
  constexpr int Draws = 20;
  int wrongSilent = 0;
  for (int d = 0; d < Draws; ++d) {
    const std::vector<TCurvePoint> points = Recorded(level, 3.0, {20}, rng);
    const TReleasedCharge charge = ReleasedCharge(points, AtRate(level.Rate));
    EXPECT_GT(charge.NoiseError, 1e-3 * charge.Charge);  // not a rounding's 1e-15
    const TPeakShapes shapes = FindPeakShapes(points, SIConstants.BoltzmannEv(), level.Rate);
    ASSERT_FALSE(shapes.Peaks.empty());
    const TPeakShape& peak = shapes.Peaks.front();
    if (peak.Energies && shapes.Notes.empty()) {
      wrongSilent += std::fabs(peak.Energies->Omega - level.Energy) > 3 * peak.EnergyErrors->Omega;
    }
  }
  EXPECT_LE(wrongSilent, 1);
  // The same grid without noise is still a computed curve: its numbers stay.
  EXPECT_LT(ReleasedCharge(exact, AtRate(level.Rate)).NoiseError,
            1e-9 * ReleasedCharge(exact, AtRate(level.Rate)).Charge);
}

// The initial rise at a signal-to-noise of 10, where up to 30 % of the peak
// the rise stands only about three times above the noise of one point and no
// number was given: the range reaches half the peak, the depletion's larger
// bound in the error, and E lies within three errors of the truth.
TEST(RecordedClassicAnalyses, InitialRiseAtSignalToNoise10ReachesHalfThePeak) {
  const TSyntheticLevel levels[] = {
      {0.6, 1e9, 0.2, 1e-9}, {1.0, 1e11, 1.0, 1e-9}, {1.4, 1e13, 5.0, 1e-9}};
  constexpr int Draws = 20;
  for (const TSyntheticLevel& level : levels) {
    std::mt19937_64 rng(10);
    int covered = 0;
    for (int d = 0; d < Draws; ++d) {
      const TInitialRise rise = InitialRise(Recorded(level, 0.5, {10}, rng));
      const double off = std::fabs(rise.Energy - level.Energy);
      EXPECT_LE(off, 3 * rise.EnergyError) << level.Energy << " draw " << d;
      covered += off <= rise.EnergyError;
    }
    EXPECT_GE(covered, Draws * 4 / 10) << level.Energy;
  }
}

// Temperatures handed over as arrays are not repaired as a file's are: a
// repeated or falling one is refused with its point, never turned into NaN.
TEST(RecordedClassicAnalyses, TemperaturesThatDoNotRiseAreRefused) {
  const TSyntheticLevel level{0.8, 1e9, 0.5, 1e-9};
  std::mt19937_64 rng(1);
  std::vector<TCurvePoint> repeated = Recorded(level, 0.5, {20}, rng);
  std::vector<TCurvePoint> falling = repeated;
  repeated[40].Temperature = repeated[39].Temperature;
  falling[60].Temperature = falling[59].Temperature - 0.1;
  for (const auto& points : {repeated, falling}) {
    EXPECT_THROW(ReleasedCharge(points, AtRate(level.Rate)), EAnalysisError);
    EXPECT_THROW(InitialRise(points), EAnalysisError);
    EXPECT_THROW(HighestPeakTop(points), EAnalysisError);
    EXPECT_THROW(FindPeakShapes(points, SIConstants.BoltzmannEv()), EAnalysisError);
  }
}

}  // namespace
}  // namespace tscsim
