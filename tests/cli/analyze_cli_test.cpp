// tscsim-cli analyze on files written from exact first-order curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../analysis/synthetic_curves.h"
#include "../support/cli_run.h"
#include "cli/cli.h"
#include "cli/fit_command.h"

namespace tscsim {
namespace {

// Puts the command name in front, so callers give just the method and its options. The separator
// stands for the one of the user's locale, which applies when no option names another.
TCliResult Analyze(std::vector<std::string> arguments, char localeSeparator = '.') {
  arguments.insert(arguments.begin(), "analyze");
  return RunCliWith(arguments, localeSeparator);
}

// The number after "name": {"value": in a JSON text.
double JsonValue(const std::string& json, const std::string& name) {
  // Takes the first entry of that name, and stod stops at the first character after the number. A
  // missing entry gives -1, which no expected value here comes near, so the comparison fails with
  // the JSON printed.
  const std::string key = "\"" + name + "\": {\"value\": ";
  const auto at = json.find(key);
  return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size()));
}

class AnalyzeCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() /
              ("tscsim_analyze_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Writes the curve, heated from 0.7 Tm or from below K under Tm, with
  // temperatures shifted by offset and currents divided by scale, as a lab's
  // file would hold them.
  std::string Write(const std::string& name, const TSyntheticLevel& level, double offset = 0,
                    double scale = 1, double below = 0) const {
    // The peak temperature follows from the level itself, so the heated range fits any energy,
    // frequency and rate a test chooses. For the default level it is about 378 K, and the curve
    // starts at 0.7 x 378 = 264.6 K.
    const double tm = static_cast<double>(
        FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
    std::ofstream file(Path(name));
    file << "T I\n";
    char line[80];
    const double start = below > 0 ? tm - below : 0.7 * tm;
    for (const TCurvePoint& p : FirstOrderCurve(level, start, 1.06 * tm, 0.25)) {
      // Seventeen digits bring each double back exactly when read, so rounding in the file adds no
      // error to the results. Two such numbers of at most 24 characters fit the 80 of the buffer.
      std::snprintf(line, sizeof line, "%.17g %.17g\n", p.Temperature - offset, p.Current / scale);
      file << line;
    }
    return Path(name);
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(AnalyzeCli, EveryMethodAnswersInTextAndJson) {
  const TSyntheticLevel level;  // 0.8 eV, 1e8 Hz, 2 K/min
  const std::string curve = Write("curve.txt", level);
  std::vector<std::string> atRates;
  for (const double rate : {1, 2, 4}) {
    TSyntheticLevel atRate = level;
    // The level holds its rate in K/s while --rate below is read in K/min, hence the division by
    // 60.
    atRate.Rate = rate / 60;
    atRates.push_back(Write("rate" + std::to_string(rate) + ".txt", atRate));
  }
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Keys;  // in the JSON
    // A value of -1 skips the comparison for methods whose result has no single energy; their keys
    // carry the leading digits of the expected numbers instead.
    double Energy;                  // expected, with its tolerance
    double Tolerance;
  };
  // Windows on a compensation line through 350 K and 2 s, each from 40 K
  // below its peak.
  std::vector<std::string> windows;
  for (const double energy : {0.7, 0.9, 1.1}) {
    // The frequency is chosen so that tau = exp(Theta / T) / nu is 2 s at 350 K for every energy.
    // For 0.7 eV, exp(Theta / 350) is about 1.2e10, which gives a frequency of about 6e9 Hz.
    const TSyntheticLevel window{energy, static_cast<double>(std::exp(Theta(energy) / 350) / 2),
                                 level.Rate, 1e-9};
    windows.push_back(Write("window" + std::to_string(windows.size()) + ".txt", window, 0, 1, 40));
  }
  const std::string tau = Path("tau.csv");
  // The files of heating-rate and its list of rates are matched by position, so both must stay in
  // the order 1, 2, 4. The prefixes 0.69999 and 349.999 hold the thermal-sampling results to
  // within 1e-5 eV and 1e-3 K.
  const std::vector<TCase> cases = {
      {{"initial-rise", curve}, {"\"low\": "}, 0.8, 0.02},
      {{"bucci", curve, "--rate", "2", "--csv", tau},
       {"\"frequency\": {", "\"tau0\": {"},
       0.8,
       1e-6},
      {{"peak-shape", curve},
       {"\"peaks\": [{\"temperature\": 378.0", "\"omega\": {\"value\": 0.8"},
       -1,
       0},
      // With the rate, nu of each energy by the first-order peak condition.
      {{"peak-shape", curve, "--rate", "2"},
       {"\"frequency\": {\"tau\": {\"value\": ", "\"omega\": {\"value\": 0.8"},
       -1,
       0},
      {{"heating-rate", atRates[0], atRates[1], atRates[2], "--rate", "1,2,4"},
       {"\"frequency\": {"},
       0.8,
       1e-4},
      {{"thermal-sampling", windows[0], windows[1], windows[2], "--rate", "2"},
       {"\"windows\": [{\"energy\": {\"value\": 0.69999",
        "\"compensation_temperature\": "
        "{\"value\": 349.999"},
       -1,
       0},
      // By the initial rise, Tc comes out 0.4 % low.
      {{"thermal-sampling", windows[0], windows[1], windows[2], "--rate", "2", "--by",
        "initial-rise"},
       {"\"compensation_temperature\": {\"value\": 348."},
       -1,
       0},
      {{"charge", curve, "--rate", "2", "--area", "100", "--field", "1e7"},
       {"\"charge\": {\"value\": 9.8", "\"polarisation\": {\"value\": ",
        "\"dielectric_strength\": {\"value\": 1.1", "lower bound"},
       -1,
       0},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.end(), {"--json", "-"});
    const TCliResult result = Analyze(arguments);
    ASSERT_EQ(result.Status, ExitCompleted) << c.Arguments[0] << ": " << result.Err;
    // The JSON follows the readable text on the same output, so it is cut out from its first key
    // on. Without that key substr throws and the test fails.
    const std::string json = result.Out.substr(result.Out.find("{\"method\": "));
    EXPECT_NE(json.find("\"warnings\": ["), std::string::npos) << json;
    for (const std::string& key : c.Keys) EXPECT_NE(json.find(key), std::string::npos) << json;
    if (c.Energy > 0) {
      // The tolerance is relative: 0.02 for the initial rise allows 0.016 eV around 0.8.
      EXPECT_NEAR(JsonValue(json, "energy"), c.Energy, c.Tolerance * c.Energy) << json;
      // The first mention of an energy in the whole output must be the one in the text, printed
      // with its value; the JSON comes later.
      EXPECT_EQ(result.Out.find("energy = 0."), result.Out.find("energy")) << result.Out;
    }
  }
  // Written by the bucci case above through --csv. Its first row is the start of the curve, 264.6
  // K.
  std::ifstream csv(tau);
  std::string header, first;
  std::getline(csv, header);
  std::getline(csv, first);
  EXPECT_EQ(header, "temperature,tau,used");
  EXPECT_EQ(first.rfind("264.", 0), 0u) << first;
}

TEST_F(AnalyzeCli, UnitsOfTheFileGiveTheSameResult) {
  // A deep level whose curve starts above 0 degrees C, in a file in degrees C
  // and nA with decimal commas.
  const TSyntheticLevel level{1.3, 1e13, 1.0 / 120, 1e-6};
  const std::string kelvin = Write("k.txt", level);
  const std::string celsius = Write("c.txt", level, 273.15, 1e-9);
  std::string text;
  {
    std::ifstream file(celsius);
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  // Every point in the file is a decimal point and the columns are parted by a space, so a plain
  // replacement cannot merge or split columns. The reader above is closed by its block before the
  // file is overwritten.
  std::replace(text.begin(), text.end(), '.', ',');
  std::ofstream(celsius) << text;
  // 0.5 K/min here and 0.00833 K/s below are the same rate, the 1/120 K/s of the level.
  const TCliResult plain = Analyze({"bucci", kelvin, "--rate", "0.5", "--json", "-"});
  const TCliResult converted =
      Analyze({"bucci", celsius, "--rate", "0.00833333333333333333", "--rate-unit", "K/s",
               "--temperature-unit", "C", "--current-scale", "1e-9", "--decimal-separator", ",",
               "--json", "-"});
  ASSERT_EQ(converted.Status, ExitCompleted) << converted.Err;
  EXPECT_NEAR(JsonValue(converted.Out, "energy"), 1.3, 1e-6);
  // Closer than the 1e-6 allowed against the true energy, because both runs see the same curve and
  // may differ only by the rounding of the conversions.
  EXPECT_NEAR(JsonValue(converted.Out, "energy"), JsonValue(plain.Out, "energy"), 1e-9);
  // An absolute tolerance of 1e7 Hz, a millionth of the frequency.
  EXPECT_NEAR(JsonValue(converted.Out, "frequency"), JsonValue(plain.Out, "frequency"),
              1e-6 * 1e13);

  // Without --decimal-separator the files are read with the locale's.
  const TCliResult byLocale = Analyze({"bucci", celsius, "--rate", "0.5", "--temperature-unit", "C",
                                       "--current-scale", "1e-9", "--json", "-"},
                                      ',');
  ASSERT_EQ(byLocale.Status, ExitCompleted) << byLocale.Err;
  EXPECT_NEAR(JsonValue(byLocale.Out, "energy"), JsonValue(plain.Out, "energy"), 1e-9);
}

// The status tells the kinds of failure apart: wrong arguments, a file that cannot be read, a file
// with unreadable content, and good data from which the method cannot give a result. The comma in
// --rate 2,5 separates two rates, while --from takes one number and refuses it.
TEST_F(AnalyzeCli, NamesWhatIsWrongWithStatusesAsFit) {
  const std::string curve = Write("curve.txt", TSyntheticLevel{});
  const std::string bad = Path("bad.txt");
  std::ofstream(bad) << "300 1\n301 x\n";
  // Two valid lines: the file is read without complaint and it is the method that finds too few
  // points.
  const std::string tiny = Path("tiny.txt");
  std::ofstream(tiny) << "300 1\n301 2\n";
  const struct {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  } cases[] = {
      {{}, ExitUsage, "needs a METHOD"},
      {{"arrhenius", curve}, ExitUsage, "unknown METHOD: arrhenius"},
      {{"bucci", curve}, ExitUsage, "bucci needs --rate"},
      {{"bucci", curve, "--rate", "2,5"}, ExitUsage, "--rate needs 1 rate"},
      {{"bucci", curve, "--rate", "2", "--rate-unit", "K/h"}, ExitUsage, "K/min or K/s"},
      {{"thermal-sampling", curve, "--rate", "2", "--by", "fit"}, ExitUsage, "--by is"},
      {{"initial-rise", curve, curve}, ExitUsage, "takes one data file"},
      {{"initial-rise", curve, "--csv", Path("x.csv")}, ExitUsage, "--csv is for bucci only"},
      {{"charge", curve, "--rate", "2", "--field", "1e7"}, ExitUsage, "needs --area"},
      {{"initial-rise", curve, "--from", "2,5"}, ExitUsage, "--from is not a number"},
      {{"bucci", Path("missing.txt"), "--rate", "2"}, ExitNoInput, "cannot be read"},
      {{"bucci", bad, "--rate", "2"}, ExitDataError, bad + ": line 2: \"x\" is not a number"},
      {{"initial-rise", tiny}, ExitFailed, "points clear of the noise"},
      {{"heating-rate", curve, curve, "--rate", "2,2"}, ExitFailed, "two distinct rates"},
  };
  for (const auto& c : cases) {
    const TCliResult result = Analyze(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
  }
}

// A dark current under the curve: seen and named when left in, gone when
// subtracted, whether from the flanks or from a measured baseline.
TEST_F(AnalyzeCli, SubtractsABackgroundOrSaysItSeesOne) {
  // The rate of 1/30 K/s is the 2 K/min given to the command below.
  const TSyntheticLevel level{0.85, 1e10, 1.0 / 30, 1e-8};
  const double tm = static_cast<double>(
      FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
  constexpr double Dark = 3e-13;  // A, 3 % of the peak, with noise of 1 % of it
  // The fixed seed gives the same noise in every run, so the limit of three errors below cannot
  // fail by chance from one run to the next.
  std::mt19937_64 rng(4);
  std::normal_distribution<double> noise(0, 1e-13);
  std::ofstream data(Path("dark.txt")), dark(Path("baseline.txt"));
  // Starts at 0.6 and ends at 1.15 of the peak temperature, wider than Write() does, so that both
  // flanks reach down to the dark current.
  for (const TCurvePoint& p : FirstOrderCurve(level, 0.6 * tm, 1.15 * tm, 0.5)) {
    data << p.Temperature << ' ' << p.Current + Dark + noise(rng) << '\n';
    dark << p.Temperature << ' ' << Dark << '\n';
  }
  // Both files must be flushed before the command opens them; the streams would otherwise live
  // until the end of the test.
  data.close();
  dark.close();
  const struct {
    std::vector<std::string> Background;
    bool Warned;
  } cases[] = {
      {{}, true},
      {{"--background", "constant"}, false},
      {{"--background", "linear"}, false},
      {{"--background", Path("baseline.txt")}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"bucci", Path("dark.txt"), "--rate", "2", "--json", "-"};
    arguments.insert(arguments.end(), c.Background.begin(), c.Background.end());
    const TCliResult result = Analyze(arguments);
    ASSERT_EQ(result.Status, ExitCompleted) << result.Err;
    // The word is searched in all of the error output, so the run with baseline.txt must not print
    // that file's name there either.
    EXPECT_EQ(result.Err.find("baseline") != std::string::npos, c.Warned) << result.Err;
    if (!c.Warned) {
      const std::string json = result.Out.substr(result.Out.find("{\"method\": "));
      // Reads the first error in the JSON, skipping the 9 characters of the key. The energy may
      // then miss 0.85 by up to three times the uncertainty the command itself reports.
      const double error = std::stod(json.substr(json.find("\"error\": ") + 9));
      EXPECT_LE(std::fabs(JsonValue(json, "energy") - 0.85), 3 * error) << json;
    }
  }
  const TCliResult missing =
      Analyze({"bucci", Path("dark.txt"), "--rate", "2", "--background", Path("none.txt")});
  // A baseline file that cannot be read ends with the same status as a missing data file.
  EXPECT_EQ(missing.Status, ExitNoInput);
}

}  // namespace
}  // namespace tscsim
