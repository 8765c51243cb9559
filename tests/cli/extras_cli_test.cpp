/*
 * Exercises the analytic check, the exact integral, the CSV and picture outputs and the fit
 * command by running whole command lines through RunCliWith. Many tests form a round trip: a curve
 * with known parameters is simulated or computed into a file, fitted, and the number after a label
 * in the report or JSON is compared with the value put in. The files live in a folder the fixture
 * makes for each test and removes afterwards. Within a test the order matters, since later
 * commands read what earlier ones wrote, and ASSERT stops the test where the rest would have
 * nothing to read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "cli/cli.h"
#include "cli/curve_picture.h"
#include "cli/fit_command.h"
#include "tests/support/cli_run.h"

namespace tscsim {
namespace {

// Reads the bytes unchanged, line ends included, which the PNG signature check needs. A file that
// cannot be opened gives an empty string, not an exception.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The test's name is part of the folder's name, so tests of this fixture can use the same file
// names, such as run.csv, without meeting each other's files.
class ExtrasCli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("tscsim_extras_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // The framework calls this after a failed ASSERT too, so a test that stops early still has its
  // folder removed.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Only builds the name and creates nothing, so tests also use it for files that must be missing.
  // An empty name gives the folder itself, which serves as an input that exists but is no file.
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

TEST_F(ExtrasCli, CheckReportGoesToStandardErrorAndBesideTheListingFile) {
  const std::string listing = Path("run.txt");
  const TCliResult result = RunCliWith({"--defaults", "--check", "--output", listing});
  ASSERT_EQ(result.Status, ExitCompleted) << result.Err;
  // The analytic peak lies between the rows of the listing: 378.08 here against the 378 K found on
  // the grid of temperatures.
  EXPECT_NE(result.Err.find("\nanalytic peak temperature: 378.08"), std::string::npos);
  // Each text is a label with the leading digits of its value at most, so later digits may change
  // without failing the test.
  for (const char* name : {"half-maximum temperature T1: ", "symmetry factor mu_g: 0.42",
                           "Chen energy from omega: 0.8", "initial-rise energy: 0.79",
                           "relative deviation of the current at the peak: "}) {
    EXPECT_NE(result.Err.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(result.Out.find("analytic"), std::string::npos);  // never in the listing
  const std::string report = ReadFile(listing + ".check.txt");
  // The same report goes to both places, so the file's whole text must occur unbroken in standard
  // error.
  EXPECT_NE(result.Err.find(report), std::string::npos);
  EXPECT_EQ(report.rfind("peak temperature: 378 K\n", 0), 0u);
  EXPECT_EQ(ReadFile(listing).find("analytic"), std::string::npos);
}

TEST_F(ExtrasCli, ExactIntegralKeepsTheListingFormat) {
  const TCliResult numeric = RunCliWith({"--defaults"});
  const TCliResult exact = RunCliWith({"--defaults", "--integral=exact"});
  ASSERT_EQ(exact.Status, ExitCompleted) << exact.Err;
  // Equal numbers of newlines show that the exact integral adds and drops no line. Only the values
  // move: at the peak 1.3722926 becomes 1.3722938, a relative change of about 9e-7, so both
  // prefixes are long enough to tell the two methods apart.
  EXPECT_EQ(std::count(exact.Out.begin(), exact.Out.end(), '\n'),
            std::count(numeric.Out.begin(), numeric.Out.end(), '\n'));
  EXPECT_NE(numeric.Out.find(" 378        1.37229265823675E-11\n"), std::string::npos);
  EXPECT_NE(exact.Out.find(" 378        1.372293858"), std::string::npos);
  EXPECT_NE(exact.Err.find("peak temperature: 378 K"), std::string::npos);
}

TEST_F(ExtrasCli, RefusesWhatTheExactIntegralCannotDo) {
  // An energy of zero is well-formed input that the exact method refuses at run time, whereas an
  // unknown method name or a missing value is a usage error.
  const TCliResult zero = RunCliWith({"--defaults", "--integral", "exact", "--energy", "0"});
  EXPECT_EQ(zero.Status, ExitRefused);
  EXPECT_NE(zero.Err.find("activation energy above zero"), std::string::npos);
  EXPECT_EQ(RunCliWith({"--defaults", "--integral", "simpson"}).Status, ExitUsage);
  EXPECT_EQ(RunCliWith({"--defaults", "--integral"}).Status, ExitUsage);
}

TEST_F(ExtrasCli, FitsTheCsvOfARunBackToItsParameters) {
  // The decimal separator also decides the field separator of the CSV: with '.' the fields are
  // split by ',', with ',' they are split by ';'. A row then starts 378,1.37229 or 378;1,37229.
  // Both rounds write the same two files, the second replacing the first.
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    const std::string csv = Path("run.csv"), fitCsv = Path("fit.csv");
    // Puts the separator into the arguments, giving 0.8 or 0,8. The rate and area passed to the
    // fit are whole numbers and read the same in both rounds.
    const std::string given(1, separator);
    ASSERT_EQ(RunCliWith({"--defaults", "--energy", "0" + given + "8", "--step", "0" + given + "05",
                          "--integral", "exact", "--decimal-separator", given, "--csv", csv})
                  .Status,
              ExitCompleted);
    const std::string run = ReadFile(csv);
    EXPECT_NE(run.find("# activation energy Et = 0" + given + "8 eV\n"), std::string::npos);
    EXPECT_NE(run.find(separator == ',' ? "\n378;1,37229" : "\n378,1.37229"), std::string::npos);

    const TCliResult fit = RunCliWith(
        {"fit", csv, "--rate", "2", "--area=1", "--csv", fitCsv, "--decimal-separator", given});
    ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
    EXPECT_EQ(fit.Out.rfind("energy = 0" + given + "8", 0), 0u) << fit.Out;
    // Each search joins the unit ending one line to the label starting the next, which pins the
    // units and the order of the lines without fixing the fitted digits.
    EXPECT_NE(fit.Out.find(" eV\nfrequency = "), std::string::npos) << fit.Out;
    EXPECT_NE(fit.Out.find(" Hz\ndensity = "), std::string::npos) << fit.Out;
    EXPECT_NE(fit.Out.find(" cm-2\npeak temperature = 378"), std::string::npos) << fit.Out;
    EXPECT_NE(fit.Out.find("\nFOM = "), std::string::npos) << fit.Out;
    EXPECT_NE(fit.Out.find(" ± "), std::string::npos);
    EXPECT_NE(
        ReadFile(fitCsv).find("temperature [K]" + std::string(1, separator == ',' ? ';' : ',') +
                              "measured current [A]"),
        std::string::npos);
  }
}

// A glow curve in °C, intensities in a decimal-comma file with a third
// column: read with the options, fitted in arbitrary units, the result as
// JSON in the documented shape on standard output.
TEST_F(ExtrasCli, FitsAGlowCurveWithItsOptionsAndWritesJson) {
  const std::string data = Path("glow.txt");
  {
    std::ofstream file(data);
    file << "t;T;I\n";
    // A first-order peak, E 1 eV, nu 1e12 Hz, at 1 K/s, as the model gives it.
    const TMeasurement m{60, 1, 300};
    for (int k = 0; k <= 200; ++k) {
      const double t = 300 + k;
      const double i = static_cast<double>(LevelCurrent({1.0, 1e12, 1e13}, m, t) / 1e-12);
      char line[96];
      // The first column is only a counter, which is why the fit asks for --columns 2,3. That list
      // keeps its comma although the comma is also the decimal separator of this run.
      std::snprintf(line, sizeof line, "%d;%.2f;%.10g\n", k, t - 273.15, i);
      std::string text = line;
      // Semicolons part the fields, so every point in the line is a decimal point: 0;26.85 becomes
      // 0;26,85 and still has the same fields.
      std::replace(text.begin(), text.end(), '.', ',');
      file << text;
    }
  }
  const TCliResult fit =
      RunCliWith({"fit", data, "--rate", "1.0", "--rate-unit", "K/s", "--units", "arbitrary",
                  "--levels", "auto", "--temperature-unit", "C", "--columns", "2,3",
                  "--decimal-separator", ",", "--json", "-"});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  // The JSON must begin at the very first byte, which shows that no text report precedes it on
  // standard output. The head ends just before the energy, so its length is also the offset at
  // which strtod starts to read.
  const std::string head =
      "{\n  \"levels\": [\n    {\"kinetics\": \"first\", \"energy\": {\"value\": ";
  ASSERT_EQ(fit.Out.rfind(head, 0), 0u) << fit.Out;
  EXPECT_NEAR(std::strtod(fit.Out.c_str() + head.size(), nullptr), 1.0, 1e-6);
  // The 198 degrees of freedom are the 201 points less three fitted parameters, energy, frequency
  // and scale; the order is held at 1 for first-order kinetics.
  for (const char* key :
       {"\"frequency\": {\"value\": ", "\"scale\": {\"value\": ", "\"order\": {\"value\": 1",
        "\"peak_temperature\": ", "\"undetermined\": false}\n  ],",
        "\"background\": {\"kind\": \"none\", \"parameters\": []",
        "\"fom\": ", "\"chi2\": ", "\"dof\": 198,",
        "\"aic\": ", "\"bic\": ", "\"correlation\": [[1, ", "\"warnings\": []\n}\n",
        // What the search of the count tried: one level and more.
        "\"models\": [{\"levels\": 1, \"background\": \"none\", \"bic\": ",
        ", \"determined\": true}, {\"levels\": 2, "}) {
    EXPECT_NE(fit.Out.find(key), std::string::npos) << key << "\n" << fit.Out;
  }
  EXPECT_TRUE(fit.Err.empty()) << fit.Err;
}

// One energy is shared by the three curves, while each file has its own density, numbered in the
// order of the files. The rates pair with the files by position, so 1,3,10 must follow the order
// in which the files are named.
TEST_F(ExtrasCli, FitsASeriesWithOneRatePerFile) {
  std::vector<std::string> files;
  const double rates[] = {1, 3, 10};
  for (const double rate : rates) {
    files.push_back(Path("rate" + std::to_string(int(rate)) + ".txt"));
    std::ofstream file(files.back());
    for (int t = 200; t <= 450; ++t) {
      // The stream writes six significant digits by default, so the data are slightly rounded. The
      // densities are therefore compared within 1e7 of 1e13, one part in a million.
      file << t << ' ' << double(LevelCurrent({0.8, 1e8, 1e13}, {rate, 1, 200}, t)) << '\n';
    }
  }
  const TCliResult fit =
      RunCliWith({"fit", files[0], files[1], files[2], "--rate", "1,3,10", "--area", "1"});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  EXPECT_EQ(fit.Out.rfind("energy = 0.8000", 0), 0u) << fit.Out;
  for (const std::string line : {"\ndensity 1 = ", "\ndensity 2 = ", "\ndensity 3 = "}) {
    const std::size_t at = fit.Out.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << fit.Out;
    EXPECT_NEAR(std::strtod(fit.Out.c_str() + at + line.size(), nullptr), 1e13, 1e7) << line;
  }
  // A single rate is not spread over two files; the counts must match.
  const TCliResult mismatch = RunCliWith({"fit", files[0], files[1], "--rate", "1", "--area", "1"});
  EXPECT_EQ(mismatch.Status, ExitUsage);
  EXPECT_NE(mismatch.Err.find("one heating rate per data file"), std::string::npos);
}

// The order of 1.6 goes through the CSV and comes back in both the report and the JSON. A
// tolerance of 1e-9 holds only if the simulation, the fit and the digits written to each file
// agree that closely.
TEST_F(ExtrasCli, FitsGeneralOrderAndReportsTheOrderWithItsError) {
  const std::string data = Path("general.csv"), json = Path("fit.json");
  const TCliResult run = RunCliWith(
      {"simulate", "--kinetics", "general", "--order", "1.6", "--interval", "0.5", "--csv", data});
  ASSERT_EQ(run.Status, ExitCompleted) << run.Err;
  const TCliResult fit = RunCliWith(
      {"fit", data, "--rate", "2", "--area", "1", "--kinetics", "general", "--json", json});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  const std::string line = "\nkinetics = general\norder b = ";
  const std::size_t at = fit.Out.find(line);
  ASSERT_NE(at, std::string::npos) << fit.Out;
  const std::size_t begin = at + line.size();
  EXPECT_NEAR(std::strtod(fit.Out.c_str() + begin, nullptr), 1.6, 1e-9) << fit.Out;
  // Cut at the line's end, so that the error sign found is the one of the order and not that of a
  // later parameter.
  const std::string rest = fit.Out.substr(begin, fit.Out.find('\n', begin) - begin);
  EXPECT_NE(rest.find(" ± "), std::string::npos) << rest;
  const std::string text = ReadFile(json);
  EXPECT_NE(text.find("\"kinetics\": \"general\""), std::string::npos) << text;
  const std::string key = "\"order\": {\"value\": ";
  const std::size_t order = text.find(key);
  ASSERT_NE(order, std::string::npos) << text;
  EXPECT_NEAR(std::strtod(text.c_str() + order + key.size(), nullptr), 1.6, 1e-9) << text;
}

// An exponential distribution of E simulated and fitted back: the threshold and
// the width with its error in the report and the JSON.
TEST_F(ExtrasCli, FitsAnExponentialDistributionBackToItsWidth) {
  const std::string data = Path("exponential.csv"), json = Path("fit.json");
  const TCliResult run = RunCliWith(
      {"simulate", "--kinetics", "exponential", "--sigma", "0.03", "--end", "480", "--csv", data});
  ASSERT_EQ(run.Status, ExitCompleted) << run.Err;
  const TCliResult fit = RunCliWith(
      {"fit", data, "--rate", "2", "--area", "1", "--kinetics", "exponential", "--json", json});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  const std::size_t energy = fit.Out.find("energy = ");
  ASSERT_NE(energy, std::string::npos) << fit.Out;
  // Nine is the length of the label "energy = ", so reading starts at the first digit.
  EXPECT_NEAR(std::strtod(fit.Out.c_str() + energy + 9, nullptr), 0.8, 1e-6) << fit.Out;
  const std::string line = "\nkinetics = exponential\nwidth sigma = ";
  const std::size_t at = fit.Out.find(line);
  ASSERT_NE(at, std::string::npos) << fit.Out;
  const std::size_t begin = at + line.size();
  EXPECT_NEAR(std::strtod(fit.Out.c_str() + begin, nullptr), 0.03, 1e-7) << fit.Out;
  // The search is again limited to the line of the width, since other parameters carry an error
  // sign too.
  EXPECT_NE(fit.Out.substr(begin, fit.Out.find('\n', begin) - begin).find(" ± "),
            std::string::npos);
  const std::string text = ReadFile(json);
  EXPECT_NE(text.find("\"kinetics\": \"exponential\""), std::string::npos) << text;
  const std::string key = "\"sigma\": {\"value\": ";
  const std::size_t sigma = text.find(key);
  ASSERT_NE(sigma, std::string::npos) << text;
  EXPECT_NEAR(std::strtod(text.c_str() + sigma + key.size(), nullptr), 0.03, 1e-7) << text;
}

// An OTOR curve of the simulation fitted back, R fitted and R given.
TEST_F(ExtrasCli, FitsOtorBackToItsEnergy) {
  const std::string data = Path("otor.csv");
  const TCliResult run = RunCliWith({"simulate", "--kinetics", "otor", "--retrapping", "0.5",
                                     "--filling", "0.5", "--interval", "0.5", "--csv", data});
  ASSERT_EQ(run.Status, ExitCompleted) << run.Err;
  // The first shape leaves R to the fit and the second fixes it; the filling is given in both. The
  // number of elements, two or four, later tells the cases apart.
  for (const std::vector<std::string>& shape :
       {std::vector<std::string>{"--filling", "0.5"},
        std::vector<std::string>{"--filling", "0.5", "--retrapping", "0.5"}}) {
    std::vector<std::string> arguments = {"fit",    data, "--rate",     "2",
                                          "--area", "1",  "--kinetics", "otor"};
    arguments.insert(arguments.end(), shape.begin(), shape.end());
    const TCliResult fit = RunCliWith(arguments);
    ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
    EXPECT_NE(fit.Out.find("\nkinetics = otor\n"), std::string::npos) << fit.Out;
    const std::string line = "energy = ";
    const std::size_t at = fit.Out.find(line);
    ASSERT_NE(at, std::string::npos) << fit.Out;
    EXPECT_NEAR(std::strtod(fit.Out.c_str() + at + line.size(), nullptr), 0.8, 1e-6) << fit.Out;
    // R fitted is reported with its error, R given as fixed; F always fixed.
    const std::string retrapping = "retrapping R = ";
    const std::size_t r = fit.Out.find(retrapping);
    ASSERT_NE(r, std::string::npos) << fit.Out;
    EXPECT_NEAR(std::strtod(fit.Out.c_str() + r + retrapping.size(), nullptr), 0.5, 1e-5);
    // Compares two positions to see whether "(fixed)" stands on the line of R. With R fitted, the
    // next "(fixed)" is on the line of F, after the newline, so the comparison is false as
    // expected for two elements; with R given it comes before the newline and is true.
    EXPECT_EQ(fit.Out.find("(fixed)", r) < fit.Out.find('\n', r), shape.size() > 2) << fit.Out;
    EXPECT_NE(fit.Out.find("filling F = 0.5 (fixed)"), std::string::npos) << fit.Out;
  }
}

TEST_F(ExtrasCli, FitNamesWhatIsWrongWithItsInput) {
  const std::string bad = Path("bad.txt");
  std::ofstream(bad) << "T I\n300 1e-12\n301 x\n";
  const std::string data = Path("data.txt");
  // Five points are too few for two levels: with three parameters each they have six unknowns, and
  // the fit asks for at least seven points. That is a failed fit and not a usage error.
  std::ofstream(data) << "300 1e-12\n301 2e-12\n302 3e-12\n303 2e-12\n304 1e-12\n";
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  };
  // The messages are fragments searched for in standard error. Limits are tried from outside the
  // interval: a retrapping of exactly 0 is refused because its bound is open, and a filling of 1.5
  // because it exceeds the closed bound at 1.
  const std::vector<TCase> cases = {
      {{"fit", bad, "--rate", "2", "--area", "1"}, ExitDataError, bad + ": line 3: \"x\" is not"},
      {{"fit", Path("missing.txt"), "--rate", "2", "--area", "1"}, ExitNoInput, "cannot be read"},
      {{"fit", Path(""), "--rate", "2", "--area", "1"}, ExitNoInput, "cannot be read"},
      {{"fit", data, "--area", "1"}, ExitUsage, "needs --rate"},
      {{"fit", data, "--rate", "2", "--area", "1", "--levels", "0"}, ExitUsage, "--levels"},
      {{"fit", data, "--rate", "two", "--area", "1"}, ExitUsage, "--rate is not a number"},
      {{"fit", data, "--rate", "2", "--area", "1", "--levels", "2"},
       ExitFailed,
       "needs at least 7 points"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "third"},
       ExitUsage,
       "--kinetics takes first|second|general|mixed|gaussian|otor|exponential, not third"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "first,second", "--levels", "3"},
       ExitUsage,
       "--kinetics names 2 kinetics for 3 levels"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "first,second", "--levels",
        "auto"},
       ExitUsage,
       "needs --levels N, not auto"},
      {{"fit", data, "--rate", "2", "--area", "1", "--order", "1.5"},
       ExitUsage,
       "--order needs --kinetics general"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "general", "--order", "3.5"},
       ExitUsage,
       "--order must lie in (1, 3]"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "mixed", "--mixing", "2"},
       ExitUsage,
       "--mixing must lie in [0, 1]"},
      {{"fit", data, "--rate", "2", "--area", "1", "--retrapping", "2"},
       ExitUsage,
       "--retrapping needs --kinetics otor"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "otor", "--retrapping", "0"},
       ExitUsage,
       "--retrapping must be above 0"},
      {{"fit", data, "--rate", "2", "--area", "1", "--kinetics", "otor", "--filling", "1.5"},
       ExitUsage,
       "--filling must lie in (0, 1]"},
  };
  for (const TCase& c : cases) {
    const TCliResult result = RunCliWith(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    // Whatever the kind of error, nothing may reach standard output, where a caller would take it
    // for a result.
    EXPECT_TRUE(result.Out.empty()) << result.Out;
  }
}

TEST_F(ExtrasCli, DrawsRunsAndFitsAsPictures) {
  const std::string png = Path("run.png"), svg = Path("run.svg"), csv = Path("run.csv");
  const TCliResult run = RunCliWith({"--defaults", "--png", png, "--svg=" + svg, "--csv", csv});
  // A build without picture support must fail the run with a clear message instead of leaving the
  // pictures out silently; the rest of the test needs real pictures and is left.
  if (!CanDrawPictures()) {
    EXPECT_EQ(run.Status, ExitOutputFailed);
    EXPECT_NE(run.Err.find("without pictures"), std::string::npos);
    return;
  }
  ASSERT_EQ(run.Status, ExitCompleted) << run.Err;
  // Qt can print a warning with this name when it starts; it must not mix with the program's own
  // messages.
  EXPECT_EQ(run.Err.find("QStandardPaths"), std::string::npos) << run.Err;
  // These eight bytes are the PNG signature. It contains CR LF and a lone LF, so a change of line
  // ends would break it.
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  const std::string picture = ReadFile(svg);
  EXPECT_NE(picture.find("<svg"), std::string::npos);
  EXPECT_NE(picture.find("width=\"513"), std::string::npos);  // the window's chart size
  EXPECT_NE(picture.find("1.25E-11"), std::string::npos);     // a label of the current axis

  const std::string fitPng = Path("fit.png");
  // The input is the CSV that the first run wrote next to its pictures.
  const TCliResult fit = RunCliWith({"fit", csv, "--rate", "2", "--area", "1", "--png", fitPng});
  ASSERT_EQ(fit.Status, ExitCompleted) << fit.Err;
  EXPECT_EQ(ReadFile(fitPng).substr(0, 4), "\x89PNG");

  // The folder in the path is not created on demand, so the picture cannot be written and the
  // message names the file.
  const TCliResult unwritable = RunCliWith({"--defaults", "--png", Path("missing-folder/run.png")});
  EXPECT_EQ(unwritable.Status, ExitOutputFailed);
  EXPECT_NE(unwritable.Err.find("missing-folder/run.png: the picture could not be written"),
            std::string::npos);
}

}  // namespace
}  // namespace tscsim
