/*
 * Runs the simulate command on a band model given as a JSON file and checks the table it writes or
 * the way it refuses. One model text serves both tests: the first compares the rows with the
 * steps, the current formula and the charge balance, the second spoils the model or the options
 * and expects a status and a message. Each test writes its files into a folder of its own, which
 * is removed afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/cli_run.h"

namespace tscsim {
namespace {

const std::string Model = R"({
  "traps": [
    {"energy": 0.9, "frequency": 1e11, "concentration": 1e10, "filled": 0, "retrapping": 1e-8},
    {"energy": 1.1, "frequency": 1e12, "concentration": 2e10, "filled": 0, "retrapping": 3e-9}
  ],
  "centres": [{"concentration": 1e11, "filled": 0, "recombination": 1e-7}],
  "conduction": {"mobility": 10, "field": 1e4, "area": 2},
  "steps": [
    {"irradiate": {"temperature": 250, "time": 20, "rate": 1e8, "points": 4}},
    {"pause": {"temperature": 250, "time": 30, "points": 3}},
    {"heat": {"from": 250, "to": 450, "rate": 2, "points": 40}}
  ]
}
)";

class BandModelCli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tscsim_band_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is handed on.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

 private:
  std::filesystem::path folder_;
};

// Splits at each comma without regard to quotes, which is enough for the plain numbers and column
// names here. Empty lines and those starting with # are left out, so row 0 is the header.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The CSV has its header, a row per point of the sequence, time and
// temperature as the steps give them, and the current q n_c mu F S of each
// row's n_c.
TEST_F(BandModelCli, WritesARowPerPointOfTheSequence) {
  const TCliResult result = RunCliWith(
      {"simulate", "--band-model", Write("model.json", Model), "--csv", Path("out.csv")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Err.find("largest current: "), std::string::npos);
  EXPECT_NE(result.Err.find("largest TL intensity: "), std::string::npos);
  std::ifstream written(Path("out.csv"));
  const std::string csv((std::istreambuf_iterator<char>(written)), {});
  const auto rows = CsvRows(csv);
  // The header, the state at time 0, then the points of the three steps: 49 rows. Row 5 ends the
  // irradiation, row 8 the pause and row 48 the heating.
  ASSERT_EQ(rows.size(), 1u + 1 + 4 + 3 + 40);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{
                "time [s]", "temperature [K]", "n_c [cm-3]", "n1 [cm-3]", "n2 [cm-3]", "m1 [cm-3]",
                "current [A]", "TL intensity [cm-3 s-1]", "released-charge rate [cm-3 s-1]"}));
  EXPECT_EQ(std::stod(rows[1][0]), 0);
  EXPECT_EQ(std::stod(rows[5][0]), 20);  // the end of the irradiation
  EXPECT_EQ(std::stod(rows[8][0]), 50);  // of the pause
  // 20 + 30 + 100 s, the lengths of the three steps added up.
  EXPECT_EQ(std::stod(rows.back()[0]), 150);
  EXPECT_EQ(std::stod(rows.back()[1]), 450);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 9u);
    // The current is worked out from the n_c written in the same row, so the check covers the
    // formula and the units, not the solution of the model.
    const double nc = std::stod(rows[r][2]);
    // 1.602176634e-19 C x n_c 1e6/m3 x 10e-4 m2/(V s) x 1e4 V/m x 2e-6 m2
    EXPECT_NEAR(std::stod(rows[r][6]), 1.602176634e-19 * nc * 1e6 * 1e-3 * 1e4 * 2e-6,
                1e-13 * std::stod(rows[r][6]) + 1e-300);
    // Neutral to the digits written: m1 = n_c + n1 + n2.
    const double holes = std::stod(rows[r][5]);
    // The tolerance is relative to the holes: where they are 0, the electrons must add up to
    // exactly 0.
    EXPECT_NEAR(std::stod(rows[r][3]) + std::stod(rows[r][4]) + nc, holes, 1e-12 * holes);
  }
}

TEST_F(BandModelCli, RefusesBadFilesAndOptionsWithTheirStatus) {
  std::string bad = Model;
  // Finds the heating rate, since the irradiation's reads 1e8 and does not match; 9 is the length
  // of the replaced text. The message counts steps from 1, so the third one is steps[3].
  bad.replace(bad.find("\"rate\": 2"), 9, "\"rate\": -2");
  const struct {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  } cases[] = {
      {{"--band-model", Write("bad.json", bad)},
       65,
       "bad.json: line 11, steps[3].heat.rate: must not be negative"},
      {{"--band-model", Path("missing.json")}, 66, "missing.json: cannot be read"},
      {{"--band-model", Write("model.json", Model), "--energy", "1"},
       64,
       "--band-model gives the whole model; --energy cannot be added"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"simulate"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TCliResult result = RunCliWith(arguments);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    // A refused run must not leave even the header of a table on the standard output.
    EXPECT_EQ(result.Out.find("time [s]"), std::string::npos);
  }
}

}  // namespace
}  // namespace tscsim
