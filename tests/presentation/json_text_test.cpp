// The JSON scalars written piece by piece by the command line's reports read
// back through the program's own JSON reader as the values they were.
#include "presentation/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tscsim {
namespace {

TEST(JsonScalars, StringsReadBackAsTheyWere) {
  const std::string texts[] = {"",        "plain",
                               "a\"b\\c", "line\nbreak\ttab\rreturn",
                               "bell\a",  std::string("nul\0here", 8),
                               "温度 °C"};
  for (const std::string& text : texts) {
    const std::string written = JsonStringText(text);
    EXPECT_EQ(ParseJson(written).StringValue(), text) << written;
    for (const char c : written) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << written;
  }
}

TEST(JsonScalars, NumbersReadBackToTheSameDoubleWithAPoint) {
  for (const double value :
       {0.0, -0.0, 0.1, 1.0 / 3, 6.02214076e23, 4.9e-324, -1.7976931348623157e308}) {
    EXPECT_EQ(ParseJson(JsonNumberText(value)).NumberValue(), value) << JsonNumberText(value);
  }
  EXPECT_EQ(JsonNumberText(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumberText(std::nan("")), "null");
}

}  // namespace
}  // namespace tscsim
