// tscsim-cli fit --heating: the run's own heating, hyperbolic or a record,
// fitted with the model's heating.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../support/cli_run.h"
#include "cli/fit_command.h"
#include "model/constants.h"
#include "model/heating.h"
#include "model/kinetics.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

class FitHeatingCli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tscsim_fit_heating_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // A run whose rate fell from 6 to 4 K/min over 250..460 K: its record
  // written as a file, and the heating.
  THeating FallingRate(const std::string& name) const {
    std::vector<double> times = {0}, temperatures = {250};
    for (double t = 251; t <= 460; t += 1) {
      const double rate = (6 - 2 * (t - 0.5 - 250) / 210) / 60;  // K/s, falling with T
      times.push_back(times.back() + 1 / rate);
      temperatures.push_back(t);
    }
    std::ofstream file(Path(name));
    file << "t T\n";
    char line[80];
    for (std::size_t i = 0; i < times.size(); ++i) {
      std::snprintf(line, sizeof line, "%.17g %.17g\n", times[i], temperatures[i]);
      file << line;
    }
    return RecordedHeating(times, temperatures);
  }

  // The model's current of a 0.8 eV level on 250..460 K under the heating,
  // with Gaussian noise of 0.3 % of the top, written as a data file.
  std::string WriteCurve(const std::string& name, const THeating& heating) const {
    std::vector<double> t;
    for (double x = 250; x <= 460; x += 1) t.push_back(x);
    const std::vector<double> current =
        CurveCurrents({{TKinetics::First, 0.8, 1e8, 1e13, 1, 0, 0}}, heating, t);
    double top = 0;
    for (const double i : current) top = std::max(top, i);
    std::mt19937 generator(4);
    std::normal_distribution<double> noise(0, 0.003 * top);
    std::ofstream file(Path(name));
    char line[80];
    for (std::size_t i = 0; i < t.size(); ++i) {
      std::snprintf(line, sizeof line, "%.17g %.17g\n", t[i], current[i] + noise(generator));
      file << line;
    }
    return Path(name);
  }

 private:
  std::filesystem::path folder_;
};

// The energy and its error in fit's JSON.
std::pair<double, double> Energy(const std::string& json) {
  const std::string key = "\"energy\": {\"value\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return {0, 0};
  const std::size_t error = json.find("\"error\": ", at);
  return {std::stod(json.substr(at + key.size())), std::stod(json.substr(error + 9))};
}

// A run whose rate fell from 6 to 4 K/min, and one heated hyperbolically: with
// --heating the energy lies within its errors; fitted as linear at the mean
// rate (all that was possible before), it lies far outside them.
TEST_F(FitHeatingCli, FitsTheRunsOwnHeating) {
  const std::string record = Path("run.heat");
  const std::string falling = WriteCurve("falling.txt", FallingRate("run.heat"));
  const std::string hyperbolic = WriteCurve("hyperbolic.txt", HyperbolicHeating(250, 5.0 / 60));
  struct TCase {
    std::vector<std::string> Arguments;
    bool Right;
  } cases[] = {
      {{falling, "--heating", record}, true},
      {{falling, "--rate", "5"}, false},
      {{hyperbolic, "--heating", "hyperbolic", "--rate", "5"}, true},
      {{hyperbolic, "--rate", "5"}, false},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"fit", "--area", "1", "--json", "-"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TCliResult fit = RunCliWith(arguments);
    ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
    const auto [energy, error] = Energy(fit.Out);
    ASSERT_GT(error, 0) << fit.Out;
    if (c.Right) {
      EXPECT_LT(std::fabs(energy - 0.8), 4 * error) << c.Arguments[2] << ": " << energy;
    } else {
      EXPECT_GT(std::fabs(energy - 0.8), 10 * error) << c.Arguments[1] << ": " << energy;
    }
  }
  // A record gives the rate, and is of one run.
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"fit", falling, "--heating", record, "--rate", "5", "--area", "1"},
            "a heating record gives the rate"},
           {{"fit", falling, falling, "--heating", record, "--area", "1"},
            "a heating record is of one run"},
           {{"fit", falling, "--heating", Path("none.heat"), "--area", "1"}, "cannot be read"}}) {
    const TCliResult refused = RunCliWith(arguments);
    EXPECT_NE(refused.Status, ExitCompleted);
    EXPECT_NE(refused.Err.find(message), std::string::npos) << refused.Err;
  }
}

// analyze takes the run's heating too: Bucci-Fieschi's charge to come and the
// charge released are integrals over time, I / beta(T) dT.
TEST_F(FitHeatingCli, AnalyzesTheRunsOwnHeating) {
  const std::string record = Path("run.heat");
  const std::string falling = WriteCurve("falling.txt", FallingRate("run.heat"));
  const std::string hyperbolic = WriteCurve("hyperbolic.txt", HyperbolicHeating(250, 5.0 / 60));
  // q Nt S: 1e13 cm-2 over 1 mm2.
  const double charge = SIConstants.ElementaryCharge * 1e13 * 1e-2;
  struct TCase {
    std::vector<std::string> Arguments;
    const char* Key;
    double Truth;
    bool Right;
  } cases[] = {
      {{"bucci", falling, "--heating", record}, "energy", 0.8, true},
      {{"bucci", falling, "--rate", "5"}, "energy", 0.8, false},
      {{"bucci", hyperbolic, "--heating", "hyperbolic", "--rate", "5"}, "energy", 0.8, true},
      {{"charge", falling, "--heating", record}, "charge", charge, true},
      {{"charge", falling, "--rate", "5"}, "charge", charge, false},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"analyze", "--json", "-"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TCliResult analysis = RunCliWith(arguments);
    ASSERT_EQ(analysis.Status, ExitCompleted) << analysis.Err;
    const std::string json = analysis.Out.substr(analysis.Out.find("{\"method\""));
    const std::string key = std::string("\"") + c.Key + "\": {\"value\": ";
    const std::size_t at = json.find(key);
    ASSERT_NE(at, std::string::npos) << json;
    const double value = std::stod(json.substr(at + key.size()));
    const double error = std::stod(json.substr(json.find("\"error\": ", at) + 9));
    if (c.Right) {
      EXPECT_LT(std::fabs(value - c.Truth), 4 * error) << c.Arguments[2] << ": " << json;
    } else {
      EXPECT_GT(std::fabs(value - c.Truth), 10 * error) << c.Arguments[2] << ": " << json;
    }
  }
  const TCliResult refused = RunCliWith({"analyze", "peak-shape", falling, "--heating", record});
  EXPECT_EQ(refused.Status, ExitUsage);
  EXPECT_NE(refused.Err.find("--heating is for bucci and charge"), std::string::npos);
}

}  // namespace
}  // namespace tscsim
