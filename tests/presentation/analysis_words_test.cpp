/*
 * Checks the functions that turn fit warnings, classic notes, data repairs, faults, peak gaps and
 * parameter ids into English or Japanese text. Each test builds a value by hand, passes it to one
 * of those functions, then compares the result with an exact sentence or checks its general
 * properties. Warnings and notes share one path for those properties: their phrasings are gathered
 * in a TSaid and handed to ExpectWellSaid with the numbers to look for. Several tests run up to
 * the last enumerator of an enum, so they depend on which enumerator comes last.
 */
#include "presentation/analysis_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tscsim {
namespace {

// Kana, kanji and the Japanese punctuation: UTF-8 lead bytes E3 to E9, and
// the full-width forms (EF BC, EF BD).
bool HasJapanese(const std::string& text) {
  // Bytes can be tested without decoding, because UTF-8 continuation bytes lie in 80 to BF and
  // cannot be taken for a lead byte. 準 (E6 BA 96) matches at its first byte, while ± (C2 B1), σ
  // (CF 83) and … (E2 80 A6) do not, so English text may hold them.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, which would make E3 negative and both comparisons below wrong.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xE3 && c <= 0xE9) return true;
    // EF alone does not decide: the second byte tells the full-width forms from other characters,
    // such as the byte order mark EF BB BF. The bound on i + 1 keeps a text that ends in EF from
    // being read past its end.
    if (c == 0xEF && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next == 0xBC || next == 0xBD) return true;
    }
  }
  return false;
}

bool HasEnglishWords(const std::string& text) {
  // Static, so the pattern is compiled once for all calls. The word boundaries keep "is" from
  // matching inside a longer word, and the match is case-sensitive. Terms that belong in Japanese
  // text too, such as eV, BIC, NaN and ln, are not in the list and so pass.
  static const std::regex words(R"(\b(the|level|levels|curve|fit|try|residuals?|of|is)\b)");
  return std::regex_search(text, words);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every front end's phrasing of one warning or note, in its language.
struct TSaid {
  // The order counts: Say and the note test fill these by position.
  std::string CommandLine, Python, WindowEnglish, WindowJapanese;
};

// Asks for one warning four times. Japanese is requested with the window's advice alone, which is
// why TSaid has a single Japanese member.
TSaid Say(const TFitWarning& w) {
  return {FitWarningWords(w, ELanguage::English, EAdvice::CommandLine),
          FitWarningWords(w, ELanguage::English, EAdvice::Python),
          FitWarningWords(w, ELanguage::English, EAdvice::Window),
          FitWarningWords(w, ELanguage::Japanese, EAdvice::Window)};
}

// What every phrasing of a warning or note must be: there, in its own
// language only, the window's free of options, Python's too, and each naming
// the numbers of the kind.
void ExpectWellSaid(const TSaid& said, const std::vector<std::string>& englishNumbers,
                    const std::vector<std::string>& japaneseNumbers, const std::string& where) {
  for (const std::string* english : {&said.CommandLine, &said.Python, &said.WindowEnglish}) {
    EXPECT_FALSE(english->empty()) << where;
    EXPECT_FALSE(HasJapanese(*english)) << where << ": " << *english;
    // An empty list is allowed, for kinds that name no number; the language checks still apply to
    // them.
    for (const std::string& number : englishNumbers) {
      EXPECT_TRUE(Contains(*english, number)) << where << ": " << number << " in " << *english;
    }
  }
  EXPECT_FALSE(said.WindowJapanese.empty()) << where;
  EXPECT_TRUE(HasJapanese(said.WindowJapanese)) << where << ": " << said.WindowJapanese;
  EXPECT_FALSE(HasEnglishWords(said.WindowJapanese)) << where << ": " << said.WindowJapanese;
  for (const std::string& number : japaneseNumbers) {
    EXPECT_TRUE(Contains(said.WindowJapanese, number))
        << where << ": " << number << " in " << said.WindowJapanese;
  }
  // The two dashes mark a command-line option. CommandLine is left out of this loop because its
  // advice may name one.
  for (const std::string* free : {&said.Python, &said.WindowEnglish, &said.WindowJapanese}) {
    EXPECT_FALSE(Contains(*free, "--")) << where << ": " << *free;
  }
  // Only the advice differs: up to the command line's first option the
  // English is the same for every front end.
  const std::size_t option = said.CommandLine.find("--");
  // Without an option in the command line's text there is no advice to reword, so the three
  // English texts must match in full.
  if (option == std::string::npos) {
    EXPECT_EQ(said.Python, said.CommandLine) << where;
    EXPECT_EQ(said.WindowEnglish, said.CommandLine) << where;
  } else {
    const std::string common = said.CommandLine.substr(0, option);
    // Cuts back to the last semicolon or colon before the option, since the words leading up to it
    // belong to the advice and may differ. From "... (BIC lower by 41.25); try --levels 3", common
    // ends in "try " and before ends in "41.25)". With neither mark, before is empty, which any
    // text starts with.
    const std::size_t clause = common.find_last_of(";:");
    const std::string before = common.substr(0, clause == std::string::npos ? 0 : clause);
    EXPECT_TRUE(said.Python.starts_with(before)) << where << ": " << said.Python;
    EXPECT_TRUE(said.WindowEnglish.starts_with(before)) << where << ": " << said.WindowEnglish;
  }
}

// One row of expectations. The English numbers must appear in all three English texts, the
// Japanese ones in the window's. The lists may differ: ResidualGeneralOrder is held to 0.25 in
// English and to no number in Japanese.
struct TFitWarningCase {
  EFitWarning Kind;
  std::vector<std::string> English, Japanese;  // the numbers each names
};

// Index 7, Other 3, Value 0.25, Frequency 3e10, 1000 points as 200 means of 5.
const std::vector<TFitWarningCase> FitWarningCases = {
    {EFitWarning::Binned, {"curve 7", "1000", "200", "5"}, {"7", "1000", "200", "5"}},
    {EFitWarning::ShapeAtBound, {"level 7", "0.25"}, {"7", "0.25"}},
    {EFitWarning::ParameterAtBound, {"level 7", "0.25 eV"}, {"7", "0.25 eV"}},
    {EFitWarning::Undetermined, {"level 7", "0.25", "3e+10"}, {"7", "0.25", "3e+10"}},
    {EFitWarning::ResidualBackground, {}, {}},
    {EFitWarning::ResidualGeneralOrder, {"0.25"}, {}},
    {EFitWarning::ResidualMoreLevels, {"0.25", "7"}, {"7"}},
    {EFitWarning::ResidualRuns, {}, {}},
    {EFitWarning::RisingFlank, {"25 %", "3e+10 K"}, {"25 %", "3e+10 K"}},
    {EFitWarning::BaselineBelowZero, {"25 %"}, {"25 %"}},
    {EFitWarning::BaselineSloping, {"25 %"}, {"25 %"}},
    {EFitWarning::DensityImplausible, {"level 7", "0.25", "3e+10"}, {"7", "0.25", "3e+10"}},
    {EFitWarning::CurrentImplausible, {"0.25 A"}, {"0.25 A"}},
    {EFitWarning::FrequencyImplausible,
     {"level 7", "3e+10 Hz", "0.25 eV"},
     {"7", "3e+10 Hz", "0.25 eV"}},
    {EFitWarning::ResidualGaussian, {"0.25"}, {"0.25"}},
    {EFitWarning::ResidualLinearBackground, {"0.25"}, {"0.25"}},
    {EFitWarning::LevelsTrade, {"levels 7 and 3", "0.25"}, {"7", "3", "0.25"}},
    {EFitWarning::FewerLevels, {"7 levels", "hold 8"}, {"7", "8"}},
    {EFitWarning::NarrowLevel, {"level 7", "0.25", "3e+10"}, {"7", "0.25", "3e+10"}},
    {EFitWarning::ReplicaErrors, {"7 refits"}, {"7"}},
};

// The expected row count is the value of ReplicaErrors plus one, so it has to stay the last
// enumerator, with the values running from 0 without gaps. The assertion stops the test before any
// row is used.
TEST(AnalysisWords, EveryFitWarningInEveryLanguageAndAdvice) {
  // A row for every kind: a kind added without words fails here.
  ASSERT_EQ(FitWarningCases.size(), static_cast<std::size_t>(EFitWarning::ReplicaErrors) + 1);
  for (const TFitWarningCase& c : FitWarningCases) {
    // One set of values serves all kinds, and the rows show how it comes out: Value 0.25 reads as
    // "25 %" where a share is meant, Frequency as "3e+10", and FewerLevels turns Index 7 into "7
    // levels" and "hold 8". Index and Other differ, so swapping them in LevelsTrade would show.
    const TFitWarning w{.Kind = c.Kind,
                        .Index = 7,
                        .Other = 3,
                        .Value = 0.25,
                        .Frequency = 3e10,
                        .Points = 1000,
                        .Means = 200,
                        .PerMean = 5};
    // The kind is printed as its number, which leads back to the failing row.
    ExpectWellSaid(Say(w), c.English, c.Japanese, "kind " + std::to_string(int(c.Kind)));
  }
  // Each shape parameter at each of its bounds.
  for (const EExtraParameter extra : {EExtraParameter::Order, EExtraParameter::Mixing,
                                      EExtraParameter::Sigma, EExtraParameter::Retrapping}) {
    // Value 1 is looked for with its opening bracket, half-width in English and full-width in
    // Japanese. The closing bracket is left out because a unit may come first, as in "(0 eV)" for
    // sigma.
    for (const bool high : {false, true}) {
      const TFitWarning w{
          .Kind = EFitWarning::ShapeAtBound, .Index = 2, .Extra = extra, .High = high, .Value = 1};
      ExpectWellSaid(Say(w), {"level 2", "(1"}, {"準位 2", "（1"},
                     "extra " + std::to_string(int(extra)) + (high ? " high" : " low"));
    }
  }
}

// The command line's words as it has always printed them, and the window's
// Japanese as it has always shown them.
TEST(AnalysisWords, TheCommandLinesAndTheWindowsWordsStayAsTheyWere) {
  // Whole sentences are compared here, so a change in punctuation or number format fails too. The
  // rows cover derived values and grammar: 0.4 becomes "40 %", and FewerLevels with Index 1 gives
  // the singular "1 level" and then "may not hold 2".
  const struct {
    TFitWarning Warning;
    std::string CommandLine, Japanese;
  } cases[] = {
      {{.Kind = EFitWarning::ParameterAtBound,
        .Index = 2,
        .Parameter = EFitParameter::Energy,
        .Value = 2},
       "level 2: the energy ended at its bound (2 eV)",
       "準位 2: エネルギーが範囲の端（2 eV）で止まりました"},
      {{.Kind = EFitWarning::ShapeAtBound, .Index = 1, .Extra = EExtraParameter::Sigma, .Value = 0},
       "level 1: the width sigma ended at its bound (0 eV): the energies do not spread; try "
       "--kinetics first",
       "準位 1: 幅 σが範囲の端（0 eV）で止まりました。エネルギーは広がっていません。"
       "反応次数を一次にしてみてください"},
      {{.Kind = EFitWarning::ResidualMoreLevels, .Index = 3, .Value = 41.25},
       "the residuals say wrong number of levels: one more level fits clearly better (BIC lower "
       "by 41.25); try --levels 3 or --levels auto",
       "残差は準位の数の誤りを示しています: 準位を一つ増やすと明らかによく合います。"
       "準位の数を 3 か自動にしてみてください"},
      {{.Kind = EFitWarning::RisingFlank, .Value = 0.4, .Frequency = 251.5},
       "the data begin on the rising flank of a peak (at 40 % of the top): heating started "
       "lower; give --start, 251.5 K or wherever it started below that",
       "データはピークの立ち上がりの途中（頂点の 40 %）から始まっています。昇温はもっと低い温度"
       "から始まりました。開始温度を 251.5 K 以下の実際の値にしてください"},
      {{.Kind = EFitWarning::FewerLevels, .Index = 1},
       "BIC prefers 1 level: the data may not hold 2; try --levels auto",
       "BIC は準位 1 個の方を選びます: データには準位 2 個は含まれていないのかもしれません。"
       "準位の数を自動にしてみてください"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitWarningWords(c.Warning, ELanguage::English, EAdvice::CommandLine), c.CommandLine);
    EXPECT_EQ(FitWarningWords(c.Warning, ELanguage::Japanese, EAdvice::Window), c.Japanese);
  }
  // Python names its keywords, the English window its controls.
  const TFitWarning general{.Kind = EFitWarning::ResidualGeneralOrder, .Value = 12};
  // The fragment is enough here, since the sentence around it is held to the command line's by
  // ExpectWellSaid.
  EXPECT_TRUE(Contains(FitWarningWords(general, ELanguage::English, EAdvice::Python),
                       "try kinetics='general'"));
  EXPECT_TRUE(Contains(FitWarningWords(general, ELanguage::English, EAdvice::Window),
                       "Kinetics: general order"));
}

// Plays the part of TFitWarningCase for the classic notes.
struct TNoteCase {
  EClassicNote Kind;
  std::vector<std::string> English, Japanese;
};

// Value 0.7, Other 0.2, Fraction 0.05, 280 K, 3 spikes of which two named.
const std::vector<TNoteCase> NoteCases = {
    {EClassicNote::SpikesLeftOut, {"3 spike", "250 K, 260 K, ..."}, {"3", "250 K、260 K、…"}},
    {EClassicNote::BaselineLeft, {"0.7 A", "5 %", "280 K"}, {"0.7 A", "5 %", "280 K"}},
    {EClassicNote::BelowZero, {"0.7 A", "5 %", "280 K"}, {"0.7 A", "5 %", "280 K"}},
    {EClassicNote::RangeExtended, {"5 %", "20 %"}, {"5 %", "20 %"}},
    {EClassicNote::SlopeChanges, {"0.700 eV", "280 K", "0.200 eV"}, {"0.7 eV", "280 K", "0.2 eV"}},
    {EClassicNote::Imprecise, {"5 %"}, {"5 %"}},
    {EClassicNote::BaselineUncertain, {}, {}},
    {EClassicNote::TailExtrapolated, {"5 %"}, {"5 %"}},
    {EClassicNote::LnTauBends, {"5 %"}, {"5 %"}},
    {EClassicNote::CurveEndsHigh, {"5.000000 %"}, {"5 %"}},
    {EClassicNote::TwoRates, {}, {}},
    {EClassicNote::FewWindows, {}, {}},
    {EClassicNote::NoCompensation, {}, {}},
    {EClassicNote::FrequencyLoose, {"peak 3", "factor of up to 0.7", "± up to 0.2"},
     {"ピーク 3", "最大 0.7 倍", "± 最大 0.2"}},
};

// As with the warnings, the row count is tied to the last enumerator, here FrequencyLoose.
TEST(AnalysisWords, EveryClassicNoteInBothLanguages) {
  ASSERT_EQ(NoteCases.size(), static_cast<std::size_t>(EClassicNote::FrequencyLoose) + 1);
  for (const TNoteCase& c : NoteCases) {
    // Count 3 with two temperatures makes the list end in an ellipsis, three dots in English and …
    // in Japanese. The rows also fix number formats that differ by language: SlopeChanges writes
    // "0.700 eV" in English and "0.7 eV" in Japanese.
    const TClassicNote note{.Kind = c.Kind,
                            .Value = 0.7,
                            .Other = 0.2,
                            .Fraction = 0.05,
                            .Temperature = 280,
                            .Count = 3,
                            .Temperatures = {250, 260}};
    // This one string fills all three English places below, so a note that named an option would
    // fail the check for dashes.
    const std::string english = ClassicNoteWords(note, ELanguage::English);
    // Notes give no advice: every front end shows the same English.
    ExpectWellSaid({english, english, english, ClassicNoteWords(note, ELanguage::Japanese)},
                   c.English, c.Japanese, "note " + std::to_string(int(c.Kind)));
  }
  EXPECT_EQ(ClassicNoteWords(TClassicNote{.Kind = EClassicNote::BaselineLeft,
                                          .Value = 3e-13,
                                          .Fraction = 0.03,
                                          .Temperature = 280},
                             ELanguage::English),
            "the curve lies on a baseline of 3e-13 A, 3 % of the peak, near 280 K that was not "
            "subtracted; the results are biased until it is");
}

TEST(AnalysisWords, DataRepairsNameTheirLinesInBothLanguages) {
  const struct {
    TDataRepair Repair;
    std::string English, Japanese;
  } cases[] = {
      {{EDataRepair::Averaged, {3, 4}, 0},
       "lines 3, 4: repeated temperatures, their currents averaged",
       "3, 4 行目: 同じ温度の電流を平均しました"},
      {{EDataRepair::SteppedBack, {6}, 0},
       "line 6: a short step back in temperature, dropped",
       "6 行目: わずかに戻った温度の行を除きました"},
      {{EDataRepair::NaNSkipped, {7, 8}, 2},
       "lines 7, 8 and 2 more: NaN, skipped",
       "7, 8 行目ほか 2 行: NaN の行を飛ばしました"},
      {{EDataRepair::Sorted, {10}, 0, 0.06},
       "line 10: temperatures out of order within their own jitter (about 0.06 K), sorted",
       "10 行目: 温度のゆらぎの範囲で前後した行を温度の順に並べました"},
      {{EDataRepair::Reversed, {}, 0},
       "the temperatures fall: the file is read from its last line back",
       "温度が下がっていくファイルを最後の行から読みました"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataRepairWords(c.Repair, ELanguage::English), c.English);
    EXPECT_EQ(DataRepairWords(c.Repair, ELanguage::Japanese), c.Japanese);
  }
}

// Faults keep their English what(); in Japanese every kind is worded, with
// the line it names.
TEST(AnalysisWords, DataAndFitFaultsInBothLanguages) {
  // Walks the enum by number from 1 up to CurrentTooLarge, so a kind placed after that one is not
  // reached until the bound is moved.
  for (int kind = 1; kind <= static_cast<int>(EDataFault::CurrentTooLarge); ++kind) {
    const EDataError error(5, static_cast<EDataFault>(kind), {"12", "34"}, "the English");
    const std::string japanese = DataErrorWords(error, ELanguage::Japanese);
    EXPECT_TRUE(japanese.starts_with("5 行目: ") && HasJapanese(japanese) &&
                !HasEnglishWords(japanese))
        << japanese;
    EXPECT_EQ(DataErrorWords(error, ELanguage::English), "line 5: the English");
  }
  // The setting that would read the file, as each front end names it.
  EDataError commas(2, EDataFault::ColumnCount, {"2", "3", ","}, "expected 2 columns, found 3");
  // Must be set before placed is built from commas: the text expected below holds both the file
  // prefix and this advice, so the copy has to carry it along.
  commas.Advice = EDataAdvice::DecimalComma;
  const EDataError placed("a.txt: ", commas);
  EXPECT_EQ(DataErrorWords(placed, ELanguage::English, EAdvice::CommandLine),
            "a.txt: line 2: expected 2 columns, found 3; the file writes decimal commas: "
            "--decimal-separator ,");
  for (const EDataAdvice advice :
       {EDataAdvice::DecimalComma, EDataAdvice::Columns, EDataAdvice::Celsius}) {
    // Only the advice changes from round to round. what() stays the bare message, so it serves as
    // the prefix that each front end's text must begin with.
    commas.Advice = advice;
    const std::string cli = DataErrorWords(commas, ELanguage::English, EAdvice::CommandLine);
    EXPECT_TRUE(cli.starts_with(commas.what()) && Contains(cli, "--")) << cli;
    for (const EAdvice front : {EAdvice::Python, EAdvice::Window}) {
      const std::string said = DataErrorWords(commas, ELanguage::English, front);
      // The length comparison proves that something follows the message; starts_with alone would
      // also accept a text without advice.
      EXPECT_TRUE(said.starts_with(commas.what()) && said.size() > std::strlen(commas.what()) &&
                  !Contains(said, "--"))
          << said;
    }
  }
  // Built from text alone, with no kind to word it from, so Japanese falls back to the message as
  // it stands.
  const EDataError other("line 2: something else");
  EXPECT_EQ(DataErrorWords(other, ELanguage::Japanese), "line 2: something else");
  for (int kind = 1; kind <= static_cast<int>(EFitFault::NotConverged); ++kind) {
    // Three arguments are given to all kinds. The TooFewPoints check after the loop shows their
    // places: 3 levels, 19 points needed, 12 present.
    const EFitError error(static_cast<EFitFault>(kind), {"3", "19", "12"}, "the English");
    const std::string japanese = FitErrorWords(error, ELanguage::Japanese);
    EXPECT_TRUE(HasJapanese(japanese) && !HasEnglishWords(japanese)) << japanese;
    // Unlike a data error, a fit error gets no line prefix.
    EXPECT_EQ(FitErrorWords(error, ELanguage::English), "the English");
  }
  EXPECT_EQ(FitErrorWords(EFitError(EFitFault::TooFewPoints, {"3", "19", "12"}, "e"),
                          ELanguage::Japanese),
            "3 準位のフィットには 19 点以上が要りますが、データは 12 点です");
}

TEST(AnalysisWords, PeakGapsInBothLanguages) {
  for (const ELanguage language : {ELanguage::English, ELanguage::Japanese}) {
    // No gap means no text, in either language.
    EXPECT_EQ(PeakShapeGapWords(EPeakShapeGap::None, language), "");
    for (const EPeakShapeGap gap :
         {EPeakShapeGap::BeyondData, EPeakShapeGap::Overlapped, EPeakShapeGap::Unphysical}) {
      const std::string said = PeakShapeGapWords(gap, language);
      EXPECT_FALSE(said.empty());
      // Comparing the two booleans checks both directions: Japanese must have Japanese script and
      // English must have none.
      EXPECT_EQ(HasJapanese(said), language == ELanguage::Japanese) << said;
    }
  }
}

// A parameter's name from its id: the level before the kind, the curve of a
// series after it, in either language. The English is the name the command
// line's JSON and Python give it, and files of earlier versions hold.
TEST(AnalysisWords, ParameterNamesFromTheirIds) {
  struct TCase {
    TFitParameterId Id;
    const char* English;
    const char* Japanese;
  };
  // Stands for a missing level or curve. {2, LnDensity, 3} gives "level 2 ln density 3"; without
  // the level the name starts at the kind, as in "background rate 12", and without the curve it
  // ends there.
  const std::optional<int> none;
  const TCase cases[] = {
      {{2, EFitParameterKind::LnDensity, 3}, "level 2 ln density 3", "準位 2 ln 密度 3"},
      {{1, EFitParameterKind::LnScale, none}, "level 1 ln scale", "準位 1 ln スケール"},
      {{3, EFitParameterKind::PeakTemperature, none},
       "level 3 peak temperature",
       "準位 3 ピーク温度"},
      {{10, EFitParameterKind::LnRetrapping, none},
       "level 10 ln retrapping ratio R",
       "準位 10 ln 再捕獲比 R"},
      {{none, EFitParameterKind::BackgroundSlope, none}, "background slope", "背景 傾き"},
      {{none, EFitParameterKind::BackgroundRate, 12}, "background rate 12", "背景 率 12"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FitParameterWords(c.Id, ELanguage::English), c.English);
    EXPECT_EQ(FitParameterWords(c.Id, ELanguage::Japanese), c.Japanese);
  }
  // Every kind has words of its own in each language, and the Japanese no English.
  std::vector<std::string> english, japanese;
  // Starts at 0, unlike the fault loops, so the first kind is covered as well.
  for (int k = 0; k <= static_cast<int>(EFitParameterKind::BackgroundRate); ++k) {
    const auto kind = static_cast<EFitParameterKind>(k);
    english.push_back(FitParameterKindWords(kind, ELanguage::English));
    japanese.push_back(FitParameterKindWords(kind, ELanguage::Japanese));
    EXPECT_FALSE(HasJapanese(english.back())) << english.back();
    EXPECT_TRUE(HasJapanese(japanese.back()) && !HasEnglishWords(japanese.back()))
        << japanese.back();
  }
  // Sorting brings equal names side by side, where adjacent_find would stop at the first pair;
  // reaching end() means that no two kinds share a name. The order by kind is lost here, so checks
  // on single kinds belong in the loop above.
  for (std::vector<std::string>* words : {&english, &japanese}) {
    std::sort(words->begin(), words->end());
    EXPECT_EQ(std::adjacent_find(words->begin(), words->end()), words->end());
  }
}

}  // namespace
}  // namespace tscsim
