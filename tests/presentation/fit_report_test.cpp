// A fit's numbers as the reports write them: the error to two significant
// digits and the value to the same decimal place; the line of fit-batch.
#include "presentation/fit_report.h"

#include <gtest/gtest.h>

#include <string>

#include "presentation/fit_batch_line.h"
#include "presentation/json_text.h"

namespace tscsim {
namespace {

TEST(FitReport, ValueRoundedToTheDecimalPlaceOfItsError) {
  struct TCase {
    double value, error;
    char separator;
    const char* text;
    const char* errorText;
  };
  // Rounded by hand: 0.801234 with error 0.0123 is 0.801 ± 0.012.
  const TCase cases[] = {
      {0.801234, 0.0123, '.', "0.801", "0.012"},
      {0.801234, 0.0123, ',', "0,801", "0,012"},
      {1.23456e12, 4.5e9, '.', "1.2346E12", "4.5E9"},
      {0.5, 7.0, '.', "0.5", "7"},                     // at least two significant digits
      {123.0, 0.0, '.', "123", "0"},                   // no error: as the listing writes them
      {-2.5e-13, 1.04e-14, '.', "-2.5E-13", "1E-14"},  // trailing zeros dropped
  };
  for (const TCase& c : cases) {
    const TValueText text = FormatWithError(c.value, c.error, c.separator);
    EXPECT_EQ(text.Value, c.text) << c.value << " ± " << c.error;
    EXPECT_EQ(text.Error, c.errorText) << c.value << " ± " << c.error;
  }
}

TEST(FitBatchLine, OneLineOfJsonWithTheNotesNamedInTheResult) {
  TFitResult fit;
  fit.Levels.resize(1);
  fit.Levels[0].Densities = {1e13};
  fit.Levels[0].DensityErrors = {1e11};
  fit.Curves.resize(1);
  fit.WarningKinds = {{.Kind = EFitWarning::ResidualGeneralOrder, .Value = 12}};
  const std::string line = FitBatchLine("dir/a.txt", fit, {"line 3: repeated"});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const TJsonValue read = ParseJson(line);
  EXPECT_EQ(read.Find("file")->StringValue(), "dir/a.txt");
  EXPECT_EQ(read.Find("data_warnings")->Items().at(0).StringValue(), "line 3: repeated");
  const TJsonValue& result = *read.Find("result");
  EXPECT_EQ(result.Find("data_warnings")->Items().at(0).StringValue(),
            "dir/a.txt: line 3: repeated");
  // The batch's line is the command line's: its advice names options.
  EXPECT_EQ(result.Find("warnings")->Items().at(0).StringValue(),
            "the residuals say wrong kinetics: general order fits clearly better (BIC lower by "
            "12); try --kinetics general");
  EXPECT_EQ(result.Find("levels")->Items().size(), 1u);

  const TJsonValue failed =
      ParseJson(FitBatchErrorLine("b.txt", "line 2: \"x\" is not a number", 65));
  EXPECT_EQ(failed.Find("error")->StringValue(), "line 2: \"x\" is not a number");
  EXPECT_EQ(failed.Find("status")->NumberValue(), 65);
}

}  // namespace
}  // namespace tscsim
