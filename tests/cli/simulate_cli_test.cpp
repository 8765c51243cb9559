/*
 * Runs the simulate command in-process and checks its exit status, its CSV output and its
 * messages. Simulate captures both output streams as strings, CsvPoints turns the CSV back into
 * numbers, and the fixture gives each test a folder for its input files. The curve tests take the
 * temperatures from the CSV itself or from a second run, so expected and printed currents belong
 * to the same points. Ratios to the expected current are compared with 1, because the currents
 * span many orders of magnitude and an absolute tolerance would mean little.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/fit_command.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

// Holds what one run leaves behind: the exit status and the text of both streams, kept apart so
// that a test can require one of them to be empty.
struct TSimulateResult {
  int Status = 0;
  std::string Out, Err;
};

// Takes the arguments by value because the command word is put in front of them; callers pass
// options only.
TSimulateResult Simulate(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "simulate");
  std::ostringstream out, err;
  const int status = RunCli(arguments, ',', out, err);  // the locale's separator plays no part
  return {status, out.str(), err.str()};
}

// The data lines of a CSV as (temperature, current).
std::vector<std::pair<double, double>> CsvPoints(const std::string& csv) {
  // Settings lines start with '#' and the column header with 't' (temperature), so both are
  // skipped. Any other line must begin with a number, or std::stod throws and the test fails.
  std::vector<std::pair<double, double>> points;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 't') continue;
    const std::size_t comma = line.find(',');
    points.emplace_back(std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1)));
  }
  return points;
}

class SimulateCli : public ::testing::Test {
 protected:
  // The test's name is part of the folder name, so tests of this fixture that write the same file
  // name, such as levels.txt, do not share it. create_directories accepts a folder that is already
  // there.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tscsim_simulate_cli_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (folder_ / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the command. Binary mode keeps every '\n' as written on
    // all platforms.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path folder_;
};

// The CSV names every setting and the constants, and its numbers are the
// model's to 15 digits.
TEST_F(SimulateCli, WritesTheSettingsAndTheModelsCurrents) {
  // Frequency and density are left out on purpose here: the lines expected below show their
  // defaults, 1e8 Hz and 1e13 cm-2.
  const TSimulateResult result = Simulate(
      {"--kinetics", "general", "--order", "1.5", "--energy", "0.9", "--rate", "0.5", "--rate-unit",
       "K/s", "--area", "2", "--start", "250", "--end", "450.5", "--interval", "10"});
  ASSERT_EQ(result.Status, ExitCompleted) << result.Err;
  for (const char* line :
       {"# constants: exact SI, e = 1.602176634E-19 C, k = 1.380649E-23 J/K\n",
        "# level 1: kinetics general, energy E = 0.9 eV, frequency s = 100000000 Hz, density Nt "
        "= 10000000000000 cm-2, order b = 1.5\n",
        "# heating: linear, rate beta = 0.5 K/s\n", "# start temperature To = 250 K\n",
        "# end temperature Te = 450.5 K\n", "# temperature interval = 10 K\n",
        "# electrode area S = 2 mm2\n", "\ntemperature [K],current [A]\n"}) {
    EXPECT_NE(result.Out.find(line), std::string::npos) << line;
  }
  const auto points = CsvPoints(result.Out);
  // The steps of 10 K from 250 to 450 give 21 points. The next step, 460, would pass the end, so
  // the end temperature itself is added as the 22nd.
  ASSERT_EQ(points.size(), 22u);  // 250, 260, ..., 450 and the end 450.5
  EXPECT_EQ(points.back().first, 450.5);
  std::vector<double> temperatures;
  for (const auto& point : points) temperatures.push_back(point.first);
  // The model gets the same settings as the command line: rate 0.5 in K/s, area 2, and the two
  // defaults spelled out.
  const std::vector<double> expected = LevelCurrents(
      {TKinetics::General, 0.9, 1e8, 1e13, 1.5}, LinearHeating(250, 0.5), temperatures, {false, 2});
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Rounding to 15 significant digits shifts a value by at most 5e-15 of itself, the worst case
    // being a leading digit of 1. The limit of 6e-15 leaves a little room for the rounding of the
    // division.
    EXPECT_NEAR(points[i].second / expected[i], 1, 6e-15) << temperatures[i];
  }
  // The current is still rising at 450.5 K, so the peak is the last point. The summary goes to the
  // error stream and leaves the CSV alone.
  EXPECT_NE(result.Err.find("peak temperature: 450.5 K\npeak current: "), std::string::npos)
      << result.Err;
}

// A record file of linear heating in degrees Celsius, its clock starting at
// 0 s, gives the linear curve; arbitrary units drop q and S.
TEST_F(SimulateCli, HeatingRecordInCelsiusGivesTheLinearCurve) {
  // At t = 0 the row reads -73.15 C, which is 200 K, and at t = 400 s it reads 126.85 C, which is
  // 400 K. That is 0.5 K/s, the same as the 30 K/min of the linear run.
  std::string record = "time [s]\ttemperature [C]\n";
  for (int t = 0; t <= 400; t += 4) {
    record += std::to_string(t) + "\t" + std::to_string(-73.15 + 0.5 * t) + "\n";
  }
  const std::string file = Write("record.txt", record);
  const auto run = [&](const std::vector<std::string>& arguments) {
    const TSimulateResult result = Simulate(arguments);
    EXPECT_EQ(result.Status, ExitCompleted) << result.Err;
    return result;
  };
  // Output starts at 210 K while the record starts at 200 K. The charge escaping over those first
  // 10 K still has to count, as it does in the linear run from 200 K.
  const TSimulateResult recorded = run({"--heating", file, "--temperature-unit", "C", "--units",
                                        "arbitrary", "--start", "210", "--end", "400"});
  const TSimulateResult linear =
      run({"--rate", "30", "--units", "arbitrary", "--start", "200", "--end", "400"});
  EXPECT_NE(recorded.Out.find("temperature [K],intensity [a.u.]"), std::string::npos);
  const auto a = CsvPoints(recorded.Out), b = CsvPoints(linear.Out);
  // With the default interval of 1 K, 210 to 400 K gives 191 points.
  ASSERT_EQ(a.size(), 191u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t j = i + 10;  // the linear curve starts at 200 K
    // Whole kelvins are exact in a double, so equality is the right check; it also proves that the
    // offset of 10 pairs the right points before their currents are divided.
    ASSERT_EQ(a[i].first, b[j].first);
    EXPECT_NEAR(a[i].second / b[j].second, 1, 1e-12) << a[i].first;
  }
}

// Bad input gets a message naming the fault and the exit status of its kind.
TEST_F(SimulateCli, RefusesBadInputWithItsStatus) {
  // The comment line counts in the line numbers: 300.5 follows 301 on the file's fourth line,
  // though it is only the third data row.
  const std::string broken = Write("broken.txt", "0.5 300\n1 301\n# note\n2 300.5\n3 302\n");
  // A record is taken as it stands: what a measured curve's reader would
  // repair (a short step back, a repeated value, a NaN row) is refused.
  const std::string back = Write("back.txt", "0 300\n1 301\n2 302\n1.9 302.5\n3 303\n");
  const std::string repeated = Write("repeated.txt", "t T\n0 300\n1 301\n1 301.5\n2 302\n");
  const std::string nan = Write("nan.txt", "0 300\nnan 301\n2 302\n");
  const std::string levels = Write("levels.txt", "first 0.8 1e8 1e13\nmixed 0.8 1e8 1e13 2\n");
  // Four columns stop before the retrapping ratio, which otor cannot do without; only the sixth
  // column, the filling, may be left out.
  const std::string otorLevels = Write("otor.txt", "otor 0.8 1e8 1e13\n");
  const std::string otorFilling = Write("filling.txt", "otor 0.8 1e8 1e13 0.5 2\n");
  // The status tells the kinds of fault apart. Numbers that are malformed or out of range give
  // ExitFailed, options that are unknown, missing or do not fit together give ExitUsage, bad file
  // contents give ExitDataError with the line, and an unreadable file gives ExitNoInput. Message
  // is only a part of the expected text.
  const struct {
    std::vector<std::string> Arguments;
    int Status;
    const char* Message;
  } cases[] = {
      {{"--kinetics", "general", "--order", "3.5"}, ExitFailed, "(1, 3]"},
      {{"--kinetics", "general", "--order", "1"}, ExitFailed, "(1, 3]"},
      {{"--kinetics", "gaussian", "--sigma", "0"}, ExitFailed, "sigma"},
      {{"--kinetics", "exponential", "--sigma", "-0.1"}, ExitFailed, "sigma"},
      {{"--kinetics", "exponential"}, ExitUsage, "--kinetics exponential needs --sigma s"},
      {{"--sigma", "0.1"}, ExitUsage, "--sigma applies to --kinetics gaussian or exponential"},
      {{"--kinetics", "mixed", "--mixing", "-0.1"}, ExitFailed, "[0, 1]"},
      {{"--energy", "0,8"}, ExitFailed, "--energy is not a number: 0,8"},
      {{"--interval", "0"}, ExitFailed, "interval"},
      {{"--kinetics", "third"}, ExitUsage, "unknown kinetics third"},
      {{"--order", "2"}, ExitUsage, "--order applies to --kinetics general"},
      {{"--kinetics", "general"}, ExitUsage, "needs --order"},
      {{"--rate-unit", "K/h"}, ExitUsage, "--rate-unit is one of K/min, K/s, not K/h"},
      {{"--heating", broken}, ExitDataError, "line 4: temperature does not rise"},
      {{"--heating", back}, ExitDataError, "line 4: time does not rise"},
      {{"--heating", repeated}, ExitDataError, "line 4: time does not rise"},
      {{"--heating", nan}, ExitDataError, "line 2: \"nan\" is not a number"},
      {{"--heating", broken + ".missing"}, ExitNoInput, "cannot be read"},
      {{"--levels-file", levels}, ExitDataError, "line 2: the mixing parameter alpha"},
      {{"--levels-file", levels, "--energy", "1"}, ExitUsage, "--energy cannot be added"},
      {{"--kinetics", "otor", "--retrapping", "0"},
       ExitFailed,
       "retrapping ratio R must be above 0"},
      {{"--kinetics", "otor", "--retrapping", "1", "--filling", "1.5"}, ExitFailed, "(0, 1]"},
      {{"--kinetics", "otor", "--retrapping", "1", "--filling", "0"}, ExitFailed, "(0, 1]"},
      {{"--kinetics", "otor"}, ExitUsage, "--kinetics otor needs --retrapping R"},
      {{"--retrapping", "2"}, ExitUsage, "--retrapping applies to --kinetics otor"},
      {{"--kinetics", "mixed", "--mixing", "0.5", "--filling", "0.5"},
       ExitUsage,
       "--filling applies to --kinetics otor"},
      {{"--levels-file", otorLevels}, ExitDataError, "line 1: otor kinetics need 5 or 6 columns"},
      {{"--levels-file", otorFilling}, ExitDataError, "line 1: the filling F must lie in (0, 1]"},
  };
  for (const auto& c : cases) {
    const TSimulateResult result = Simulate(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << c.Message;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    // A refused run must not leave part of a CSV behind, not even the settings lines.
    EXPECT_TRUE(result.Out.empty()) << c.Message;
  }
}

// OTOR from the options and from a levels file (the filling 1 when left out)
// gives the model's curve, and the CSV names R and F.
TEST_F(SimulateCli, SimulatesOtorFromOptionsAndLevelsFile) {
  // The columns after the density are R and F. The second level stops at R = 20, so its filling
  // has to come out as 1.
  const std::string levels =
      Write("levels.txt", "otor 0.8 1e8 1e13 0.5 0.2\notor 0.9 1e9 5e12 20\n");
  // Energy, frequency and density are left to their defaults, which equal the file's first level,
  // so this curve is also the first term of the sum checked below.
  const TSimulateResult single = Simulate(
      {"--kinetics", "otor", "--retrapping", "0.5", "--filling", "0.2", "--interval", "5"});
  const TSimulateResult both = Simulate({"--levels-file", levels, "--interval", "5"});
  ASSERT_EQ(single.Status, ExitCompleted) << single.Err;
  ASSERT_EQ(both.Status, ExitCompleted) << both.Err;
  EXPECT_NE(single.Out.find("kinetics otor, energy E = 0.8 eV, frequency s = 100000000 Hz, density "
                            "Nt = 10000000000000 cm-2, retrapping R = 0.5, filling F = 0.2\n"),
            std::string::npos)
      << single.Out;
  EXPECT_NE(both.Out.find("retrapping R = 20, filling F = 1\n"), std::string::npos) << both.Out;
  const auto one = CsvPoints(single.Out), two = CsvPoints(both.Out);
  ASSERT_EQ(one.size(), two.size());
  std::vector<double> temperatures;
  for (const auto& point : one) temperatures.push_back(point.first);
  // The second level's Filling is not set, so the model's own default has to agree with the one
  // the file reader uses.
  TTrapLevel first{TKinetics::Otor, 0.8, 1e8, 1e13}, second{TKinetics::Otor, 0.9, 1e9, 5e12};
  first.Retrapping = 0.5;
  first.Filling = 0.2;
  second.Retrapping = 20;
  // These are the command's defaults: start at 200 K and a rate of 2 K/min, given to the model in
  // K/s.
  const THeating heating = LinearHeating(200, 2.0 / 60);
  const std::vector<double> a = LevelCurrents(first, heating, temperatures);
  const std::vector<double> b = LevelCurrents(second, heating, temperatures);
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_NEAR(one[i].second / a[i], 1, 6e-15) << temperatures[i];
    EXPECT_NEAR(two[i].second / (a[i] + b[i]), 1, 6e-15) << temperatures[i];
  }
}

// Several levels from a file are summed.
TEST_F(SimulateCli, SumsTheLevelsOfALevelsFile) {
  // The file mixes what the reader accepts: a comment line, a blank line, spaces or commas between
  // columns, and a comment after the data. Neither the blank nor the comment line counts as a
  // level, so gaussian is level 2.
  const std::string levels = Write("levels.txt",
                                   "# kinetics E s Nt parameter\nfirst 0.8 1e8 1e13\n\n"
                                   "gaussian,0.9,1e9,5e12,0.03 # a second peak\n"
                                   "exponential 0.7 1e8 2e12 0.02\n");
  const TSimulateResult result = Simulate({"--levels-file", levels, "--interval", "20"});
  ASSERT_EQ(result.Status, ExitCompleted) << result.Err;
  EXPECT_NE(result.Out.find("# level 2: kinetics gaussian"), std::string::npos);
  EXPECT_NE(result.Out.find("# level 3: kinetics exponential, energy E = 0.7 eV"),
            std::string::npos);
  const auto points = CsvPoints(result.Out);
  std::vector<double> temperatures;
  for (const auto& point : points) temperatures.push_back(point.first);
  const THeating heating = LinearHeating(200, 2.0 / 60);
  const std::vector<double> first =
      LevelCurrents({TKinetics::First, 0.8, 1e8, 1e13}, heating, temperatures);
  // The file's fifth column means something different for each kinetics. For gaussian and
  // exponential it is sigma, which is the last value here, after the 1 and 0 that stand in the
  // order and mixing places.
  const std::vector<double> second =
      LevelCurrents({TKinetics::Gaussian, 0.9, 1e9, 5e12, 1, 0, 0.03}, heating, temperatures);
  const std::vector<double> third =
      LevelCurrents({TKinetics::Exponential, 0.7, 1e8, 2e12, 1, 0, 0.02}, heating, temperatures);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].second / (first[i] + second[i] + third[i]), 1, 6e-15) << temperatures[i];
  }
}

}  // namespace
}  // namespace tscsim
