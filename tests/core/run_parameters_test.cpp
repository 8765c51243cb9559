/*
 * Checks the two stages a run's input passes through: ReadParameters turns the texts into numbers
 * and throws on a bad one, while CheckTemperatures and CheckSettings judge the numbers and return
 * a message, or nullopt when all is well. The expected messages are compared in full, so a change
 * of wording has to be made here too.
 */
#include "core/run_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/errors.h"

namespace tscsim {
namespace {

TEST(ReadParameters, ReadsTheDefaultTextsAndDerivesTheTrapEnergy) {
  const TRunParameters p = ReadParameters(DefaultInputTexts, '.');
  EXPECT_EQ(p.ActivationEnergy, 0.8);
  EXPECT_EQ(p.EscapeFrequency, 1e8);
  EXPECT_EQ(p.TrapDensity, 1e13);
  EXPECT_EQ(p.StartTemperature, 200);
  EXPECT_EQ(p.EndTemperature, 400);
  EXPECT_EQ(p.HeatingRate, 2);
  EXPECT_EQ(p.ElectrodeArea, 1);
  EXPECT_EQ(p.IntegrationStep, 0.05);
  EXPECT_EQ(p.TemperatureInterval, 1);
  // The activation energy times 1.602e-19: 0.8 x 1.602e-19 = 1.2816e-19. The comparison is exact,
  // so a charge with more digits would fail here.
  EXPECT_EQ(p.TrapEnergy, 1.2816e-19);
}

TEST(ReadParameters, StopsAtTheFirstRefusedText) {
  TInputTexts texts = DefaultInputTexts;
  texts[2] = "abc";
  texts[3] = "1e999";  // never looked at
  try {
    ReadParameters(texts, '.');
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' は浮動小数点数ではありません");
  }
  // Well formed but beyond the double range, hence another exception type than for "abc".
  texts[2] = "1e400";
  EXPECT_THROW(ReadParameters(texts, '.'), EOverflow);
}

TEST(ReadParameters, UsesTheGivenDecimalSeparator) {
  TInputTexts texts = DefaultInputTexts;
  texts[0] = "0,8";
  texts[7] = "0,05";
  EXPECT_EQ(ReadParameters(texts, ',').IntegrationStep, 0.05);
  EXPECT_THROW(ReadParameters(texts, '.'), EConvertError);
}

// Sets the two temperatures alone; a check that reads the step or the interval needs them filled
// in by the caller.
TRunParameters Temperatures(double start, double end) {
  TRunParameters p;
  p.StartTemperature = start;
  p.EndTemperature = end;
  return p;
}

TEST(CheckTemperatures, GivesTheFirstFailingCheck) {
  const std::string absolute = "絶対温度は正の値しかとり得ません";
  const std::string order = "開始温度と終了温度の大小関係が違います";
  // Equal temperatures pass, and zero of either sign counts as not positive. Where both rules are
  // broken, as with 10 and -5, the absolute temperature message wins over the order one.
  struct {
    double start, end;
    std::optional<std::string> message;
  } cases[] = {
      {300, 300, std::nullopt}, {200, 400, std::nullopt}, {0, 100, absolute}, {-0.0, 100, absolute},
      {-1, -5, absolute},       {0.001, 0, absolute},     {10, -5, absolute}, {300, 200, order},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckTemperatures(Temperatures(c.start, c.end)), c.message)
        << c.start << " " << c.end;
  }
}

TEST(CheckSettings, RefusesStepsThatWouldNotEnd) {
  const auto check = [](double start, double end, double step, double interval) {
    TRunParameters p = Temperatures(start, end);
    p.IntegrationStep = step;
    p.TemperatureInterval = interval;
    return CheckSettings(p);
  };
  const std::string stepSign = "積分精度は正の値しかとり得ません";
  const std::string intervalSign = "温度間隔は正の値しかとり得ません";
  const std::string stepSmall = "積分精度が小さすぎます（積分の刻みは10億個まで）";
  const std::string intervalSmall = "温度間隔が小さすぎます（計算する点は1000万個まで）";

  EXPECT_EQ(check(200, 400, 0.05, 1), std::nullopt);
  // Doubles near 300 lie about 5.7e-14 apart, so adding 1e-13 still moves the temperature, while
  // 1e-14 is rounded away and a loop would stand still.
  EXPECT_EQ(check(300, 300, 1e-13, 1e-13), std::nullopt);  // one point, one term
  EXPECT_EQ(check(200, 400, 2.5e-7, 1), std::nullopt);     // 8 x 10^8 steps
  EXPECT_EQ(check(200, 400, 0, 1), stepSign);
  EXPECT_EQ(check(200, 400, -0.05, 1), stepSign);
  EXPECT_EQ(check(200, 400, 0.05, 0), intervalSign);
  EXPECT_EQ(check(200, 400, 0.05, -1), intervalSign);
  EXPECT_EQ(check(300, 300, 1e-14, 1), stepSmall);  // 300 + 1e-14 == 300
  // The limit is 10^9 steps: 200 K / 2.5e-7 stays below it, 200 K / 1e-7 does not.
  EXPECT_EQ(check(200, 400, 1e-7, 1), stepSmall);   // 2 x 10^9 steps
  EXPECT_EQ(check(300, 300, 0.05, 1e-14), intervalSmall);
  EXPECT_EQ(check(200, 400, 0.05, 1e-5), intervalSmall);  // 2 x 10^7 points
}

}  // namespace
}  // namespace tscsim
