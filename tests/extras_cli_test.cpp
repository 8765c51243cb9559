/*
 * Drives the command line in process through RunCli, with string streams in place of standard
 * output and standard error, and checks the exit status and the text on each. The tests cover the
 * check report and the exact integral, above all that neither disturbs the listing. Files go to a
 * temporary folder that lasts for one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tscsim {
namespace {

struct TCliResult {
  int Status = 0;
  std::string Out, Err;
};

TCliResult RunCliWith(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunCli(arguments, '.', out, err);
  return {status, out.str(), err.str()};
}

// Binary mode keeps the bytes as written, so the text can be compared with what went to a stream.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ExtrasCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture running side by side do
    // not delete each other's files.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("tscsim_extras_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

TEST_F(ExtrasCli, CheckReportGoesToStandardErrorAndBesideTheListingFile) {
  const std::string listing = Path("run.txt");
  const TCliResult result = RunCliWith({"--defaults", "--check", "--output", listing});
  ASSERT_EQ(result.Status, ExitCompleted) << result.Err;
  // The leading newline demands that the entry starts a line of its own.
  EXPECT_NE(result.Err.find("\nanalytic peak temperature: 378.08"), std::string::npos);
  for (const char* name : {"half-maximum temperature T1: ", "symmetry factor mu_g: 0.42",
                           "Chen energy from omega: 0.8", "initial-rise energy: 0.79",
                           "relative deviation of the current at the peak: "}) {
    EXPECT_NE(result.Err.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(result.Out.find("analytic"), std::string::npos);  // never in the listing
  const std::string report = ReadFile(listing + ".check.txt");
  // The file's whole text must occur in standard error as one piece, so both places carry the same
  // report.
  EXPECT_NE(result.Err.find(report), std::string::npos);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(report.rfind("peak temperature: 378 K\n", 0), 0u);
  EXPECT_EQ(ReadFile(listing).find("analytic"), std::string::npos);
}

TEST_F(ExtrasCli, ExactIntegralKeepsTheListingFormat) {
  const TCliResult numeric = RunCliWith({"--defaults"});
  const TCliResult exact = RunCliWith({"--defaults", "--integral=exact"});
  ASSERT_EQ(exact.Status, ExitCompleted) << exact.Err;
  EXPECT_EQ(std::count(exact.Out.begin(), exact.Out.end(), '\n'),
            std::count(numeric.Out.begin(), numeric.Out.end(), '\n'));
  EXPECT_NE(numeric.Out.find(" 378        1.37229265823675E-11\n"), std::string::npos);
  // The two integrals part at the seventh digit, 1.372292 against 1.372293, a relative difference
  // of about 9e-7. This shows that the option really changes the calculation and not just the
  // label.
  EXPECT_NE(exact.Out.find(" 378        1.372293858"), std::string::npos);
  EXPECT_NE(exact.Err.find("peak temperature: 378 K"), std::string::npos);
}

TEST_F(ExtrasCli, RefusesWhatTheExactIntegralCannotDo) {
  // A zero energy is a valid option value that the exact method refuses, so the status is
  // ExitRefused; an unknown or absent method name is ExitUsage. Here the value is a separate
  // argument, where the test above joins it with "=".
  const TCliResult zero = RunCliWith({"--defaults", "--integral", "exact", "--energy", "0"});
  EXPECT_EQ(zero.Status, ExitRefused);
  EXPECT_NE(zero.Err.find("activation energy above zero"), std::string::npos);
  EXPECT_EQ(RunCliWith({"--defaults", "--integral", "simpson"}).Status, ExitUsage);
  EXPECT_EQ(RunCliWith({"--defaults", "--integral"}).Status, ExitUsage);
}

}  // namespace
}  // namespace tscsim
