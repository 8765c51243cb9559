#include "analysis/measured_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tscsim {
namespace {

TEST(ReadMeasuredCurve, ReadsEverySeparatorCommentsAndAHeader) {
  const std::string text =
      "# sample 7, 2 K/min\r\n"
      "Temperature [K]\tCurrent [A]\r\n"
      "\r\n"
      "200\t1.5e-13\r\n"
      "201, 2e-13   # a comment\n"
      "  202 ;3e-13\n"
      "203 4E-13";
  const auto points = ReadMeasuredCurve(text, '.');
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].Temperature, 200);
  EXPECT_EQ(points[0].Current, 1.5e-13);
  EXPECT_EQ(points[3].Temperature, 203);
  EXPECT_EQ(points[3].Current, 4e-13);

  // With a decimal comma, a comma belongs to the number.
  const auto comma = ReadMeasuredCurve("T;I\n200,5;1,5e-13\n201,5 2e-13\n", ',');
  ASSERT_EQ(comma.size(), 2u);
  EXPECT_EQ(comma[0].Temperature, 200.5);
  EXPECT_EQ(comma[0].Current, 1.5e-13);
}

TEST(ReadMeasuredCurve, NamesTheLineAndWhatIsWrong) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"T I\n200 1e-13\n201 abc\n", "line 3: \"abc\" is not a number"},
      {"200 1e-13\nT I\n", "line 2: \"T\" is not a number"},
      {"200 1e-13\n201 2e-13 5\n",
       "line 2: expected 2 columns (temperature in K, current), found 3"},
      {"# no data\n200\n", "line 2: expected 2 columns"},
      {"200 1e-13\n201 1e-13\n196 2e-13\n",
       "line 3: the temperature 196 K does not rise above the one "
       "before, 201 K"},
      {"200 1 nan\n", "line 1: expected 2 columns"},
      {"200 1e-13\n\n199.5 2e-13\n", "line 3: the temperature 199.5 K does not rise"},
      {"0 1e-13\n", "line 1: the temperature must be above 0 K"},
      {"-5 1e-13\n", "line 1: the temperature must be above 0 K"},
      {"200 1e999\n", "line 1: \"1e999\" is beyond the range of numbers"},
      {"200 1e-13\n1e308 2e-13\n", "line 2: the temperature must be at most 5000 K"},
      {"200 1e-13\n201 -1.7e308\n", "line 2: the current must be at most 1e30 in size"},
      {"", "the file holds no data lines"},
      {"# only\n\n# comments\n", "the file holds no data lines"},
      {"Temperature Current\n", "the file holds no data lines"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ReadMeasuredCurve(text, '.');
      ADD_FAILURE() << "no error for: " << text;
    } catch (const EDataError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
          << "got: " << error.what() << "\nwanted: " << message;
    }
  }
}

TEST(ReadMeasuredCurve, RepairsRepeatsShortStepsBackAndNaNRowsNamingTheLines) {
  const std::string text =
      "T I\n"
      "200 1\n"
      "201 2\n"
      "201 4\n"  // line 4: averaged with line 3
      "202 5\n"
      "201.5 9\n"  // line 6: half a step back, dropped
      "NaN 7\n"    // line 7: skipped
      "203 nan\n"  // line 8: skipped
      "204 6\n";
  const TMeasuredCurve curve = ReadMeasuredCurve(text, TReadOptions{});
  ASSERT_EQ(curve.Points.size(), 4u);
  EXPECT_EQ(curve.Points[1].Current, 3);
  EXPECT_EQ(curve.Points[3].Temperature, 204);
  const std::vector<TDataRepair> repairs = {{EDataRepair::Averaged, {3, 4}},
                                            {EDataRepair::SteppedBack, {6}},
                                            {EDataRepair::NaNSkipped, {7, 8}}};
  EXPECT_EQ(curve.Repairs, repairs);

  // Four lines back in a row, or a step back of more than three steps, is no
  // glitch but a wrong file.
  EXPECT_THROW(
      ReadMeasuredCurve("200 1\n201 1\n200.9 1\n200.8 1\n200.7 1\n200.6 1\n", TReadOptions{}),
      EDataError);
  EXPECT_THROW(ReadMeasuredCurve("200 1\n201 1\n197.9 1\n", TReadOptions{}), EDataError);
}

TEST(ReadMeasuredCurve, TakesUnitsScaleColumnsAndSigmas) {
  TReadOptions options;
  options.DecimalSeparator = ',';
  options.TemperatureUnit = ETemperatureUnit::Celsius;
  options.CurrentScale = 1e-12;
  options.TemperatureColumn = 2;
  options.CurrentColumn = 4;
  options.SigmaColumn = 3;
  options.ExactColumns = false;
  const TMeasuredCurve curve =
      ReadMeasuredCurve("t;T;s;I;x\n0;-20,5;0,5;3,5;9\n1;-20;1;4;9\n1;-20;1;6;9\n", options);
  ASSERT_EQ(curve.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(curve.Points[0].Temperature, 252.65);
  EXPECT_DOUBLE_EQ(curve.Points[0].Current, 3.5e-12);
  EXPECT_DOUBLE_EQ(curve.Points[1].Current, 5e-12);
  EXPECT_DOUBLE_EQ(curve.Sigmas[0], 0.5e-12);
  EXPECT_DOUBLE_EQ(curve.Sigmas[1], std::sqrt(2.0) / 2 * 1e-12);  // sigma of the mean of two

  // Celsius read as kelvin is refused with a hint; a sigma must be above zero.
  try {
    ReadMeasuredCurve("-20 1\n", TReadOptions{});
    ADD_FAILURE();
  } catch (const EDataError& e) {
    EXPECT_STREQ(e.what(), "line 1: the temperature must be above 0 K");
    EXPECT_EQ(e.Advice, EDataAdvice::Celsius);
  }
  TReadOptions sigma;
  sigma.SigmaColumn = 3;
  EXPECT_THROW(ReadMeasuredCurve("200 1 0\n", sigma), EDataError);
  TReadOptions same;
  same.CurrentColumn = 1;
  EXPECT_THROW(ReadMeasuredCurve("200 1\n", same), EDataError);
}

// A log of T every 0.1 K with 0.06 K of Gaussian jitter, rising or falling,
// and the lines of the file.
std::string JitteredLog(double jitter, bool falling, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> noise(0, jitter);
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    const double t = falling ? 500 - 0.1 * i : 300 + 0.1 * i;
    char line[64];
    std::snprintf(line, sizeof line, "%.3f %d\n", t + noise(generator), i);
    text += line;
  }
  return text;
}

// Instruments write logs that go back and forth within their jitter, or run
// from hot to cold: read with a note. A step back well beyond the jitter (a
// second run appended) is still refused.
TEST(ReadMeasuredCurve, SortsJitterWithinItsOwnNoiseAndTurnsAFallingFileRound) {
  for (const bool falling : {false, true}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const TMeasuredCurve curve =
          ReadMeasuredCurve(JitteredLog(0.06, falling, seed), TReadOptions{});
      ASSERT_GE(curve.Points.size(), 1990u);
      for (std::size_t i = 1; i < curve.Points.size(); ++i) {
        ASSERT_GT(curve.Points[i].Temperature, curve.Points[i - 1].Temperature);
      }
      const auto repaired = [&](EDataRepair kind) {
        return std::find_if(curve.Repairs.begin(), curve.Repairs.end(),
                            [&](const TDataRepair& r) { return r.Kind == kind; });
      };
      const auto sorted = repaired(EDataRepair::Sorted);
      ASSERT_NE(sorted, curve.Repairs.end()) << curve.Repairs.size() << " repairs";
      EXPECT_NEAR(sorted->Jitter, 0.06, 0.006);
      EXPECT_FALSE(sorted->Lines.empty());
      EXPECT_EQ(repaired(EDataRepair::Reversed) != curve.Repairs.end(), falling);
    }
  }
  // Without jitter a falling file is turned round alone.
  const TMeasuredCurve cooling = ReadMeasuredCurve("303 3\n302 2\n301 1\n300 0\n", TReadOptions{});
  ASSERT_EQ(cooling.Points.size(), 4u);
  EXPECT_EQ(cooling.Points[0].Temperature, 300);
  EXPECT_EQ(cooling.Points[3].Current, 3);
  const std::vector<TDataRepair> turned = {{EDataRepair::Reversed, {}, 0}};
  EXPECT_EQ(cooling.Repairs, turned);
  // A run of 0.01 K jitter with a second run appended 20 K lower.
  const std::string twice = JitteredLog(0.01, false, 1) + "280 1\n281 1\n282 1\n";
  try {
    ReadMeasuredCurve(twice, TReadOptions{});
    ADD_FAILURE() << "a second run read as jitter";
  } catch (const EDataError& e) {
    EXPECT_EQ(e.Fault, EDataFault::NotRising);
    EXPECT_EQ(e.Line, 2001u);
  }
}

// Commas read as separators split "300,5" in two: the message says what the
// file shows; a line of points and commas is not taken for decimal commas.
TEST(ReadMeasuredCurve, HintsAtDecimalCommasWhereTheFileShowsThem) {
  for (const auto& [text, hint] :
       std::vector<std::pair<std::string, bool>>{{"T;I\n300,5;1,25e-12\n301,5;1,5e-12\n", true},
                                                 {"300,5\t1,25e-12\n", true},
                                                 {"300.5,1.25e-12,7\n", false},
                                                 {"300 1 2\n", false}}) {
    try {
      ReadMeasuredCurve(text, TReadOptions{});
      ADD_FAILURE() << text;
    } catch (const EDataError& e) {
      EXPECT_EQ(e.Fault, EDataFault::ColumnCount) << text;
      EXPECT_EQ(e.Advice, hint ? EDataAdvice::DecimalComma : EDataAdvice::Columns) << e.what();
      // The advice is the front end's to word: the reader names no option.
      EXPECT_EQ(std::string(e.what()).find("--"), std::string::npos) << e.what();
      EXPECT_EQ(e.Values.at(2), hint ? "," : "") << text;
    }
  }
  TReadOptions comma;
  comma.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(ReadMeasuredCurve("300,5\t1,25e-12\n", comma).Points[0].Current, 1.25e-12);
}

// Degrees Celsius become kelvin before any check: 0 °C and below are fine.
TEST(ReadMeasuredCurve, ConvertsCelsiusBeforeTheChecks) {
  TReadOptions celsius;
  celsius.TemperatureUnit = ETemperatureUnit::Celsius;
  const TMeasuredCurve curve = ReadMeasuredCurve("-150 1\n0 2\n20 3\n", celsius);
  ASSERT_EQ(curve.Points.size(), 3u);
  EXPECT_DOUBLE_EQ(curve.Points[0].Temperature, 123.15);
  EXPECT_DOUBLE_EQ(curve.Points[1].Temperature, 273.15);
  EXPECT_THROW(ReadMeasuredCurve("-273.15 1\n", celsius), EDataError);
}

TEST(ReadMeasuredCurve, RefusesAFileBeyondTheBoundsWithoutReadingIt) {
  const std::string huge(MaxDataBytes + 1, ' ');
  try {
    ReadMeasuredCurve(huge, TReadOptions{});
    ADD_FAILURE();
  } catch (const EDataError& e) {
    EXPECT_NE(std::string(e.what()).find("256 MiB at most"), std::string::npos);
  }
}

}  // namespace
}  // namespace tscsim
