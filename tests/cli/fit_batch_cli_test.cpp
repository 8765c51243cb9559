// tscsim-cli fit-batch: every file fitted alone, one JSON line per file in
// the order given, whatever the number of jobs; bad files are error lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../analysis/synthetic_curves.h"
#include "cli/cli.h"
#include "tests/support/cli_run.h"

namespace tscsim {
namespace {

// The newline ending the last record adds no empty element, so the size can be compared with the
// number of files.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// {"a": {"b": 1}} -> {"a": {"b": 1}} with line breaks and indentation dropped.
std::string Joined(const std::string& json) {
  std::string joined;
  // Lines are joined without a space, so a comma at a line's end meets the next key directly, as
  // in the batch output. Every line needs a character other than a space, because substr throws
  // when the search finds none.
  for (const std::string& line : Lines(json)) joined += line.substr(line.find_first_not_of(' '));
  return joined;
}

// SetUp fills a folder with a known mixture of good and bad inputs, so tests can name single files
// or pass the whole folder.
class FitBatchCli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("tscsim_fit_batch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "curves");
    // Four noisy first-order curves of known energies (at 2 K/min, 1 mm2),
    // a file with a bad line and a curve too short to fit, in name order.
    std::mt19937_64 rng(16);
    // The generator is seeded with a constant and serves all four curves in turn, so changing
    // their order or number may change the noise of the later ones.
    for (int c = 0; c < 4; ++c) {
      // The rate is in K/s here: 1/30 K/s is the 2 K/min that the tests pass as --rate 2.
      const TSyntheticLevel level{Energies[c], 1e8, 1.0 / 30, 1e-8};
      std::ofstream file(folder_ / "curves" / ("c" + std::to_string(c) + ".txt"));
      char line[64];
      for (const TCurvePoint& p : WithNoise(FirstOrderCurve(level, 300, 500, 0.5), rng)) {
        // Seventeen significant digits carry a double through text without loss, so the file holds
        // the noisy curve itself and no extra rounding.
        std::snprintf(line, sizeof line, "%.17g %.17g\n", p.Temperature, p.Current);
        file << line;
      }
    }
    std::ofstream(folder_ / "curves" / "d_bad.txt") << "300 1e-12\n301 2e-12\n302 oops\n";
    std::ofstream(folder_ / "curves" / "e_short.txt") << "300 1e-12\n301 2e-12\n";
    // A name with a leading dot must be passed over when the folder is read; otherwise the batch
    // would print seven lines instead of six.
    std::ofstream(folder_ / "curves" / ".hidden") << "not a curve\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Used both to make the curves and to check the fitted energies, so the index of a curve is also
  // the digit in its file name.
  static constexpr double Energies[4] = {0.7, 0.8, 0.9, 1.0};

 private:
  std::filesystem::path folder_;
};

TEST_F(FitBatchCli, FitsEveryFileAloneAndReportsTheBadOnesInOrder) {
  const TCliResult batch =
      RunCliWith({"fit-batch", Path("curves"), "--rate", "2", "--area", "1", "--jobs", "1"});
  // Bad files do not stop the batch: the good ones are still fitted, standard error stays empty,
  // and only the status tells that something is missing.
  EXPECT_EQ(batch.Status, 2) << "some files were not fitted";
  EXPECT_EQ(batch.Err, "");
  const std::vector<std::string> lines = Lines(batch.Out);
  ASSERT_EQ(lines.size(), 6u);
  for (int c = 0; c < 4; ++c) {
    const std::string file = Path("curves/c" + std::to_string(c) + ".txt");
    // The result is the single fit's JSON of the same file.
    const TCliResult single =
        RunCliWith({"fit", file, "--rate", "2", "--area", "1", "--json", "-"});
    ASSERT_EQ(single.Status, 0) << single.Err;
    // Comparing whole lines ties the batch to the single fit digit for digit; only the wrapping
    // with the file name and the reader's warnings is added.
    EXPECT_EQ(lines[c], "{\"file\": \"" + file + "\", \"result\": " + Joined(single.Out) +
                            ", \"data_warnings\": []}");
    const std::string energy = "\"energy\": {\"value\": ";
    const std::size_t at = lines[c].find(energy);
    ASSERT_NE(at, std::string::npos) << lines[c];
    // The curves carry noise, so the energy is recovered within 0.005 eV and not to the last
    // digits.
    EXPECT_NEAR(std::strtod(lines[c].c_str() + at + energy.size(), nullptr), Energies[c], 0.005);
  }
  EXPECT_EQ(lines[4],
            "{\"file\": \"" + Path("curves/d_bad.txt") +
                "\", \"error\": \"line 3: \\\"oops\\\" is not a number\", \"status\": 65}");
  EXPECT_NE(lines[5].find("\"file\": \"" + Path("curves/e_short.txt") + "\", \"error\": \""),
            std::string::npos);
  // The status inside a line belongs to that file alone: a failed fit has 2 here, an unreadable
  // number 65 in the line before.
  EXPECT_NE(lines[5].find("\"status\": 2}"), std::string::npos) << lines[5];
}

TEST_F(FitBatchCli, TwoJobsWriteTheSameLinesAsOne) {
  // Neither in name order nor all present, so sorted output, or lines written as jobs finish,
  // would show up against this list.
  const std::vector<std::string> files = {Path("curves/c3.txt"), Path("missing.txt"),
                                          Path("curves/c0.txt"), Path("curves/c2.txt"),
                                          Path("curves/c1.txt")};
  std::vector<std::string> arguments = {"fit-batch", "--rate=2",     "--units",
                                        "arbitrary", "--background", "constant"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  auto one = arguments, two = arguments;
  one.insert(one.end(), {"--jobs", "1"});
  // With --output the lines go to the file and standard output stays empty; the bytes must equal
  // those the single job printed.
  two.insert(two.end(), {"--jobs=2", "--output", Path("lines.jsonl")});
  const TCliResult serial = RunCliWith(one), parallel = RunCliWith(two);
  EXPECT_EQ(serial.Status, 2);
  EXPECT_EQ(parallel.Status, 2);
  EXPECT_EQ(parallel.Out, "");
  std::ifstream written(Path("lines.jsonl"), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(text, serial.Out);
  const std::vector<std::string> lines = Lines(serial.Out);
  ASSERT_EQ(lines.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("{\"file\": \"" + files[i] + "\", ", 0), 0u) << lines[i];
  }
  EXPECT_EQ(lines[1], "{\"file\": \"" + Path("missing.txt") +
                          "\", \"error\": \"cannot be read\", \"status\": 66}");
}

TEST_F(FitBatchCli, RefusesWhatItCannotDo) {
  const std::string file = Path("curves/c0.txt");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--jobs", "0"}, "--jobs needs a whole number from 1 to 1024, not 0"},
      {{"--jobs", "two"}, "--jobs needs a whole number"},
      {{"--json", "-"}, "--json, --csv, --png and --svg are options of a single fit"},
      {{"--rate", "3"}, "fit-batch takes one --rate"},  // two rates with the one below
      {{"--background", "wavy"}, "--background takes"},
  };
  for (const auto& [extra, message] : cases) {
    std::vector<std::string> arguments = {
        "fit-batch", file, "--area", "1", "--rate", extra[0] == "--rate" ? "2,3" : "2"};
    if (extra[0] != "--rate") arguments.insert(arguments.end(), extra.begin(), extra.end());
    const TCliResult result = RunCliWith(arguments);
    EXPECT_EQ(result.Status, 64) << extra[0];
    EXPECT_EQ(result.Out, "");
    // The message must open standard error right after the command's name; what follows it is left
    // free, so some cases give only its beginning.
    EXPECT_EQ(result.Err.rfind("tscsim-cli fit-batch: " + message, 0), 0u) << result.Err;
  }
  const TCliResult written = RunCliWith(
      {"fit-batch", file, "--rate", "2", "--area", "1", "--output", Path("no/such/folder/x")});
  // The missing folders are not created, and the one line on standard error names the output path.
  EXPECT_EQ(written.Status, 74);
  EXPECT_EQ(written.Err, Path("no/such/folder/x") + ": cannot be written\n");
}

}  // namespace
}  // namespace tscsim
