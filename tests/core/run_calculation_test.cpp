/*
 * Runs whole calculations against a recording view, then checks which calls the view received and
 * what its listing, curve and progress hold. The fixture's Run supplies '.' as the decimal
 * separator and gathers the reports made on the way. The cases range from completed runs to a
 * refused text, a failed check and a fault midway, and pin down how much output each of them
 * leaves behind.
 */
#include "core/run_calculation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "presentation/listing.h"
#include "tests/support/recording_view.h"

namespace tscsim {
namespace {

class RunCalculationTest : public testing::Test {
 protected:
  void Run(const TInputTexts& texts) {
    RunCalculation(view, texts, TRunEnvironment{'.', listing, [this](const std::string& report) {
                                                  reports.push_back(report);
                                                }});
  }

  TListingTexts listing{'.'};
  TRecordingView view;
  std::vector<std::string> reports;
};

TEST_F(RunCalculationTest, CompletedRunCallsTheViewInOrder) {
  TInputTexts texts = DefaultInputTexts;
  texts[3] = texts[4] = "300";  // one point
  Run(texts);
  std::vector<std::string> expected = {"ClearListing", "ClearCurve", "ResetProgress"};
  expected.insert(expected.end(), 12, "AddListingLine");
  expected.insert(expected.end(), {"AddListingLine", "AddCurvePoint", "ShowPeak", "FillProgress"});
  EXPECT_EQ(view.Calls(), expected);
}

TEST_F(RunCalculationTest, DefaultRunGives213LinesAndFullBars) {
  Run(DefaultInputTexts);
  // The 12 head lines and one line per kelvin from 200 to 400 make 12 + 201 = 213, so index 12 +
  // 178 holds the point at 378 K.
  ASSERT_EQ(view.Listing().size(), 213u);
  EXPECT_EQ(view.Listing()[11], "温度 [K]   放出電流Itsc [A]");
  EXPECT_EQ(view.Listing()[12].substr(0, 12), " 200        ");
  EXPECT_EQ(view.Listing()[12 + 178], " 378        1.37229265823675E-11");
  EXPECT_EQ(view.Curve().size(), 201u);
  EXPECT_EQ(view.Progress(), 100);
}

TEST_F(RunCalculationTest, RefusedFieldLeavesEverythingCleared) {
  TInputTexts texts = DefaultInputTexts;
  texts[0] = "";
  EXPECT_THROW(Run(texts), EConvertError);
  // Clearing comes before the texts are read, so nothing from an earlier run stays on view beside
  // a refused input.
  EXPECT_EQ(view.Calls(),
            (std::vector<std::string>{"ClearListing", "ClearCurve", "ResetProgress"}));
}

TEST_F(RunCalculationTest, FailedCheckShowsItsMessageAfterTheHead) {
  // An end of -5 also lies below the start of 200, yet it gets the absolute temperature message
  // because that check comes first.
  struct {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {3, "500", "開始温度と終了温度の大小関係が違います"},
      {4, "-5", "絶対温度は正の値しかとり得ません"},
      {7, "0", "積分精度は正の値しかとり得ません"},
      {8, "-1", "温度間隔は正の値しかとり得ません"},
  };
  for (const auto& c : cases) {
    TInputTexts texts = DefaultInputTexts;
    texts[c.field] = c.text;
    // A fresh view for each case, since the listing and calls of the previous one would add to the
    // counts.
    view = TRecordingView();
    Run(texts);
    EXPECT_EQ(view.Listing().size(), 12u) << c.text;
    EXPECT_EQ(view.Calls().back(), std::string("ShowError ") + c.message);
    EXPECT_TRUE(view.Curve().empty());
    EXPECT_EQ(view.Progress(), 0);
  }
}

TEST_F(RunCalculationTest, FaultDuringPointsKeepsWhatWasShown) {
  TInputTexts texts = DefaultInputTexts;
  texts[5] = "-2";
  texts[4] = "600";
  texts[2] = "0";  // inf x 0 at 504 K
  EXPECT_THROW(Run(texts), EInvalidOp);
  // The points from 200 to 503 K, 304 in number, stay shown; the exception leaves before the
  // progress is filled.
  EXPECT_EQ(view.Listing().size(), 12u + 304u);
  EXPECT_EQ(view.Curve().size(), 304u);
  EXPECT_EQ(view.Progress(), 0);
  EXPECT_EQ(reports, std::vector<std::string>{"exp: OVERFLOW error"});
}

}  // namespace
}  // namespace tscsim
