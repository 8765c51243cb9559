/*
 * Checks that a band model written as JSON is read into a TBandModel, and that bad input is
 * refused with its fault, line and key. One good text serves nearly all the tests: it is read
 * whole, then with a single piece replaced for each fault, and last from a temporary file. Errors
 * in the content arrive as EBandModelFileError, while a file that cannot be taken at all gives
 * EDataFileError.
 */
#include "presentation/band_model_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/data_file.h"
#include "model/model_input.h"

namespace tscsim {
namespace {

// Line numbers matter: the bad files below are this one with one piece changed.
const std::string GoodFile = R"({
  "traps": [
    {"energy": 0.9, "frequency": 1e11, "concentration": 1e10, "filled": 4e9, "retrapping": 1e-8},
    {"energy": 1.1, "frequency": 1e12, "concentration": 2e10, "filled": 1e9, "retrapping": 3e-9}
  ],
  "centres": [{"concentration": 1e11, "filled": 5.5e9, "recombination": 1e-7}],
  "deep_traps": [{"concentration": 1e9, "filled": 0.5e9, "capture": 2e-9}],
  "conduction": {"mobility": 10, "field": 1e4, "area": 2},
  "steps": [
    {"irradiate": {"temperature": 250, "time": 20, "rate": 1e8}},
    {"pause": {"temperature": 250, "time": 30, "points": 3}},
    {"heat": {"from": 250, "to": 450, "rate": 2}},
    {"cool": {"from": 450, "to": 300, "rate": 0.5, "points": 5}},
    {"heat": {"from": 300, "to": 400, "rate": 1, "heating": "hyperbolic"}},
    {"heat": {"record": [[0, 400], [10, 420], [30, 440]], "to": 430, "points": 6}}
  ]
}
)";

// The values are compared exactly, which works because the JSON number and the C++ literal round
// to the same double. The sizes use ASSERT so that a short list ends the test before it is indexed
// out of range.
TEST(BandModelFile, ReadsEveryPartOfTheModel) {
  const TBandModel model = ReadBandModelText(GoodFile);
  ASSERT_EQ(model.Traps.size(), 2u);
  EXPECT_EQ(model.Traps[1].Energy, 1.1);
  EXPECT_EQ(model.Traps[1].Frequency, 1e12);
  EXPECT_EQ(model.Traps[1].Concentration, 2e10);
  EXPECT_EQ(model.Traps[1].Filled, 1e9);
  EXPECT_EQ(model.Traps[1].Retrapping, 3e-9);
  ASSERT_EQ(model.Centres.size(), 1u);
  // This is the sum of the filled traps and deep traps, 4e9 + 1e9 + 0.5e9, as charge neutrality
  // requires. Changing one of these numbers in the good text means changing the others.
  EXPECT_EQ(model.Centres[0].Filled, 5.5e9);
  EXPECT_EQ(model.Centres[0].Recombination, 1e-7);
  ASSERT_EQ(model.DeepTraps.size(), 1u);
  EXPECT_EQ(model.DeepTraps[0].Capture, 2e-9);
  EXPECT_EQ(model.Conduction.Mobility, 10);
  EXPECT_EQ(model.Conduction.Field, 1e4);
  EXPECT_EQ(model.Conduction.AreaMm2, 2);
  ASSERT_EQ(model.Steps.size(), 6u);
  EXPECT_EQ(model.Steps[0].Kind, TBandStepKind::Irradiate);
  EXPECT_EQ(model.Steps[0].PairRate, 1e8);
  EXPECT_EQ(model.Steps[0].Points, 10);  // the default of a held temperature
  EXPECT_EQ(model.Steps[1].Kind, TBandStepKind::Pause);
  EXPECT_EQ(model.Steps[1].Points, 3);
  EXPECT_EQ(model.Steps[2].Kind, TBandStepKind::Heat);
  EXPECT_EQ(model.Steps[2].Heating.Kind, THeatingKind::Linear);
  EXPECT_EQ(model.Steps[2].Heating.StartTemperature, 250);
  EXPECT_EQ(model.Steps[2].EndTemperature, 450);
  EXPECT_EQ(model.Steps[2].Points, 200);  // one per kelvin
  EXPECT_EQ(model.Steps[3].Kind, TBandStepKind::Cool);
  EXPECT_EQ(model.Steps[3].Heating.Rate, 0.5);
  EXPECT_EQ(model.Steps[4].Heating.Kind, THeatingKind::Hyperbolic);
  EXPECT_EQ(model.Steps[5].Heating.Kind, THeatingKind::Record);
  EXPECT_EQ(model.Steps[5].Heating.Temperatures.back(), 440);
  // The step may end inside its record: the last recorded temperature is 440, but "to" stops the
  // heating at 430.
  EXPECT_EQ(model.Steps[5].EndTemperature, 430);
  EXPECT_NO_THROW(CheckBandModel(model));
}

// Replaces the first match only, so the searched piece must be long enough to hit the intended
// place. If it is not found, the test is marked as failed and goes on with the unchanged text.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = GoodFile;
  const std::size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "not in the file: " << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct TBadFile {
  std::string Text;
  EBandFileFault Fault;
  int Line;
  std::string Key;
};

// Every bad value is refused by its kind, with the line and key it is at.
TEST(BandModelFile, NamesTheLineAndKeyOfEveryBadValue) {
  // The loop and the closing piece make 52 traps, all empty. The expected fault is TooMany at the
  // list itself, so the count has to be checked before the entries, which would otherwise be
  // reported for their missing keys.
  std::string manyTraps = "{\"traps\": [\n";
  for (int i = 0; i < 51; ++i) manyTraps += "{},\n";
  manyTraps += "{}]}";
  // Some changes break two rules, and the expected fault fixes which is reported. A second trap
  // filled to 3e10 exceeds its concentration of 2e10 and also upsets the neutrality, but
  // OverFilled at the trap must win. Filling the centre to 6e9 against 5.5e9 trapped breaks only
  // the balance, hence NotNeutral.
  const TBadFile cases[] = {
      {Replaced("\"energy\": 0.9", "\"energy\": -0.9"), EBandFileFault::OutOfRange, 3,
       "traps[1].energy"},
      {Replaced("\"energy\": 0.9", "\"energy\": 25"), EBandFileFault::OutOfRange, 3,
       "traps[1].energy"},
      {Replaced("\"energy\": 0.9", "\"energie\": 0.9"), EBandFileFault::UnknownKey, 3,
       "traps[1].energie"},
      {Replaced("\"frequency\": 1e12, ", ""), EBandFileFault::Missing, 4, "traps[2].frequency"},
      {Replaced("\"filled\": 1e9", "\"filled\": 3e10"), EBandFileFault::OverFilled, 4,
       "traps[2].filled"},
      {Replaced("\"retrapping\": 3e-9", "\"retrapping\": -3e-9"), EBandFileFault::OutOfRange, 4,
       "traps[2].retrapping"},
      {Replaced("\"filled\": 5.5e9", "\"filled\": 6e9"), EBandFileFault::NotNeutral, 6, "centres"},
      {Replaced("\"filled\": 0.5e9", "\"filled\": 2e9"), EBandFileFault::OverFilled, 7,
       "deep_traps[1].filled"},
      {Replaced("\"mobility\": 10", "\"mobility\": \"10\""), EBandFileFault::WrongType, 8,
       "conduction.mobility"},
      {Replaced("\"area\": 2", "\"area\": 0"), EBandFileFault::OutOfRange, 8, "conduction.area"},
      {Replaced("\"rate\": 1e8}", "\"rate\": 1e8,}"), EBandFileFault::NotJson, 10, ""},
      {Replaced("\"time\": 20", "\"time\": 1e400"), EBandFileFault::NotJson, 10, ""},
      {Replaced("{\"pause\"", "{\"anneal\""), EBandFileFault::UnknownStep, 11, "steps[2]"},
      {Replaced("\"points\": 3", "\"points\": 2.5"), EBandFileFault::OutOfRange, 11,
       "steps[2].pause.points"},
      {Replaced("\"points\": 3", "\"points\": 0"), EBandFileFault::OutOfRange, 11,
       "steps[2].pause.points"},
      {Replaced("\"to\": 450", "\"to\": 200"), EBandFileFault::WrongWay, 12, "steps[3].heat.to"},
      {Replaced("\"to\": 300", "\"to\": 500"), EBandFileFault::WrongWay, 13, "steps[4].cool.to"},
      {Replaced("\"hyperbolic\"", "\"cubic\""), EBandFileFault::UnknownKey, 14,
       "steps[5].heat.heating"},
      {Replaced("[10, 420]", "[10, 390]"), EBandFileFault::WrongWay, 15, "steps[6].heat.record[2]"},
      {Replaced("\"to\": 430", "\"to\": 450"), EBandFileFault::OutOfRange, 15, "steps[6].heat.to"},
      {Replaced("\"steps\"", "\"stages\""), EBandFileFault::UnknownKey, 9, "stages"},
      {manyTraps, EBandFileFault::TooMany, 1, "traps"},
      {"{\"centres\": []}", EBandFileFault::Missing, 1, "traps"},
      {"[1, 2]", EBandFileFault::WrongType, 1, ""},
  };
  for (const TBadFile& bad : cases) {
    try {
      ReadBandModelText(bad.Text);
      ADD_FAILURE() << "accepted: " << bad.Key;
    } catch (const EBandModelFileError& fault) {
      EXPECT_EQ(fault.Fault, bad.Fault) << fault.what();
      EXPECT_EQ(fault.Line, bad.Line) << fault.what();
      EXPECT_EQ(fault.Key, bad.Key) << fault.what();
      const std::string line = "line " + std::to_string(bad.Line);
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the message begins with the line; otherwise rfind gives npos.
      EXPECT_EQ(std::string(fault.what()).rfind(line, 0), 0u) << fault.what();
    }
  }
}

TEST(BandModelFile, MessagesSayWhatIsWrong) {
  const auto message = [](const std::string& text) -> std::string {
    try {
      ReadBandModelText(text);
    } catch (const EBandModelFileError& fault) {
      return fault.what();
    }
    return "";
  };
  EXPECT_EQ(message(Replaced("\"energy\": 0.9", "\"energy\": -0.9")),
            "line 3, traps[1].energy: must not be negative");
  EXPECT_EQ(message(Replaced("\"filled\": 1e9", "\"filled\": 3e10")),
            "line 4, traps[2].filled: exceeds the concentration 20000000000");
  // Column 64, counted from 1, is the closing brace after the added comma, where the parser
  // expected another key.
  EXPECT_EQ(message(Replaced("\"rate\": 1e8}", "\"rate\": 1e8,}")),
            "line 10: not valid JSON (column 64)");
}

// Only a regular file of at most 1 MiB is read.
TEST(BandModelFile, ReadsOnlyRegularFilesOfBoundedSize) {
  const auto fault = [](const std::string& path) {
    try {
      ReadBandModelFile(path);
    } catch (const EDataFileError& error) {
      return error.Fault;
    }
    // Reached only when nothing was thrown. None of the checks below expects Unreadable, so a file
    // wrongly accepted still fails its check.
    return EFileFault::Unreadable;
  };
  // This device is endless, so the kind of file has to be checked before reading to the end.
  EXPECT_EQ(fault("/dev/zero"), EFileFault::NotRegular);
  EXPECT_EQ(fault(std::filesystem::temp_directory_path().string()), EFileFault::NotRegular);
  EXPECT_EQ(fault("/nonexistent/band.json"), EFileFault::Unopened);
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::string path = std::filesystem::temp_directory_path() /
                           ("band_model_file_test_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(path) << std::string(BandModelMaxBytes + 1, ' ');
  EXPECT_EQ(fault(path), EFileFault::TooLarge);
  // Opening the stream again truncates the file, so nothing of the oversized text remains behind
  // the good one.
  std::ofstream(path) << GoodFile;
  EXPECT_EQ(ReadBandModelFile(path).Traps.size(), 2u);
  std::remove(path.c_str());
  // The limit also holds for text passed in directly, but there the error is the one for content,
  // not EDataFileError.
  EXPECT_THROW(ReadBandModelText(std::string(BandModelMaxBytes + 1, ' ')), EBandModelFileError);
}

}  // namespace
}  // namespace tscsim
