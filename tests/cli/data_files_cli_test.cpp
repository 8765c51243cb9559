// Every command reads its data files by one policy: regular files only, the
// unit converted before the checks, a falling file turned round, and the
// reader's notes in the text and the JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../analysis/synthetic_curves.h"
#include "../support/cli_run.h"
#include "cli/cli.h"
#include "cli/fit_command.h"

namespace tscsim {
namespace {

class DataFilesCli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tscsim_data_files_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

// A device never ends and a named pipe without a writer never begins: both
// are refused at once, by every command that reads a file.
TEST_F(DataFilesCli, EveryCommandRefusesDevicesAndPipes) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& file : {std::string("/dev/zero"), pipe}) {
    const std::vector<std::vector<std::string>> commands = {
        {"fit", file, "--rate", "2", "--area", "1"},
        {"analyze", "initial-rise", file},
        {"analyze", "bucci", file, "--rate", "2"},
        {"simulate", "--heating", file},
        {"simulate", "--levels-file", file}};
    for (const std::vector<std::string>& command : commands) {
      const TCliResult result = RunCliWith(command);
      EXPECT_EQ(result.Status, ExitNoInput) << command[0] << " " << file << ": " << result.Err;
      EXPECT_NE(result.Err.find(file + ": cannot be read: not a regular file"), std::string::npos)
          << command[0] << ": " << result.Err;
    }
    const TCliResult batch = RunCliWith({"fit-batch", file, "--rate", "2", "--area", "1"});
    EXPECT_NE(batch.Out.find("not a regular file\", \"status\": 66}"), std::string::npos)
        << batch.Out << batch.Err;
  }
}

// A run written from hot to cold in degrees Celsius, through 0 °C: fit and
// analyze read it alike, turned round, and say so in the text and the JSON.
TEST_F(DataFilesCli, FitAndAnalyzeReadAFallingCelsiusFileAlikeAndSaySo) {
  const TSyntheticLevel level{0.6, 1e9, 1.0 / 30, 1e-8};  // peaks near 254 K, -19 °C
  std::vector<TCurvePoint> points = FirstOrderCurve(level, 200, 290, 0.25);
  const std::string data = Path("cooling.txt");
  {
    std::ofstream file(data);
    file << "T/°C I/pA\n";
    char line[80];
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
      std::snprintf(line, sizeof line, "%.6f %.10g\n", p->Temperature - 273.15, p->Current * 1e12);
      file << line;
    }
  }
  const std::string note =
      data + ": the temperatures fall: the file is read from its last line back";
  const TCliResult fit = RunCliWith({"fit", data, "--rate", "2", "--area", "1",
                                     "--temperature-unit", "C", "--current-scale", "1e-12"});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  EXPECT_NE(fit.Out.find("data: " + note), std::string::npos) << fit.Out;
  const TCliResult json =
      RunCliWith({"fit", data, "--rate", "2", "--area", "1", "--temperature-unit", "C",
                  "--current-scale", "1e-12", "--json", "-"});
  ASSERT_EQ(json.Status, ExitCompleted) << json.Err;
  EXPECT_NE(json.Out.find("\"data_warnings\": [\"" + note + "\"]"), std::string::npos) << json.Out;
  const std::string energy = "\"energy\": {\"value\": ";
  const std::size_t at = json.Out.find(energy);
  ASSERT_NE(at, std::string::npos) << json.Out;
  EXPECT_NEAR(std::stod(json.Out.substr(at + energy.size())), 0.6, 1e-6);

  const TCliResult analyze = RunCliWith({"analyze", "initial-rise", data, "--temperature-unit", "C",
                                         "--current-scale", "1e-12", "--json", "-"});
  ASSERT_EQ(analyze.Status, ExitCompleted) << analyze.Err;
  EXPECT_NE(analyze.Out.find("\"data_warnings\": [\"" + note + "\"]"), std::string::npos)
      << analyze.Out;
}

TEST_F(DataFilesCli, SaysDecimalCommasWhereTheFileShowsThem) {
  const std::string data = Path("comma.txt");
  std::ofstream(data) << "T;I\n300,5;1,25e-12\n301,5;1,5e-12\n";
  const TCliResult fit = RunCliWith({"fit", data, "--rate", "2", "--area", "1"});
  EXPECT_EQ(fit.Status, ExitDataError);
  EXPECT_NE(fit.Err.find("the file writes decimal commas: --decimal-separator ,"),
            std::string::npos)
      << fit.Err;
}

}  // namespace
}  // namespace tscsim
