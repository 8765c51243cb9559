// The one reader of options that the command line and Python share: good
// options become the typed request, bad ones one EOptionError naming the
// option at fault, its message leaving every option's name to the front end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "presentation/classic_options.h"
#include "presentation/fit_options.h"
#include "presentation/option_error.h"

namespace tscsim {
namespace {

// A spelling no front end uses, so that a name written into a message as
// plain text (not left to the front end) shows.
std::string Marked(const std::string& option) {
  // Given to OptionMessage as the spelling, it turns "rate" into "<rate>", which is why the
  // expected messages in the table below carry angle brackets.
  return "<" + option + ">";
}

// Each request below is read from scratch, so a setting made by one cannot reach the next.
TEST(OptionReader, FitOptionsBecomeTheRequest) {
  // The comma parts the list of rates even though it is also the decimal separator passed in:
  // "2,5" is two rates, 2 and 5 K/s, not two and a half. A fit keeps its rates in K/min, so they
  // become 2 × 60 = 120 and 5 × 60 = 300, and the settings take the first. The order of the pairs
  // counts, since "levels" is given twice; "auto" is held as 0.
  const TFitOptions series = ReadFitOptions({{"rate", "2,5"},
                                             {"rate-unit", "K/s"},
                                             {"units", "arbitrary"},
                                             {"levels", "2"},
                                             {"levels", "auto"}},
                                            ',');
  EXPECT_EQ(series.Rates, (std::vector<double>{120, 300}));
  EXPECT_EQ(series.Settings.HeatingRate, 120);
  EXPECT_EQ(series.Settings.Levels, 0) << "the last given counts";
  EXPECT_EQ(series.Read.DecimalSeparator, ',') << "the separator passed in";

  // The separator option overrides the comma passed in, but it concerns the data file only: the
  // order is written with a point and still reads as 1.5. That order is accepted because one of
  // the two levels has general kinetics. No "levels" is given, so the count comes from the length
  // of the kinetics list.
  const TFitOptions perLevel = ReadFitOptions({{"rate", "2"},
                                               {"area", "1"},
                                               {"kinetics", "first,general"},
                                               {"order", "1.5"},
                                               {"decimal-separator", ";"}},
                                              ',');
  EXPECT_EQ(perLevel.Settings.Levels, 2) << "a kinetics list sets the levels";
  EXPECT_EQ(perLevel.Settings.KineticsPerLevel,
            (std::vector<TKinetics>{TKinetics::First, TKinetics::General}));
  EXPECT_EQ(perLevel.Settings.Order, 1.5);
  EXPECT_EQ(perLevel.Read.DecimalSeparator, ';');

  // With a heating record the list of rates stays empty, so code that uses the request must not
  // take a first rate for granted. Naming a sigma column is enough to choose the sigma weights; no
  // "weights" option is needed. The second number of "columns" is the current's column.
  const TFitOptions record = ReadFitOptions(
      {{"heating", "run.heat"}, {"area", "1"}, {"columns", "1,3"}, {"sigma-column", "4"}}, '.');
  EXPECT_TRUE(record.Rates.empty());
  EXPECT_EQ(record.Heating, "run.heat");
  EXPECT_EQ(record.Settings.Weights, EWeights::Sigma);
  EXPECT_EQ(record.Read.CurrentColumn, 3);
  EXPECT_EQ(record.Read.SigmaColumn, 4);
  EXPECT_FALSE(record.Read.ExactColumns);
}

TEST(OptionReader, ClassicOptionsBecomeTheRequest) {
  // The classic analyses hold rates in K/s, unlike the fit: 3 / 60 = 0.05 and 6 / 60 = 0.1. The
  // curve count passed in is 2, matching the two rates; a different number of rates is refused in
  // the table below.
  const TClassicOptions series =
      ReadClassicOptions("heating-rate", 2, {{"rate", "3,6"}, {"json", "-"}}, '.');
  ASSERT_EQ(series.Rates.size(), 2u);
  EXPECT_DOUBLE_EQ(series.Rates[0], 0.05) << "3 K/min in K/s";
  EXPECT_DOUBLE_EQ(series.Rates[1], 0.1);
  EXPECT_EQ(series.Json, "-");

  // A rate already in K/s is kept as it is, and its decimal point is read as such although the
  // separator passed in is a comma. The temperature unit applies to the window's limits too: 20 +
  // 273.15 = 293.15 K and 80 + 273.15 = 353.15 K.
  const TClassicOptions celsius = ReadClassicOptions("bucci", 1,
                                                     {{"rate", "0.5"},
                                                      {"rate-unit", "K/s"},
                                                      {"temperature-unit", "C"},
                                                      {"from", "20"},
                                                      {"to", "80"},
                                                      {"by", "initial-rise"}},
                                                     ',');
  EXPECT_EQ(celsius.Rates, (std::vector<double>{0.5}));
  EXPECT_DOUBLE_EQ(*celsius.From, 293.15);
  EXPECT_DOUBLE_EQ(*celsius.To, 353.15);
  EXPECT_EQ(celsius.Read.TemperatureUnit, ETemperatureUnit::Celsius);
  EXPECT_EQ(celsius.Windows, TWindowMethod::InitialRise);

  // No field is given, so it is worked out as voltage over thickness in metres: 100 / 1e-4 = 1e6
  // V/m.
  const TClassicOptions charge = ReadClassicOptions(
      "charge", 1, {{"rate", "2"}, {"area", "3"}, {"voltage", "100"}, {"thickness", "1e-4"}}, '.');
  EXPECT_DOUBLE_EQ(*charge.Field, 1e6) << "100 V across 0.1 mm";
  EXPECT_EQ(charge.Area, 3);

  // A text that is no number passes here because this analysis does not use the area; the request
  // simply has none, and no error is raised.
  const TClassicOptions rise = ReadClassicOptions("initial-rise", 1, {{"area", "big"}}, '.');
  EXPECT_FALSE(rise.Area) << "the area is the charge's alone";
}

// One refused request with the error it must raise. The curve count matters only to the classic
// analyses, as the fit's reader takes no such number.
struct TBadOptions {
  std::string method;  // "fit" or a classic analysis
  std::size_t curves;
  TOptionTexts texts;
  EOptionFault fault;
  std::string option;
  std::string message;  // options spelled Marked
};

// One more start than a fit has levels, none saying how many levels.
std::string ElevenStarts() {
  // The first start and the ten added by the loop make eleven. Their shares add up to 0.5 + 10 ×
  // 0.05 = 1, so it is the number of starts that is at fault, not their sum.
  std::string starts = "0.9:350:0.5";
  for (int level = 1; level < 11; ++level) starts += ";0.9:350:0.05";
  return starts;
}

void PrintTo(const TBadOptions& bad, std::ostream* out) {
  *out << bad.method << ": " << bad.message;
}

class BadOptions : public testing::TestWithParam<TBadOptions> {};

// Runs one row of the table through the reader its method names. Only EOptionError is caught, so
// an exception of another type fails the test as well.
TEST_P(BadOptions, AreRefusedNamingTheOption) {
  const TBadOptions& bad = GetParam();
  try {
    if (bad.method == "fit") {
      ReadFitOptions(bad.texts, '.');
    } else {
      ReadClassicOptions(bad.method, bad.curves, bad.texts, '.');
    }
    // Reached only when the reader raised nothing, which would mean that the bad options were
    // accepted.
    FAIL() << "taken: " << bad.message;
  } catch (const EOptionError& error) {
    EXPECT_EQ(error.Fault, bad.fault);
    EXPECT_EQ(error.Option, bad.option);
    // The same error is spelled twice: with the brackets to compare the wording, and with the
    // command line's flags, which must give exactly what() so that code printing the plain
    // exception shows the same text.
    EXPECT_EQ(OptionMessage(error, Marked), bad.message);
    EXPECT_EQ(OptionMessage(error, FlagSpelling), error.what());
  }
}

using enum EOptionFault;

// Some rows turn on a detail. The rates "2,0" are a list of 2 and 0, and the second is refused. A
// kinetics list sets the number of levels by itself but conflicts with an explicit "auto". An
// empty fit request is blamed on the rate. The option named need not be one that was given: a
// voltage without a thickness is reported under "field", since the three are ways to state one
// quantity. Conversely, the message on output files lists four options, while the error names only
// "png", the one used.
INSTANTIATE_TEST_SUITE_P(
    OptionReader, BadOptions,
    testing::Values(
        TBadOptions{"fit",
                    1,
                    {},
                    Missing,
                    "rate",
                    "fit needs <rate> (the heating rate in K/min) or <heating> FILE"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"colour", "red"}},
                    Unknown,
                    "colour",
                    "unknown option: <colour>"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"heating", "run.heat"}},
                    Excluded,
                    "rate",
                    "a heating record gives the rate; <rate> cannot be added"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "-1"}},
                    OutOfRange,
                    "area",
                    "<area> must be above 0, not -1"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2,0"}, {"area", "1"}},
                    OutOfRange,
                    "rate",
                    "<rate> must be above 0, not 0"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"levels", "11"}},
                    OutOfRange,
                    "levels",
                    "<levels> needs a whole number from 1 to 10, not 11"},
        TBadOptions{
            "fit",
            1,
            {{"rate", "2"}, {"area", "1"}, {"levels", "auto"}, {"kinetics", "first,second"}},
            NeedsOther,
            "kinetics",
            "<kinetics> with one kinetics per level needs <levels> N, not auto"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"order", "1.5"}},
                    NeedsOther,
                    "order",
                    "<order> needs <kinetics> general"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"sigma-column", "3"}, {"weights", "poisson"}},
                    Excluded,
                    "sigma-column",
                    "<sigma-column> and <weights> exclude each other"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"png", "a.png"}},
                    Misplaced,
                    "png",
                    "<json>, <csv>, <png> and <svg> are options of a single fit"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"starts", "0.9:350"}},
                    Malformed,
                    "starts",
                    "<starts> takes E:Tm:share for each level"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"decimal-separator", ",,"}},
                    Malformed,
                    "decimal-separator",
                    "<decimal-separator> needs a single one-byte character"},
        TBadOptions{"fit",
                    1,
                    {{"rate", "2"}, {"area", "1"}, {"starts", ElevenStarts()}},
                    OutOfRange,
                    "starts",
                    "<starts> names more than 10 levels"},
        TBadOptions{"bucci", 1, {}, Missing, "rate", "bucci needs <rate>"},
        TBadOptions{"sideways", 1, {}, Method, "", "unknown METHOD: sideways"},
        TBadOptions{"bucci", 2, {{"rate", "2"}}, Method, "", "bucci takes one data file"},
        TBadOptions{"heating-rate",
                    2,
                    {{"rate", "2"}},
                    Malformed,
                    "rate",
                    "<rate> needs 2 rate(s), one per data file"},
        TBadOptions{"bucci",
                    1,
                    {{"rate", "2"}, {"rate-unit", "K/h"}},
                    NotAChoice,
                    "rate-unit",
                    "<rate-unit> is K/min or K/s"},
        TBadOptions{"initial-rise",
                    1,
                    {{"from", "warm"}},
                    NotANumber,
                    "from",
                    "<from> is not a number: warm"},
        TBadOptions{"peak-shape",
                    1,
                    {{"heating", "hyperbolic"}},
                    Misplaced,
                    "heating",
                    "<heating> is for bucci and charge"},
        TBadOptions{"charge",
                    1,
                    {{"rate", "2"}, {"voltage", "10"}},
                    Excluded,
                    "field",
                    "give either <field> or both <voltage> and <thickness>"},
        TBadOptions{"charge",
                    1,
                    {{"rate", "2"}, {"field", "1e6"}},
                    NeedsOther,
                    "area",
                    "the dielectric strength needs <area>"}));

}  // namespace
}  // namespace tscsim
