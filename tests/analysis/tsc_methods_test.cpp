// The classic analyses on exact first-order curves from the model, and with
// 1 % seeded noise, whose spread the reported errors must cover about two
// times in three.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "analysis/bucci_fieschi.h"
#include "analysis/heating_rate_method.h"
#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "analysis/released_charge.h"
#include "analysis/thermal_sampling.h"
#include "model/temperature_integral.h"
#include "synthetic_curves.h"

namespace tscsim {
namespace {

const TSyntheticLevel kLevels[] = {
    {0.8, 1e8, 1.0 / 30, 1e-8},   // peak at 378 K
    {0.4, 1e5, 0.1, 1e-10},       // shallow, fast heating
    {1.3, 1e13, 1.0 / 120, 1e-6}  // deep, slow heating
};

TBucciSettings AtRate(double rate) {
  TBucciSettings settings;
  settings.HeatingRate = rate;
  return settings;
}

// A grid from well below the peak to where the current has fallen to a few
// per cent (the rest of the charge is then extrapolated).
std::vector<TCurvePoint> CurveAroundPeak(const TSyntheticLevel& level, double step) {
  const double tm = static_cast<double>(
      FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
  return FirstOrderCurve(level, 0.7 * tm, 1.06 * tm, step);
}

TEST(BucciFieschi, GivesEnergyAndFrequencyOfAnExactCurveTo1e6) {
  for (const TSyntheticLevel& level : kLevels) {
    const std::vector<TCurvePoint> points = CurveAroundPeak(level, 0.1);
    const TBucciFieschi bucci = BucciFieschi(points, AtRate(level.Rate));
    EXPECT_NEAR(bucci.Energy, level.Energy, 1e-6 * level.Energy) << level.Energy;
    EXPECT_NEAR(bucci.Frequency, level.Frequency, 1e-6 * level.Frequency) << level.Energy;
    EXPECT_GT(bucci.TailFraction, 1e-6);  // the extrapolated tail mattered
    // It is worth a warning only where it is a notable part of the charge.
    ASSERT_EQ(bucci.Notes.size(), bucci.TailFraction > 0.01 ? 1u : 0u);
    if (!bucci.Notes.empty()) {
      EXPECT_EQ(bucci.Notes[0].Kind, EClassicNote::TailExtrapolated);
      EXPECT_DOUBLE_EQ(bucci.Notes[0].Fraction, bucci.TailFraction);
    }
    // tau(T) itself is the model's 1/nu exp(E/kT).
    const TRelaxationPoint& middle = bucci.RelaxationTimes[bucci.RelaxationTimes.size() / 2];
    EXPECT_NEAR(middle.Time, std::exp(Theta(level.Energy) / middle.Temperature) / level.Frequency,
                1e-6 * middle.Time);
  }
}

TEST(BucciFieschi, RefusesTooLittleData) {
  const std::vector<TCurvePoint> rising = {{300, 1}, {301, 2}, {302, 3}, {303, 4}, {304, 5}};
  EXPECT_THROW(BucciFieschi(rising, AtRate(0)), EAnalysisError);
  EXPECT_THROW(BucciFieschi({{300, 1}, {301, 2}}, AtRate(1)), EAnalysisError);
}

TEST(HeatingRateMethod, GivesEnergyAndFrequencyFromExactPeaksTo1e6) {
  for (const TSyntheticLevel& level : kLevels) {
    std::vector<TRatePeak> peaks;
    for (const double factor : {0.25, 0.5, 1.0, 2.0, 4.0}) {
      const double rate = level.Rate * factor;
      peaks.push_back({rate, static_cast<double>(FirstOrderPeakTemperature(
                                 Theta(level.Energy), level.Frequency, rate))});
    }
    const THeatingRateMethod method = HeatingRateMethod(peaks);
    EXPECT_NEAR(method.Energy, level.Energy, 1e-6 * level.Energy);
    EXPECT_NEAR(method.Frequency, level.Frequency, 1e-6 * level.Frequency);
  }
  EXPECT_THROW(HeatingRateMethod({{0.1, 380}, {0.1, 381}}), EAnalysisError);
  EXPECT_THROW(HeatingRateMethod({{0.1, 380}, {0.2, 379}}), EAnalysisError);  // peak moves down
}

TEST(HeatingRateMethod, PlacesThePeakOfASampledCurve) {
  // The quartic through the top of ln I places Tm within 5e-5 K on a 0.25 K
  // grid, which leaves E within 1e-5 relative over rates a factor 16 apart.
  for (const TSyntheticLevel& level : kLevels) {
    std::vector<TRatePeak> peaks;
    for (const double factor : {0.25, 0.5, 1.0, 2.0, 4.0}) {
      TSyntheticLevel atRate = level;
      atRate.Rate *= factor;
      const double tm = static_cast<double>(
          FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, atRate.Rate));
      const TLocatedPeak located = LocatePeak(CurveAroundPeak(atRate, 0.25));
      EXPECT_NEAR(located.Temperature, tm, 5e-5);
      peaks.push_back({atRate.Rate, located.Temperature});
    }
    EXPECT_NEAR(HeatingRateMethod(peaks).Energy, level.Energy, 1e-5 * level.Energy);
  }
}

TEST(InitialRise, IsLowByTheDepletionBelowATenthOfThePeak) {
  // The known systematic error of the method on a first-order curve: the
  // charge already released below I = Im/10 makes E low by about 1-2 %.
  for (const TSyntheticLevel& level : kLevels) {
    const TInitialRise rise = InitialRise(CurveAroundPeak(level, 0.25));
    EXPECT_LT(rise.Energy, level.Energy);
    EXPECT_GT(rise.Energy, 0.97 * level.Energy);
    EXPECT_GT(rise.High, rise.Low);
  }
  // A chosen range far below the peak is exact to the depletion there.
  const TInitialRise early =
      InitialRise(CurveAroundPeak(kLevels[0], 0.25), {.Low = 270, .High = 300});
  EXPECT_NEAR(early.Energy, 0.8, 0.8 * 5e-4);
  EXPECT_THROW(InitialRise({{300, 1}, {301, 2}}), EAnalysisError);
}

TEST(PeakShape, ChenEnergiesOfEveryPeakWithinTheirSystematicError) {
  // Chen's formulas hold for first order within about 3 % where E/kTm is 20
  // to 40; the symmetry factor of first order is 0.42 (here 0.41-0.43).
  std::vector<TCurvePoint> twoPeaks = FirstOrderCurve(kLevels[0], 200, 530, 0.25);
  const TSyntheticLevel second{1.2, 1e10, 1.0 / 30, 1e-8};  // peak at 477 K
  const std::vector<TCurvePoint> other = FirstOrderCurve(second, 200, 530, 0.25);
  for (std::size_t i = 0; i < twoPeaks.size(); ++i) twoPeaks[i].Current += other[i].Current;
  const std::vector<TPeakShape> shapes = PeakShapes(twoPeaks, SIConstants.BoltzmannEv());
  ASSERT_EQ(shapes.size(), 2u);
  for (const auto& [shape, level] : {std::pair{shapes[0], kLevels[0]}, {shapes[1], second}}) {
    ASSERT_TRUE(shape.Energies);
    EXPECT_NEAR(*shape.SymmetryFactor, 0.42, 0.01);
    for (const double energy :
         {shape.Energies->Tau, shape.Energies->Delta, shape.Energies->Omega}) {
      EXPECT_NEAR(energy, level.Energy, 0.03 * level.Energy);
    }
  }
  // A peak cut off by the end of the data keeps its low side only.
  std::vector<TCurvePoint> cut = CurveAroundPeak(kLevels[0], 0.25);
  cut.resize(cut.size() * 3 / 4);
  const std::vector<TPeakShape> half = PeakShapes(cut, SIConstants.BoltzmannEv());
  ASSERT_EQ(half.size(), 1u);
  EXPECT_TRUE(half[0].Tau);
  EXPECT_FALSE(half[0].Energies);
}

// The accuracy the errors take for Chen's formulas holds on exact first-order
// curves from E/kTm 18 to 38, and not much more (at most twice the miss).
TEST(PeakShape, FormulaAccuracyBoundsTheFormulasOnExactCurves) {
  for (const double frequency : {1e5, 1e8, 1e11, 1e14}) {
    const TSyntheticLevel level{0.85, frequency, 1.0 / 30, 1e-8};
    const double tm = static_cast<double>(
        FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
    const std::vector<TPeakShape> shapes = PeakShapes(
        FirstOrderCurve(level, 0.6 * tm, 1.3 * tm, tm / 2000), SIConstants.BoltzmannEv());
    ASSERT_EQ(shapes.size(), 1u);
    const TChenEnergies& e = *shapes[0].Energies;
    const TChenEnergies bound = ChenFormulaAccuracy(level.Energy / (SIConstants.BoltzmannEv() * tm),
                                                    *shapes[0].SymmetryFactor);
    for (const auto& [energy, accuracy] :
         {std::pair{e.Tau, bound.Tau}, {e.Delta, bound.Delta}, {e.Omega, bound.Omega}}) {
      const double miss = std::fabs(energy / level.Energy - 1);
      EXPECT_LE(miss, accuracy) << frequency;
      EXPECT_GE(2 * miss + 0.006, accuracy) << frequency;
    }
  }
}

TEST(PeakShape, FrequencyByTheFirstOrderPeakCondition) {
  // Given the true E and Tm, the condition gives back the true nu; its error
  // is ln nu's slopes times the errors given, which a finite difference of the
  // true curves' own Tm (from FirstOrderPeakTemperature) checks independently.
  for (const TSyntheticLevel& level : kLevels) {
    const long double theta = Theta(level.Energy);
    const double tm =
        static_cast<double>(FirstOrderPeakTemperature(theta, level.Frequency, level.Rate));
    const TFrequencyEstimate exact =
        FirstOrderPeakFrequency(level.Energy, 0, tm, 0, level.Rate, SIConstants.BoltzmannEv());
    EXPECT_NEAR(exact.Value, level.Frequency, 1e-8 * level.Frequency);
    EXPECT_EQ(exact.Error, 0);
    // A level 1 meV deeper with the same nu peaks dTm higher: an error of
    // 1 meV in E alone moves ln nu as much as that dTm does in Tm alone.
    const double dE = 1e-3;
    const double dTm = static_cast<double>(
        FirstOrderPeakTemperature(Theta(level.Energy + dE), level.Frequency, level.Rate) - tm);
    const double byEnergy =
        FirstOrderPeakFrequency(level.Energy, dE, tm, 0, level.Rate, SIConstants.BoltzmannEv())
            .Error;
    const double byTm =
        FirstOrderPeakFrequency(level.Energy, 0, tm, dTm, level.Rate, SIConstants.BoltzmannEv())
            .Error;
    EXPECT_NEAR(byEnergy, byTm, 2e-3 * byTm) << level.Energy;
  }

  // On the model's curves each of Chen's energies gives nu off by no more
  // than its systematic energy error implies: |ln nu - ln nu_true| <=
  // |E - E_true| (1/E + 1/kTm) + 1e-3.
  for (const TSyntheticLevel& level : kLevels) {
    const std::vector<TPeakShape> shapes =
        PeakShapes(CurveAroundPeak(level, 0.25), SIConstants.BoltzmannEv(), level.Rate);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_TRUE(shapes[0].Frequencies);
    const TPeakShape& shape = shapes[0];
    const double tm = shape.Peak.PeakTemperature;
    const std::pair<double, TFrequencyEstimate> read[] = {
        {shape.Energies->Tau, shape.Frequencies->Tau},
        {shape.Energies->Delta, shape.Frequencies->Delta},
        {shape.Energies->Omega, shape.Frequencies->Omega}};
    for (const auto& [energy, frequency] : read) {
      const double slope = 1 / level.Energy + static_cast<double>(Theta(1) / tm);
      EXPECT_LE(std::fabs(std::log(frequency.Value / level.Frequency)),
                std::fabs(energy - level.Energy) * slope + 1e-3)
          << level.Energy << " " << energy;
    }
  }
  EXPECT_FALSE(
      PeakShapes(CurveAroundPeak(kLevels[0], 1), SIConstants.BoltzmannEv())[0].Frequencies);
  EXPECT_THROW(PeakShapes(CurveAroundPeak(kLevels[0], 1), SIConstants.BoltzmannEv(), 0),
               EAnalysisError);
}

TEST(ThermalSampling, RecoversEachWindowAndTheCompensationPoint) {
  // Relaxations on a compensation line through Tc = 350 K, tauc = 2 s, each
  // polarised at its own Tp for 600 s (the window's occupancy
  // 1 - exp(-tp/tau(Tp))) and heated from Tp - 5 K.
  const double tc = 350, tauc = 2, rate = 1.0 / 30;
  std::vector<std::vector<TCurvePoint>> curves;
  std::vector<double> energies = {0.7, 0.85, 1.0, 1.15};
  for (const double energy : energies) {
    const double tau0 = tauc * std::exp(-Theta(energy) / tc);
    TSyntheticLevel level{energy, 1 / tau0, rate, 1e-9};
    const double tm =
        static_cast<double>(FirstOrderPeakTemperature(Theta(energy), level.Frequency, rate));
    const double tp = tm - 25;
    level.Charge *= -std::expm1(-600 / (tau0 * std::exp(Theta(energy) / tp)));
    curves.push_back(FirstOrderCurve(level, tp - 5, tm + 30, 0.1));
  }
  const TThermalSampling sampling = ThermalSampling(curves, AtRate(rate));
  ASSERT_EQ(sampling.Windows.size(), energies.size());
  for (std::size_t w = 0; w < energies.size(); ++w) {
    EXPECT_NEAR(sampling.Windows[w].Energy, energies[w], 1e-6 * energies[w]);
  }
  ASSERT_TRUE(sampling.Compensation);
  EXPECT_NEAR(sampling.Compensation->Temperature, tc, 1e-6 * tc);
  EXPECT_NEAR(sampling.Compensation->Time, tauc, 1e-5 * tauc);

  // By the initial rise, each E is within its systematic 4 % and the line
  // still finds Tc within 1 %.
  const TThermalSampling rising = ThermalSampling(curves, AtRate(rate), TWindowMethod::InitialRise);
  for (std::size_t w = 0; w < energies.size(); ++w) {
    EXPECT_NEAR(rising.Windows[w].Energy, energies[w], 0.04 * energies[w]);
  }
  ASSERT_TRUE(rising.Compensation);
  EXPECT_NEAR(rising.Compensation->Temperature, tc, 0.01 * tc);

  // A window off the line gives no compensation. One that stops 10 K before
  // its peak is still exact: its tail is the fixed point of the extrapolation.
  const TSyntheticLevel off{0.85, 1e9, rate, 1e-9};  // the line's nu is 9e11
  const double tmOff =
      static_cast<double>(FirstOrderPeakTemperature(Theta(off.Energy), off.Frequency, rate));
  curves[1] = FirstOrderCurve(off, tmOff - 30, tmOff + 30, 0.1);
  const TThermalSampling offLine = ThermalSampling(curves, AtRate(rate));
  EXPECT_FALSE(offLine.Compensation);
  EXPECT_EQ(offLine.Notes.at(0).Kind, EClassicNote::NoCompensation);
  curves[1] = FirstOrderCurve(off, tmOff - 30, tmOff - 10, 0.1);
  EXPECT_NEAR(ThermalSampling(curves, AtRate(rate)).Windows[1].Energy, off.Energy, 1e-6);
}

TEST(ReleasedCharge, IsTheChargeTheModelReleasesAndItsPolarisation) {
  const TSyntheticLevel level = kLevels[0];
  const std::vector<TCurvePoint> points = FirstOrderCurve(level, 250, 400, 0.25);
  const long double released =
      level.Charge * -std::expm1(-level.Frequency / level.Rate *
                                 TemperatureIntegral(Theta(level.Energy), 250, 400));
  const double area = 1e-4, field = 1e7;  // 1 cm2, 10 MV/m
  const TReleasedCharge charge =
      ReleasedCharge(points, {.HeatingRate = level.Rate, .Area = area, .PolarisingField = field});
  EXPECT_NEAR(charge.Charge, released, 1e-7 * released);
  EXPECT_NEAR(*charge.ChargeDensity, released / area, 1e-7 * released / area);
  // 8.854e-12 F/m * 1e7 V/m = 8.854e-5 C/m2 per unit of delta-epsilon.
  EXPECT_NEAR(*charge.DielectricStrength, released / area / 8.8541878128e-5,
              1e-7 * *charge.DielectricStrength);
  ASSERT_EQ(charge.Notes.at(0).Kind, EClassicNote::CurveEndsHigh);  // ends at a few %
  EXPECT_DOUBLE_EQ(charge.Notes[0].Fraction, charge.LastToPeak);
  EXPECT_NEAR(static_cast<double>(RemainingCurrentIntegrals({{0, 0}, {1, 3}, {2, 12}, {3, 27}})[0]),
              27, 1e-15);
}

// The error of the charge covers the whole charge the level held (the model's
// Q at the first point) however the curve is sampled and wherever it ends,
// and is not much larger than the miss: the quadrature's part on a coarse
// grid, the tail's where the curve stops on the peak's high side.
TEST(ReleasedCharge, ErrorCoversTheQuadratureAndTheTail) {
  struct TCase {
    double Step, End;  // K
    double MaxError;   // of Q; the miss was a third to a seventh of it
  } const cases[] = {
      {0.25, 460, 1e-9},  // to 1e-30 of the peak: nothing left to miss
      {4, 460, 1e-7},     // coarse, yet the cubic rule is near exact
      {8, 460, 1e-6},     // a quarter of the peak's width
      {0.25, 400, 0.03},  // stops at 5 % of the peak: misses 1.9 %
      {0.25, 390, 0.3},   // at 40 %: misses 12 %
  };
  const TSyntheticLevel level = kLevels[0];
  for (const TCase& c : cases) {
    const TReleasedCharge charge =
        ReleasedCharge(FirstOrderCurve(level, 250, c.End, c.Step), {level.Rate, {}, {}});
    const double miss = std::fabs(charge.Charge - level.Charge);
    EXPECT_LE(miss, charge.ChargeError) << c.Step << " " << c.End;
    EXPECT_LE(charge.ChargeError, c.MaxError * level.Charge) << c.Step << " " << c.End;
    EXPECT_NEAR(charge.ChargeError, charge.QuadratureError + charge.Tail, 1e-15 * level.Charge);
  }
  // A curve ending on a flat floor of noise (1e-4 of the peak) has no tail
  // to estimate, rather than one without bound.
  std::vector<TCurvePoint> floor = FirstOrderCurve(level, 250, 460, 0.25);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise(0, 1e-4 * 8.6e-12);
  for (TCurvePoint& p : floor) p.Current = std::fabs(p.Current + noise(rng));
  const TReleasedCharge charge = ReleasedCharge(floor, {level.Rate, {}, {}});
  EXPECT_EQ(charge.Tail, 0);
  EXPECT_NEAR(charge.Charge, level.Charge, 1e-3 * level.Charge);
}

// How often |estimate - truth| <= error over seeded draws.
double Coverage(int draws, const std::function<bool(std::mt19937_64&)>& covered) {
  std::mt19937_64 rng(20261214);
  int hits = 0;
  for (int d = 0; d < draws; ++d) hits += covered(rng);
  return static_cast<double>(hits) / draws;
}

TEST(NoisyCurves, ReportedErrorsCoverTheScatterAboutTwoTimesInThree) {
  const TSyntheticLevel level = kLevels[0];
  const std::vector<TCurvePoint> exact = CurveAroundPeak(level, 1);
  const double bucci = Coverage(200, [&](std::mt19937_64& rng) {
    const TBucciFieschi fit = BucciFieschi(WithNoise(exact, rng), AtRate(level.Rate));
    return std::fabs(fit.Energy - level.Energy) <= fit.EnergyError;
  });
  // The initial rise's noise part of the error covers its scatter about its
  // own systematic value, the mean over the draws (the whole error holds the
  // depletion's bound too; a noise-free curve is weighed otherwise).
  double meanRise = 0;
  Coverage(200, [&](std::mt19937_64& rng) {
    meanRise += InitialRise(WithNoise(exact, rng)).Energy / 200;
    return true;
  });
  const double rise = Coverage(200, [&](std::mt19937_64& rng) {
    const TInitialRise fit = InitialRise(WithNoise(exact, rng));
    return std::fabs(fit.Energy - meanRise) <= fit.StatisticalError;
  });
  std::vector<std::vector<TCurvePoint>> atRates;
  for (const double factor : {0.25, 0.5, 1.0, 2.0, 4.0}) {
    TSyntheticLevel atRate = level;
    atRate.Rate *= factor;
    atRates.push_back(CurveAroundPeak(atRate, 0.5));
  }
  const double heating = Coverage(150, [&](std::mt19937_64& rng) {
    std::vector<TRatePeak> peaks;
    for (std::size_t r = 0; r < atRates.size(); ++r) {
      peaks.push_back({level.Rate * std::ldexp(1.0, static_cast<int>(r) - 2),
                       LocatePeak(WithNoise(atRates[r], rng)).Temperature});
    }
    const THeatingRateMethod fit = HeatingRateMethod(peaks);
    return std::fabs(fit.Energy - level.Energy) <= fit.EnergyError;
  });
  // The peak-shape errors cover the scatter about the noise-free shape less
  // often (0.565 here): the points taken for the top and the half maximum
  // change with the noise, which the propagated error does not see; on a
  // 1 K grid they are about 17 % small (0.064 eV against a scatter of
  // 0.077 eV for E_omega).
  // nu from E_omega and Tm is known through ln nu, whose error covers its
  // scatter 0.71 of the time here; nu ± error, holding the whole range
  // nu e^-sigma .. nu e^sigma, covers it at least as often.
  const TPeakShape shape = PeakShapes(exact, SIConstants.BoltzmannEv(), level.Rate)[0];
  int nuCovered = 0, nuRangeCovered = 0;
  const double chen = Coverage(200, [&](std::mt19937_64& rng) {
    const std::vector<TPeakShape> peaks =
        PeakShapes(WithNoise(exact, rng), SIConstants.BoltzmannEv(), level.Rate);
    const TPeakShape& peak = peaks.at(0);
    const TFrequencyEstimate &nu = peak.Frequencies->Omega, &truth = shape.Frequencies->Omega;
    nuCovered += std::fabs(std::log(nu.Value / truth.Value)) <= std::log1p(nu.Error / nu.Value);
    nuRangeCovered += std::fabs(nu.Value - truth.Value) <= nu.Error;
    return std::fabs(peak.Energies->Omega - shape.Energies->Omega) <= peak.EnergyErrors->Omega;
  });
  const double nu = nuCovered / 200.0;
  EXPECT_GE(nuRangeCovered, nuCovered);
  EXPECT_GE(chen, 0.5);
  EXPECT_LE(chen, 0.8);
  EXPECT_GE(nu, 0.5);
  EXPECT_LE(nu, 0.8);
  for (const double coverage : {bucci, rise, heating}) {
    EXPECT_GE(coverage, 0.55);
    // The initial rise's a little more: its weights keep a floor under the
    // noise of the faintest points, which noise in proportion to the current
    // makes very small.
    EXPECT_LE(coverage, coverage == rise ? 0.85 : 0.8);
  }
  std::printf(
      "coverage bucci %.3f initial rise %.3f heating rate %.3f peak shape %.3f, its nu %.3f\n",
      bucci, rise, heating, chen, nu);
}

}  // namespace
}  // namespace tscsim
