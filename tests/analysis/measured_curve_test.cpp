#include "analysis/measured_curve.h"

#include <gtest/gtest.h>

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
       "line 2: expected two columns (temperature in K and current "
       "in A), found 3"},
      {"# no data\n200\n", "line 2: expected two columns"},
      {"200 1e-13\n200 2e-13\n",
       "line 2: the temperature 200 K does not rise above the one "
       "before, 200 K"},
      {"200 1e-13\n\n199.5 2e-13\n", "line 3: the temperature 199.5 K does not rise"},
      {"0 1e-13\n", "line 1: the temperature must be above 0 K"},
      {"-5 1e-13\n", "line 1: the temperature must be above 0 K"},
      {"200 1e999\n", "line 1: \"1e999\" is beyond the range of numbers"},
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

}  // namespace
}  // namespace tscsim
