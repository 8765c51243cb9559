/*
 * Runs the command line in-process through RunCli and checks its exit status and the text of its
 * two output streams. Each test hands its arguments to Cli, which gives every call fresh string
 * streams and returns what they collected, so no stream state passes from one run to the next. The
 * expectations pin line counts, messages and bytes of the listing, so a change of wording or
 * layout there has to be repeated here.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tscsim {
namespace {

struct TCliResult {
  int status;
  std::string out, err;
  // The final newline adds no empty line, but blank lines inside the listing count, so an index
  // here is the line's zero-based place in the output.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TCliResult Cli(std::vector<std::string> arguments, char localeSeparator = '.') {
  std::ostringstream out, err;
  const int status = RunCli(arguments, localeSeparator, out, err);
  return {status, out.str(), err.str()};
}

TEST(Cli, DefaultsPrintTheListingAndThePeak) {
  const TCliResult r = Cli({"--defaults"});
  EXPECT_EQ(r.status, ExitCompleted);
  // Twelve lines stand before the rows, then one row per kelvin from 200 to 400: 12 + 201 = 213.
  // The row of 378 K therefore has index 12 + 178 = 190.
  EXPECT_EQ(r.Lines().size(), 213u);
  EXPECT_EQ(r.Lines()[190], " 378        1.37229265823675E-11");
  EXPECT_EQ(r.err, "peak temperature: 378 K\npeak current: 1.37229265823675E-11 A\n");
}

TEST(Cli, FieldOptionsOverrideTheDefaultsInEitherForm) {
  // --end stands before --defaults here and after it in the other run, so equal listings also show
  // that --defaults does not overwrite a field already given.
  const TCliResult spaced = Cli({"--end", "210", "--defaults", "--interval=5"});
  const TCliResult joined = Cli({"--defaults", "--end=210", "--interval", "5"});
  EXPECT_EQ(spaced.out, joined.out);
  EXPECT_EQ(spaced.Lines().size(), 12u + 3u);  // 200, 205, 210
}

TEST(Cli, TextsAreTakenWhole) {
  // A leading blank is accepted, while a unit after the number fails the run before anything
  // reaches the listing; the message quotes the text as given.
  EXPECT_EQ(Cli({"--defaults", "--energy= 0.8"}).status, ExitCompleted);
  const TCliResult r = Cli({"--defaults", "--energy=0.8 eV"});
  EXPECT_EQ(r.status, ExitFailed);
  EXPECT_EQ(r.err, "'0.8 eV' は浮動小数点数ではありません\n");
  EXPECT_EQ(r.out, "");
}

TEST(Cli, StartsLikeTheWindowWithEmptyParameters) {
  const TCliResult r = Cli({});
  EXPECT_EQ(r.status, ExitFailed);
  EXPECT_EQ(r.err, "'' は浮動小数点数ではありません\n");
}

TEST(Cli, ExitStatusTellsHowTheRunEnded) {
  // Values that break a rule of the model, such as a start above the end, are refused; arithmetic
  // that cannot go on, such as 1e400 exceeding a double, is a failure. An overflow inside exp is
  // only reported: the run completes and its peak reads INF.
  struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"--defaults", "--start", "500"}, ExitRefused, "開始温度と終了温度の大小関係が違います\n"},
      {{"--defaults", "--step", "0"}, ExitRefused, "積分精度は正の値しかとり得ません\n"},
      {{"--defaults", "--rate", "0"}, ExitFailed, "0 による浮動小数点数除算\n"},
      {{"--defaults", "--density", "1e400"}, ExitFailed, "浮動小数点数のオーバーフロー\n"},
      {{"--defaults", "--rate", "-2", "--end", "505"},
       ExitCompleted,
       "exp: OVERFLOW error\npeak temperature: 504 K\npeak current: INF A\n"},
  };
  for (const auto& c : cases) {
    const TCliResult r = Cli(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments[2];
    EXPECT_EQ(r.err, c.err) << c.arguments[2];
  }
}

TEST(Cli, UsageErrors) {
  // The first element spells out its type because the loop deduces the list's element type from
  // it; the bare braces after it then convert.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                    {"--energy"},
                                                    {"stray"},
                                                    {"--decimal-separator", ",,"}}) {
    const TCliResult r = Cli(arguments);
    EXPECT_EQ(r.status, ExitUsage) << arguments[0];
    EXPECT_NE(r.err.find("usage: tscsim-cli"), std::string::npos);
  }
  const TCliResult help = Cli({"--help"});
  EXPECT_EQ(help.status, ExitCompleted);
  EXPECT_EQ(help.out.rfind("usage: tscsim-cli", 0), 0u);
}

TEST(Cli, DecimalSeparatorFromTheLocaleOrTheOption) {
  const TCliResult comma = Cli({"--defaults", "--energy", "0,8", "--step", "0,05"}, ',');
  EXPECT_EQ(comma.status, ExitCompleted);
  EXPECT_EQ(comma.Lines()[8], "　・積分精度 = 0,05");
  // The locale separator is '.' in this call, so the commas are read only because the option
  // overrides it.
  const TCliResult option =
      Cli({"--defaults", "--energy", "0,8", "--step", "0,05", "--decimal-separator", ","});
  EXPECT_EQ(option.out, comma.out);
}

TEST(Cli, OutputWritesTheListingFileAsSaveDoes) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("tscsim-cli-" + std::to_string(::getpid()) + ".txt");
  const TCliResult r = Cli({"--defaults", "--output", path});
  EXPECT_EQ(r.status, ExitCompleted);
  // Binary mode keeps the CR LF pairs as written, which the checks below depend on.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  EXPECT_EQ(bytes.rfind(
                "\x93\xFC\x97\xCD\x82\xB5\x82\xBD\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\r\n", 0),
            0u);
  EXPECT_NE(bytes.find(" 0.05\r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::size_t lines = 0;
  // Stepping by two moves past the pair just found; without it the search would find the same pair
  // forever.
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 213u);

  // The listing file's own message, then the command line's English line.
  for (const char* option : {"--output", "--csv"}) {
    const TCliResult failed = Cli({"--defaults", option, "/nonexistent-folder/x.txt"});
    EXPECT_EQ(failed.status, ExitOutputFailed) << option;
    EXPECT_NE(failed.err.find("ファイル /nonexistent-folder/x.txt を作成できません\n"
                              "/nonexistent-folder/x.txt: the file cannot be created\n"),
              std::string::npos)
        << failed.err;
  }
}

}  // namespace
}  // namespace tscsim
