// The analysis file read back as written, older files still read, and broken
// or hostile files refused as a whole with the member named.
#include "presentation/analysis_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tscsim {
namespace {

TCurveSource Source(const std::string& path) {
  TCurveSource source;
  source.Path = path;
  return source;
}

TAnalysisFile FullAnalysis() {
  TAnalysisFile file;
  TCurveSource comma = Source("curves/a.txt");
  comma.DecimalSeparator = ',';
  comma.Celsius = true;
  comma.CurrentScale = 1e-12;
  comma.TemperatureColumn = 2;
  comma.CurrentColumn = 3;
  file.Curves = {comma, Source("/data/b.txt")};
  file.Model.Levels = {{"general", 0.93, 1.5e9, 2e13, 1.6}, {"otor", 1.1, 1e11, 5e12, 0.4}};
  file.Model.HeatingRate = 8.4 * 60;
  file.Model.StartTemperature = 250;
  file.Model.Background = 3e-14;
  file.Model.BackgroundKind = "linear";
  file.Model.BackgroundSlope = 1e-16;
  file.Model.BackgroundReference = 250;
  file.Fit = {2, false, 1, "linear", "poisson", true, {60, 120}};
  TFitSummary result;
  TLevelResult level;
  level.Value = file.Model.Levels[0];
  level.Error = {"general", 0.004, 2e7, 1e11, 0.02};
  level.PeakTemperature = 351.25;
  level.PeakCurrent = 2.5e-11;
  level.Densities = {2e13, 1.9e13};
  level.DensityErrors = {1e11, 2e11};
  result.Levels = {level, level};
  result.Curve = 1;
  result.Series = true;
  result.BackgroundKind = "linear";
  result.BackgroundValues = {3e-14, 1e-16, 2e-14, 2e-16};
  result.BackgroundErrors = {1e-15, 1e-18, 1e-15, 2e-18};
  result.Points = 800;
  result.ChiSquare = 812.5;
  result.Weighted = true;
  result.ReducedChiSquare = 1.02;
  result.FigureOfMerit = 1.7;
  result.Aic = -10;
  result.Bic = 12.5;
  result.Warnings = {"準位 2: …"};
  result.ParameterNames = {"E1", "E2"};
  result.Correlation = {{1, -0.5}, {-0.5, 1}};
  file.Result = result;
  return file;
}

TEST(AnalysisFile, ReadsBackWhatItWrote) {
  const TAnalysisFile file = FullAnalysis();
  EXPECT_TRUE(ReadAnalysisFile(WriteAnalysisFile(file)) == file);
  TAnalysisFile empty;
  EXPECT_TRUE(ReadAnalysisFile(WriteAnalysisFile(empty)) == empty);
}

// Paths are saved relative to the analysis file, with the absolute ones
// beside them: the folder can move as a whole.
TEST(AnalysisFile, KeepsPathsRelativeToItsFolder) {
  TAnalysisFile file;
  file.Curves = {Source("/work/run 1/data/a.txt"), Source("/elsewhere/b.txt")};
  file.Model.Heating.Kind = "record";
  file.Model.Heating.RecordPath = "/work/run 1/heating.txt";
  const std::string text = WriteAnalysisFile(file, "/work/run 1");
  EXPECT_NE(text.find("\"path\": \"data/a.txt\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"path\": \"../../elsewhere/b.txt\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"record_path\": \"heating.txt\""), std::string::npos) << text;

  const TAnalysisFile moved = ReadAnalysisFile(text, "/archive/run 1");
  EXPECT_EQ(moved.Curves[0].Path, "/archive/run 1/data/a.txt");
  EXPECT_EQ(moved.Curves[0].FallbackPath, "/work/run 1/data/a.txt");
  EXPECT_EQ(moved.Curves[1].Path, "/elsewhere/b.txt");
  EXPECT_EQ(moved.Model.Heating.RecordPath, "/archive/run 1/heating.txt");
  EXPECT_EQ(moved.Model.Heating.RecordFallbackPath, "/work/run 1/heating.txt");
}

// A file of the first version: no heating, background kind, fit settings
// beyond the count, nor the result's later members.
TEST(AnalysisFile, ReadsAFileOfTheFirstVersion) {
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
  EXPECT_EQ(file.Model.Heating.Kind, "linear");
  EXPECT_FALSE(file.Model.ArbitraryUnits);
  EXPECT_EQ(file.Fit.Background, "none");
  ASSERT_TRUE(file.Result);
  EXPECT_EQ(file.Result->BackgroundKind, "none");
  EXPECT_EQ(file.Result->Levels.at(0).PeakTemperature, 0);
}

// A glow curve's model: a.u. throughout, its background as large as its
// counts, which in amperes no file may hold; no other units.
TEST(AnalysisFile, KeepsArbitraryUnits) {
  TAnalysisFile glow;
  glow.Model.ArbitraryUnits = true;
  glow.Model.Levels = {{"first", 1.0, 1e10, 5e4, 0}};
  glow.Model.Background = 2500;
  glow.Model.BackgroundKind = "linear";
  glow.Model.BackgroundSlope = 4000;
  const std::string text = WriteAnalysisFile(glow);
  EXPECT_TRUE(ReadAnalysisFile(text) == glow) << text;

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
  EXPECT_NE(refused("\"arbitrary\"", "\"SI\"").find("background_A が範囲外です"),
            std::string::npos);
  EXPECT_NE(refused("\"arbitrary\"", "\"volt\"").find("model.units"), std::string::npos);
}

struct TBrokenFile {
  const char* name;
  std::string from, to;  // replaced in the full file's text
  const char* message;
};

class BrokenAnalysisFile : public testing::TestWithParam<TBrokenFile> {};

TEST_P(BrokenAnalysisFile, IsRefusedNamingTheMember) {
  std::string text = WriteAnalysisFile(FullAnalysis());
  const TBrokenFile& broken = GetParam();
  if (broken.from.empty()) {
    text = broken.to;
  } else {
    const std::size_t at = text.find(broken.from);
    ASSERT_NE(at, std::string::npos) << broken.from;
    text.replace(at, broken.from.size(), broken.to);
  }
  try {
    ReadAnalysisFile(text);
    FAIL() << "read " << broken.name;
  } catch (const EAnalysisFileError& error) {
    EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos) << error.what();
  }
}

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
        TBrokenFile{"a data file", "", "T I\n300 1e-12\n", "JSON として読めません"}),
    [](const testing::TestParamInfo<TBrokenFile>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace tscsim
