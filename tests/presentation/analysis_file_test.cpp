// The analysis file read back as written, older files still read, and broken
// or hostile files refused as a whole with the member named.
#include "presentation/analysis_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/fit_report.h"
#include "presentation/json_text.h"

namespace tscsim {
namespace {

// A curve read with default settings. FullAnalysis changes them on one curve and leaves the other
// as it comes from here.
TCurveSource Source(const std::string& path) {
  TCurveSource source;
  source.Path = path;
  return source;
}

// A fit of every shape the command line reports: OTOR's retrapping and
// filling, a Gaussian's order and sigma, levels tried, a condition number
// that is not finite (written as null).
TFitResult FitOfEveryShape() {
  TFitResult fit;
  TLevelFit otor;
  otor.Kinetics = TKinetics::Otor;
  // Energy, frequency and density, in that order. The density repeats the first entry of
  // Densities, which has one entry for each of the two curves.
  otor.Level = {1.1, 1e11, 5e12};
  otor.Error = {0.01, 1e9, 1e11};
  otor.Shape.Retrapping = 0.4;
  otor.Shape.Filling = 0.8;
  otor.ShapeError.Retrapping = 0.05;
  otor.Densities = {5e12, 4e12};
  otor.PeakTemperature = 402.5;
  otor.MaximumCurrent = 3e-11;
  TLevelFit gaussian;
  gaussian.Kinetics = TKinetics::Gaussian;
  gaussian.Level = {0.93, 1.5e9, 2e13};
  gaussian.Error = {0.004, 2e7, 1e11};
  gaussian.Shape.Sigma = 0.05;
  gaussian.ShapeError.Sigma = 0.002;
  // The Gaussian is also the level marked undetermined, so that both states of the flag are
  // written, and its Densities stay empty.
  gaussian.Undetermined = true;
  // The Gaussian comes first, so messages about result.fit.levels[0] in the broken files below
  // mean this level, and its sigma is the one they find missing.
  fit.Levels = {gaussian, otor};
  fit.Curves.resize(2);
  fit.Curves[0].FigureOfMerit = 1.5;
  fit.Curves[1].FigureOfMerit = 2.5;
  fit.Background = EBackground::Linear;
  // Offset and slope for each of the two curves, which makes four values with four errors beside
  // them.
  fit.BackgroundParameters = {3e-14, 1e-16, 2e-14, 2e-16};
  fit.BackgroundErrors = {1e-15, 1e-18, 1e-15, 2e-18};
  fit.FigureOfMerit = 1.7;
  fit.ChiSquare = 812.5;
  fit.Dof = 790;
  fit.ReducedChiSquare = 1.02;
  fit.Aic = -10;
  fit.Bic = 12.5;
  // JSON has no infinity. This is written as null and comes back as NaN, which the export test
  // relies on.
  fit.ConditionNumber = INFINITY;
  // One entry for each model tried: levels, background, BIC, figure of merit and whether it was
  // determined. The second repeats the BIC of 12.5 and the figure of merit of 1.7 given to the fit
  // itself.
  fit.Models = {{1, EBackground::Constant, 30, 4, true},
                {2, EBackground::Linear, 12.5, 1.7, false}};
  // One parameter belongs to a level and the other to a background, so each leaves a different
  // number empty. Numbers count from 1, and in Japanese the two read as the energy of level 1 and
  // background offset 2. The correlation matrix must have a row and a column for each.
  fit.Parameters = {{1, EFitParameterKind::Energy, std::nullopt},
                    {std::nullopt, EFitParameterKind::BackgroundOffset, 2}};
  fit.Correlation = {{1, -0.5}, {-0.5, 1}};
  // Every value a warning carries, one not finite among them.
  fit.WarningKinds = {
      {.Kind = EFitWarning::Undetermined, .Index = 1, .Value = 0.8, .Frequency = 1e8},
      {.Kind = EFitWarning::Binned, .Index = 2, .Points = 40000, .Means = 2000, .PerMean = 20},
      {.Kind = EFitWarning::ShapeAtBound,
       .Index = 1,
       .Extra = EExtraParameter::Sigma,
       .High = true,
       .Value = 0.25},
      {.Kind = EFitWarning::ParameterAtBound,
       .Index = 2,
       .Parameter = EFitParameter::PeakTemperature,
       .Value = 480.123456789},
      {.Kind = EFitWarning::LevelsTrade, .Index = 1, .Other = 2, .Value = NAN}};
  return fit;
}

// An analysis with most members away from their defaults, so that one lost in writing or reading
// shows up as a difference. The broken files below are made from its text, so their search strings
// depend on the numbers and names chosen here.
TAnalysisFile FullAnalysis() {
  TAnalysisFile file;
  TCurveSource comma = Source("curves/a.txt");
  comma.DecimalSeparator = ',';
  comma.Celsius = true;
  comma.CurrentScale = 1e-12;
  comma.TemperatureColumn = 2;
  comma.CurrentColumn = 3;
  file.Curves = {comma, Source("/data/b.txt")};
  // The last number is the shape, and its meaning follows the kinetics: an order of 1.6 for the
  // general level and a retrapping ratio of 0.4 for OTOR.
  file.Model.Levels = {{TKinetics::General, 0.93, 1.5e9, 2e13, 1.6},
                       {TKinetics::Otor, 1.1, 1e11, 5e12, 0.4}};
  // The rate is kept in K/min, so 8.4 K/s is stored as 504.
  file.Model.HeatingRate = 8.4 * 60;
  file.Model.Heating.Kind = THeatingKind::Hyperbolic;
  file.Model.StartTemperature = 250;
  file.Model.Background = 3e-14;
  file.Model.BackgroundKind = EBackground::Linear;
  file.Model.BackgroundSlope = 1e-16;
  file.Model.BackgroundReference = 250;
  // In order: two levels, no automatic count, curve 1, linear background, Poisson weights, a
  // series, and one heating rate in K/min for each curve.
  file.Fit = {2, false, 1, EBackground::Linear, EWeights::Poisson, true, {60, 120}};
  TFitSummary result;
  TLevelResult level;
  level.Value = file.Model.Levels[0];
  level.Error = {TKinetics::General, 0.004, 2e7, 1e11, 0.02};
  level.PeakTemperature = 351.25;
  level.PeakCurrent = 2.5e-11;
  level.Densities = {2e13, 1.9e13};
  level.DensityErrors = {1e11, 2e11};
  result.Levels = {level, level};
  result.Curve = 1;
  result.Series = true;
  result.BackgroundKind = EBackground::Linear;
  // Two values for each of the two curves, as in the fit above. The reader refuses a list of
  // errors whose length differs from that of the values.
  result.BackgroundValues = {3e-14, 1e-16, 2e-14, 2e-16};
  result.BackgroundErrors = {1e-15, 1e-18, 1e-15, 2e-18};
  result.Points = 800;
  result.ChiSquare = 812.5;
  result.Weighted = true;
  result.ReducedChiSquare = 1.02;
  result.FigureOfMerit = 1.7;
  result.Aic = -10;
  result.Bic = 12.5;
  // Text outside ASCII, which has to survive the JSON writer and parser unchanged.
  result.Warnings = {"準位 2: …"};
  result.ParameterNames = {"E1", "E2"};
  result.Correlation = {{1, -0.5}, {-0.5, 1}};
  // The record is built from the same fit that the export test formats directly, which is what
  // lets the two be compared.
  result.Fit = RecordOfFit(FitOfEveryShape());
  file.Result = result;
  return file;
}

TEST(AnalysisFile, ReadsBackWhatItWrote) {
  const TAnalysisFile file = FullAnalysis();
  // The fit holds a warning value that is NaN and a condition number that is infinite. Plain
  // comparison of doubles would call NaN unequal to itself, so this also requires the analysis to
  // compare equal when such numbers have passed through null.
  EXPECT_TRUE(ReadAnalysisFile(WriteAnalysisFile(file)) == file);
  TAnalysisFile empty;
  // A default analysis has no curves, levels or result, and those absences must be read back too.
  EXPECT_TRUE(ReadAnalysisFile(WriteAnalysisFile(empty)) == empty);
}

// The result exported for other programs is the command line's JSON of the
// fit, byte for byte, built again from the values the analysis keeps.
TEST(AnalysisFile, ExportsTheFitAsTheCommandLineWritesIt) {
  const TFitResult fit = FitOfEveryShape();
  // The analysis is written and read once before the export, so the export can only draw on what
  // the file keeps.
  const TAnalysisFile file = ReadAnalysisFile(WriteAnalysisFile(FullAnalysis()));
  const TJsonValue exported = ParseJson(WriteResultJson(file));
  // Both sides go through the same parser and writer, which leaves differences of content and
  // takes out those of layout.
  EXPECT_EQ(WriteJson(*exported.Find("result")), WriteJson(ParseJson(FormatFitJson(fit))));
  EXPECT_EQ(exported.Find("fit")->Find("weights")->StringValue(), "poisson");
  // The result itself is an object in the file, not a text of JSON.
  const TJsonValue saved = ParseJson(WriteAnalysisFile(file));
  EXPECT_EQ(saved.Find("result")->Find("fit")->Kind(), TJsonValue::TKind::Object);
  EXPECT_TRUE(std::isnan(file.Result->Fit->ConditionNumber));

  // Without the fit's record the export still has its "result" member, but as null. A reader of
  // the export can count on finding the name.
  TAnalysisFile withoutFit = file;
  withoutFit.Result->Fit.reset();
  EXPECT_TRUE(ParseJson(WriteResultJson(withoutFit)).Find("result")->IsNull());
}

// The fit's warnings and parameters are saved as kinds and ids, so that an
// analysis saved in one language opens in the other with its own words.
TEST(AnalysisFile, KeepsTheFitsWarningsAsKinds) {
  const TFitResult fit = FitOfEveryShape();
  const std::string text = WriteAnalysisFile(FullAnalysis());
  // Held by value, so that nothing below depends on the temporary returned by ParseJson.
  const TJsonValue saved = *ParseJson(text).Find("result")->Find("fit");
  for (const char* name : {"warnings", "parameters"}) {
    for (const TJsonValue& item : saved.Find(name)->Items()) {
      EXPECT_EQ(item.Kind(), TJsonValue::TKind::Object) << name;
    }
  }
  const TFitRecord read = *ReadAnalysisFile(text).Result->Fit;
  ASSERT_EQ(read.Warnings.size(), fit.WarningKinds.size());
  // The last warning is left out because its value is NaN, which equals nothing, not even itself.
  // It is checked by isnan after the loop.
  for (std::size_t i = 0; i + 1 < read.Warnings.size(); ++i) {
    EXPECT_EQ(read.Warnings[i], fit.WarningKinds[i]) << i;
  }
  EXPECT_TRUE(std::isnan(read.Warnings.back().Value));
  EXPECT_EQ(read.Parameters, fit.Parameters);
  // These two lists are for files that kept finished words. A file that keeps kinds must leave
  // them empty, or the words would be stuck in one language.
  EXPECT_TRUE(read.OlderWarnings.empty() && read.OlderParameterNames.empty());
  // The words are made only now, from the kinds that were read, and must equal those made directly
  // from the fit's own warnings in the same language.
  const TFitWords japanese = FitRecordWords(read, ELanguage::Japanese, EAdvice::Window);
  EXPECT_EQ(japanese.Warnings,
            FitWarningWords(fit.WarningKinds, ELanguage::Japanese, EAdvice::Window));
  EXPECT_EQ(japanese.Parameters,
            (std::vector<std::string>{"準位 1 エネルギー", "背景 オフセット 2"}));
}

// Paths are saved relative to the analysis file, with the absolute ones
// beside them: the folder can move as a whole.
TEST(AnalysisFile, KeepsPathsRelativeToItsFolder) {
  TAnalysisFile file;
  // One curve lies below the analysis folder and the other outside it, and the heating record lies
  // directly in the folder.
  file.Curves = {Source("/work/run 1/data/a.txt"), Source("/elsewhere/b.txt")};
  file.Model.Heating.Kind = THeatingKind::Record;
  file.Model.Heating.RecordPath = "/work/run 1/heating.txt";
  const std::string text = WriteAnalysisFile(file, "/work/run 1");
  EXPECT_NE(text.find("\"path\": \"data/a.txt\""), std::string::npos) << text;
  // From "/work/run 1" it takes two steps up to reach the root, hence the two ".." before
  // "elsewhere".
  EXPECT_NE(text.find("\"path\": \"../../elsewhere/b.txt\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"record_path\": \"heating.txt\""), std::string::npos) << text;

  // Opened from another folder, the relative path is joined to the new place and the old absolute
  // path is kept as the fallback.
  const TAnalysisFile moved = ReadAnalysisFile(text, "/archive/run 1");
  EXPECT_EQ(moved.Curves[0].Path, "/archive/run 1/data/a.txt");
  EXPECT_EQ(moved.Curves[0].FallbackPath, "/work/run 1/data/a.txt");
  // This comes out unchanged only because both folders lie two levels deep: two steps up from
  // "/archive/run 1" is again the root.
  EXPECT_EQ(moved.Curves[1].Path, "/elsewhere/b.txt");
  EXPECT_EQ(moved.Model.Heating.RecordPath, "/archive/run 1/heating.txt");
  EXPECT_EQ(moved.Model.Heating.RecordFallbackPath, "/work/run 1/heating.txt");
}

// A file of the first version: no heating, background kind, fit settings
// beyond the count, nor the result's later members.
TEST(AnalysisFile, ReadsAFileOfTheFirstVersion) {
  // Kept as literal text and not produced by the writer, so later changes to the writer can't
  // alter what this test reads.
  const TAnalysisFile file = ReadAnalysisFile(R"({"format": "tscsim-analysis", "version": 1,
    "curves": [{"path": "a.txt", "decimal_separator": ".", "celsius": false,
                "current_scale": 1, "temperature_column": 1, "current_column": 2}],
    "model": {"levels": [{"kinetics": "first", "energy_eV": 0.8, "frequency_Hz": 1e8,
                          "density_cm2": 1e13, "shape": 0}],
              "heating_rate_K_per_min": 2, "electrode_area_mm2": 1,
              "start_temperature_K": null, "background_A": 0},
    "fit": {"levels": 1, "auto_levels": false, "curve": 0},
    "result": {"levels": [{"value": {"kinetics": "first", "energy_eV": 0.8, "frequency_Hz": 1e8,
                                     "density_cm2": 1e13, "shape": 0},
                           "error": {"kinetics": "first", "energy_eV": 0.01, "frequency_Hz": 1e6,
                                     "density_cm2": 1e11, "shape": 0},
                           "undetermined": false}],
               "points": 100, "chi_square": 1e-24, "reduced_chi_square": 1e-26,
               "fom_percent": 1.5, "aic": 1, "bic": 2, "warnings": []}})");
  ASSERT_EQ(file.Curves.size(), 1u);
  // Each missing member takes the meaning it had implicitly: linear heating, SI units and no
  // background. A peak temperature of 0 stands for one the file did not give.
  EXPECT_EQ(file.Model.Heating.Kind, THeatingKind::Linear);
  EXPECT_FALSE(file.Model.ArbitraryUnits);
  EXPECT_EQ(file.Fit.Background, EBackground::None);
  ASSERT_TRUE(file.Result);
  EXPECT_EQ(file.Result->BackgroundKind, EBackground::None);
  // The summary is read although there is no record of the fit, so code that uses the result has
  // to allow for Fit being empty.
  EXPECT_FALSE(file.Result->Fit);
  EXPECT_EQ(file.Result->Levels.at(0).PeakTemperature, 0);
}

// A glow curve's model: a.u. throughout, its background as large as its
// counts, which in amperes no file may hold; no other units.
TEST(AnalysisFile, KeepsArbitraryUnits) {
  TAnalysisFile glow;
  glow.Model.ArbitraryUnits = true;
  glow.Model.Levels = {{TKinetics::First, 1.0, 1e10, 5e4, 0}};
  // The number that matters here: 2500 is accepted with arbitrary units and refused as soon as the
  // same text claims SI.
  glow.Model.Background = 2500;
  glow.Model.BackgroundKind = EBackground::Linear;
  glow.Model.BackgroundSlope = 4000;
  const std::string text = WriteAnalysisFile(glow);
  EXPECT_TRUE(ReadAnalysisFile(text) == glow) << text;

  // Swaps the first occurrence of `from` in the saved text and returns the error's message, or
  // "read" if the file was accepted. That word contains neither message looked for below, so an
  // accepted file fails the check. If `from` is not in the text, replace throws, so a changed
  // layout can't pass unnoticed.
  const auto refused = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    try {
      ReadAnalysisFile(changed);
    } catch (const EAnalysisFileError& error) {
      return std::string(error.what());
    }
    return std::string("read");
  };
  // The units are the only thing changed, and the message names background_A, the member whose
  // limit depends on them.
  EXPECT_NE(refused("\"arbitrary\"", "\"SI\"").find("background_A が範囲外です"),
            std::string::npos);
  EXPECT_NE(refused("\"arbitrary\"", "\"volt\"").find("model.units"), std::string::npos);
}

// A file of the version before the result was kept as values: kinds as
// names, the command line's JSON of the fit as a text. It opens to the same
// values, and its export writes that JSON as it was.
constexpr const char* CommandLineJsonOfOldFile = R"json({
  "levels": [
    {"kinetics": "general", "energy": {"value": 0.8, "error": 0.01}, "frequency": {"value": 100000000, "error": 1000000}, "density": {"value": 10000000000000, "error": 100000000000}, "order": {"value": 1.5, "error": 0.02}, "densities": [10000000000000], "peak_temperature": 350.5, "maximum_current": 2.5e-11, "undetermined": false}
  ],
  "units": "SI",
  "background": {"kind": "constant", "parameters": [1e-14], "errors": [1e-16]},
  "fom": 1.5,
  "curves_fom": [1.5],
  "chi2": 96.5,
  "dof": 96,
  "reduced_chi2": 1.0052083333333333,
  "aic": 1,
  "bic": 2,
  "condition_number": 12.5,
  "models": [{"levels": 1, "background": "constant", "bic": 2, "fom": 1.5, "determined": true}],
  "parameters": ["E1", "Tm1", "b1"],
  "correlation": [[1, 0.25, 0], [0.25, 1, 0], [0, 0, 1]],
  "warnings": ["level 1: the order ended at its bound (3)"]
}
)json";

// The same fit appears twice, as the summary's members and as the escaped text in
// command_line_json. The model's background is exponential while the request and the result say
// constant, so a reader that mixes up the three would be caught.
constexpr const char* FileWithCommandLineText = R"json({"format": "tscsim-analysis", "version": 1,
  "curves": [],
  "model": {"levels": [{"kinetics": "general", "energy_eV": 0.8, "frequency_Hz": 1e8,
                        "density_cm2": 1e13, "shape": 1.5}],
            "heating_rate_K_per_min": 2, "heating": {"kind": "hyperbolic"},
            "electrode_area_mm2": 1, "start_temperature_K": null, "background_A": 1e-14,
            "background_kind": "exponential", "background_slope": 0.01,
            "background_reference_K": 280},
  "fit": {"levels": 1, "auto_levels": false, "curve": 0, "background": "constant",
          "weights": "relative", "series": false, "series_rates_K_per_min": []},
  "result": {"levels": [{"value": {"kinetics": "general", "energy_eV": 0.8, "frequency_Hz": 1e8,
                                   "density_cm2": 1e13, "shape": 1.5},
                         "error": {"kinetics": "general", "energy_eV": 0.01, "frequency_Hz": 1e6,
                                   "density_cm2": 1e11, "shape": 0.02},
                         "undetermined": false, "peak_temperature_K": 350.5,
                         "peak_current": 2.5e-11, "densities": [1e13], "density_errors": [1e11]}],
             "curve": 0, "series": false, "background_kind": "constant",
             "background_values": [1e-14], "background_errors": [1e-16],
             "points": 100, "chi_square": 96.5, "reduced_chi_square": 1.0052083333333333,
             "weighted": true, "fom_percent": 1.5, "aic": 1, "bic": 2,
             "warnings": ["準位 1: 次数が上限 (3) で止まりました"],
             "parameter_names": ["E1", "Tm1", "b1"],
             "correlation": [[1, 0.25, 0], [0.25, 1, 0], [0, 0, 1]],
             "command_line_json": "{\n  \"levels\": [\n    {\"kinetics\": \"general\", \"energy\": {\"value\": 0.8, \"error\": 0.01}, \"frequency\": {\"value\": 100000000, \"error\": 1000000}, \"density\": {\"value\": 10000000000000, \"error\": 100000000000}, \"order\": {\"value\": 1.5, \"error\": 0.02}, \"densities\": [10000000000000], \"peak_temperature\": 350.5, \"maximum_current\": 2.5e-11, \"undetermined\": false}\n  ],\n  \"units\": \"SI\",\n  \"background\": {\"kind\": \"constant\", \"parameters\": [1e-14], \"errors\": [1e-16]},\n  \"fom\": 1.5,\n  \"curves_fom\": [1.5],\n  \"chi2\": 96.5,\n  \"dof\": 96,\n  \"reduced_chi2\": 1.0052083333333333,\n  \"aic\": 1,\n  \"bic\": 2,\n  \"condition_number\": 12.5,\n  \"models\": [{\"levels\": 1, \"background\": \"constant\", \"bic\": 2, \"fom\": 1.5, \"determined\": true}],\n  \"parameters\": [\"E1\", \"Tm1\", \"b1\"],\n  \"correlation\": [[1, 0.25, 0], [0.25, 1, 0], [0, 0, 1]],\n  \"warnings\": [\"level 1: the order ended at its bound (3)\"]\n}\n"}})json";

TEST(AnalysisFile, ReadsAFileThatKeptTheCommandLineJsonAsText) {
  const TAnalysisFile file = ReadAnalysisFile(FileWithCommandLineText);
  ASSERT_EQ(file.Model.Levels.size(), 1u);
  EXPECT_EQ(file.Model.Levels[0].Kinetics, TKinetics::General);
  EXPECT_EQ(file.Model.Heating.Kind, THeatingKind::Hyperbolic);
  // Three separate members carry a background kind: the model's is exponential here, while the
  // request's and the result's, checked below, are constant.
  EXPECT_EQ(file.Model.BackgroundKind, EBackground::Exponential);
  EXPECT_EQ(file.Fit.Background, EBackground::Constant);
  EXPECT_EQ(file.Fit.Weights, EWeights::Relative);
  ASSERT_TRUE(file.Result && file.Result->Fit);
  EXPECT_EQ(file.Result->BackgroundKind, EBackground::Constant);
  const TFitRecord& fit = *file.Result->Fit;
  ASSERT_EQ(fit.Levels.size(), 1u);
  // The text gives the order as an object with "value" and "error", and the record keeps the two
  // together.
  EXPECT_EQ(fit.Levels[0].Order, (TRecordedValue{1.5, 0.02}));
  EXPECT_EQ(fit.Dof, 96);
  EXPECT_EQ(fit.Models.at(0).Background, EBackground::Constant);
  // The old text has finished English sentences, which are not turned back into kinds. They go
  // into the lists for older words just as they stand.
  EXPECT_EQ(fit.OlderWarnings,
            std::vector<std::string>{"level 1: the order ended at its bound (3)"});
  EXPECT_EQ(fit.OlderParameterNames, (std::vector<std::string>{"E1", "Tm1", "b1"}));

  // The export is compared with the JSON that was embedded as text, so every value in it must have
  // made its way through the record.
  EXPECT_EQ(WriteJson(*ParseJson(WriteResultJson(file)).Find("result")),
            WriteJson(ParseJson(CommandLineJsonOfOldFile)));
  // Saved again it keeps every value, now with the fit as an object.
  EXPECT_TRUE(ReadAnalysisFile(WriteAnalysisFile(file)) == file);
}

// A file of the version before the fit's warnings and parameters were kept
// as kinds: the fit as the command line's JSON, their words in English. They
// stay those words, in either language, and are saved again as they were.
TEST(AnalysisFile, ReadsAFileThatKeptTheWarningsAsWords) {
  // Everything from command_line_json on is cut off and the same JSON put in as an object under
  // "fit". The two closing braces end the result and the file, which the cut had removed.
  std::string text = FileWithCommandLineText;
  text = text.substr(0, text.find("\"command_line_json\"")) +
         "\"fit\": " + CommandLineJsonOfOldFile + "}}";
  const TAnalysisFile file = ReadAnalysisFile(text);
  ASSERT_TRUE(file.Result && file.Result->Fit);
  const TFitRecord& fit = *file.Result->Fit;
  // Words in the file must leave the lists of kinds empty, since a record holds either one or the
  // other.
  EXPECT_TRUE(fit.Warnings.empty() && fit.Parameters.empty());
  const std::vector<std::string> warnings{"level 1: the order ended at its bound (3)"};
  EXPECT_EQ(fit.OlderWarnings, warnings);
  // Japanese is asked for, but the stored English words come back, because without kinds there is
  // nothing to translate from.
  const TFitWords japanese = FitRecordWords(fit, ELanguage::Japanese, EAdvice::Window);
  EXPECT_EQ(japanese.Warnings, warnings);
  EXPECT_EQ(japanese.Parameters, (std::vector<std::string>{"E1", "Tm1", "b1"}));
  EXPECT_EQ(WriteJson(*ParseJson(WriteResultJson(file)).Find("result")),
            WriteJson(ParseJson(CommandLineJsonOfOldFile)));

  const std::string again = WriteAnalysisFile(file);
  EXPECT_TRUE(ReadAnalysisFile(again) == file);
  const TJsonValue saved = *ParseJson(again).Find("result")->Find("fit");
  // Saved again, the entries are still strings and not objects, so the next reading takes the same
  // path as the first.
  EXPECT_EQ(saved.Find("warnings")->Items().at(0).StringValue(), warnings[0]);
  EXPECT_EQ(saved.Find("parameters")->Items().at(0).StringValue(), "E1");
}

// `message` is the part of the error text to look for, mostly the path of the member at fault. An
// empty `from` means that `to` is the whole file.
struct TBrokenFile {
  const char* name;
  std::string from, to;  // replaced in the full file's text
  const char* message;
};

class BrokenAnalysisFile : public testing::TestWithParam<TBrokenFile> {};

TEST_P(BrokenAnalysisFile, IsRefusedNamingTheMember) {
  // Each case starts from a valid file and changes one place, so the refusal is owed to that
  // change.
  std::string text = WriteAnalysisFile(FullAnalysis());
  const TBrokenFile& broken = GetParam();
  if (broken.from.empty()) {
    text = broken.to;
  } else {
    // Only the first occurrence is replaced. Where a string appears more than once, the order in
    // which the writer puts the members decides which one is broken, and with it the path in the
    // message.
    const std::size_t at = text.find(broken.from);
    // Without this a change in the writer's layout would leave the text unbroken, and the failure
    // would seem to lie with the reader.
    ASSERT_NE(at, std::string::npos) << broken.from;
    text.replace(at, broken.from.size(), broken.to);
  }
  try {
    ReadAnalysisFile(text);
    // Reached only if the file was accepted. An exception of another type is not caught here and
    // fails the test as well, so the reader has to turn its errors into EAnalysisFileError.
    FAIL() << "read " << broken.name;
  } catch (const EAnalysisFileError& error) {
    EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos) << error.what();
  }
}

// Several replacements end in an "unused" member. It takes over the value that followed the
// original name, so the text remains valid JSON and the reader gets as far as the member under
// test. For "energy_eV" the string "0.9" becomes the value and the old number goes to "unused".
// Some search strings include line breaks and indentation to pick out one of several like-named
// members, so they depend on the writer's layout.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAnalysisFile,
    testing::Values(
        TBrokenFile{"wrong type", "\"energy_eV\": ", "\"energy_eV\": \"0.9\", \"unused\": ",
                    "energy_eV の型が違います"},
        TBrokenFile{"huge number", "1500000000", "1e999", "JSON として読めません"},
        TBrokenFile{"levels out of range", "\"levels\": 2", "\"levels\": 1e9",
                    "fit.levels が範囲外です"},
        TBrokenFile{"unknown kinetics", "\"otor\"", "\"fifth\"", "不明な反応次数です"},
        TBrokenFile{"empty path", "\"curves/a.txt\"", "\"\"", "path が不正です"},
        TBrokenFile{"negative density", "\"densities\": [", "\"densities\": [-1, ",
                    "densities[0] が範囲外です"},
        TBrokenFile{"background lengths", "\"background_errors\": [", "\"background_errors\": [1, ",
                    "background_errors の長さが違います"},
        TBrokenFile{"correlation beyond 1", "-0.5", "-1.5", "correlation[0] が範囲外です"},
        TBrokenFile{"other format", "tscsim-analysis", "other", "format が違います"},
        TBrokenFile{"later version", "\"version\": 1", "\"version\": 7", "読めない版です"},
        TBrokenFile{"not json", "", "{\"format\": ", "JSON として読めません"},
        TBrokenFile{"deep nesting", "", std::string(100000, '['), "入れ子が深すぎます"},
        TBrokenFile{"a data file", "", "T I\n300 1e-12\n", "JSON として読めません"},
        TBrokenFile{"unknown heating", "\"hyperbolic\"", "\"sinusoidal\"",
                    "heating.kind が不明です"},
        TBrokenFile{"weights by sigma", "\"poisson\"", "\"sigma\"", "fit.weights が不明です"},
        TBrokenFile{"model background none", "\"background_kind\": \"linear\"",
                    "\"background_kind\": \"none\"", "model.background_kind が不明です"},
        TBrokenFile{"fitted background auto",
                    "\"background_kind\": \"linear\",\n    \"background_values\"",
                    "\"background_kind\": \"auto\", \"background_values\"",
                    "result.background_kind が不明です"},
        TBrokenFile{"fit not an object", "    \"fit\": {", "    \"fit\": 5, \"unused\": {",
                    "result.fit の型が違います"},
        TBrokenFile{"fit units", "\"SI\"", "\"cgs\"", "result.fit.units が不明です"},
        TBrokenFile{"fit kinetics", "\"gaussian\"", "\"third\"",
                    "result.fit.levels[0].kinetics が不明な反応次数です"},
        TBrokenFile{"fit level lacks sigma", "\"sigma\": {", "\"width\": {",
                    "result.fit.levels[0].sigma がありません"},
        TBrokenFile{"fit dof", "\"dof\": 790", "\"dof\": 7.5",
                    "result.fit.dof が整数ではありません"},
        TBrokenFile{"fit correlation", "\"parameter\": \"background_offset\"",
                    "\"parameter\": \"background_offset\"}, {\"parameter\": \"energy\"",
                    "result.fit.correlation[0] の長さが違います"},
        TBrokenFile{"unknown warning", "\"kind\": \"binned\"", "\"kind\": \"unheard\"",
                    "result.fit.warnings[1].kind が不明です"},
        TBrokenFile{"unknown shape parameter", "\"extra\": \"sigma\"", "\"extra\": \"width\"",
                    "result.fit.warnings[2].extra が不明です"},
        TBrokenFile{"words among kinds", "\"warnings\": [\n        {",
                    "\"warnings\": [\n        \"words\", {",
                    "result.fit.warnings に文字列と値が混ざっています"},
        TBrokenFile{"parameter of no level", "\"parameter\": \"energy\"",
                    "\"parameter\": \"energy\", \"level\": 99",
                    "result.fit.parameters[0].level が範囲外です"},
        TBrokenFile{"unknown parameter", "\"parameter\": \"energy\"", "\"parameter\": \"mass\"",
                    "result.fit.parameters[0].parameter が不明です"},
        TBrokenFile{"old text not json", "    \"fit\": {",
                    "    \"fit\": null, \"command_line_json\": \"{\", \"unused\": {",
                    "result.command_line_json が JSON として読めません"}),
    [](const testing::TestParamInfo<TBrokenFile>& info) {
      // GoogleTest accepts only letters, digits and underscores in the name of a case. The names
      // above use spaces for easier reading, so "wrong type" becomes "wrong_type". Two names that
      // differ only in a space and an underscore would collide.
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace tscsim
