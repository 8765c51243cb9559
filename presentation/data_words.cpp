// A data file's repairs and faults, the fit's faults and a peak's missing
// energies in words: each case's English and Japanese side by side.
#include <cstdio>
#include <utility>

#include "presentation/analysis_words.h"

namespace tscsim {

namespace {

// The arguments are built before the language is looked at, so both sides must be valid whichever
// is returned. The unnamed namespace keeps this function local, so the function of the same name
// beside the classic notes does not clash with it at link time.
std::string Say(ELanguage language, std::string english, std::string japanese) {
  return language == ELanguage::English ? std::move(english) : std::move(japanese);
}

// An error that carries fewer values than its sentence expects leaves a gap in the text instead of
// reading past the end of the vector.
std::string Value(const std::vector<std::string>& values, std::size_t i) {
  return i < values.size() ? values[i] : std::string();
}

// Each fault reads error.Values by position, so the code that throws must fill them in the order
// used here. ColumnCount with {"3", "5"} says that 3 columns were expected and 5 found; NotRising
// takes the row's own temperature first and the previous row's second.
std::string DataFaultJapanese(const EDataError& error) {
  const auto value = [&](std::size_t i) { return Value(error.Values, i); };
  switch (error.Fault) {
    case EDataFault::Other:
      return {};
    case EDataFault::ColumnCount:
      return "列が " + value(0) + " 個のはずですが " + value(1) + " 個あります";
    case EDataFault::NotANumber:
      return "「" + value(0) + "」は数ではありません";
    case EDataFault::BeyondRange:
      return "「" + value(0) + "」は数の範囲を超えています";
    // The hint to choose °C is added only when the first value is exactly "C"; with any other
    // value, or none, the sentence stands alone.
    case EDataFault::TemperatureNotPositive:
      return "温度は 0 K より高くなければなりません" +
             std::string(value(0) == "C" ? "（°C の値なら温度の単位に °C を選んでください）" : "");
    case EDataFault::TemperatureBelowZero:
      return "温度は −273.15 °C より高くなければなりません";
    case EDataFault::CurrentNotFinite:
      return "電流は有限な数でなければなりません";
    case EDataFault::SigmaNotPositive:
      return "標準偏差は 0 より大きくなければなりません";
    case EDataFault::AveragedSigma:
      return "平均した行の標準偏差が範囲外です";
    case EDataFault::NotRising:
      return "温度 " + value(0) + " K が前の行の " + value(1) + " K より高くなっていません";
    case EDataFault::TooManyPoints:
      return "点が " + value(0) + " を超えています。間引いてから読み込んでください";
    case EDataFault::NoData:
      return "データの行がありません";
    case EDataFault::TooLarge:
      return "ファイルが " + value(0) + " バイトあります。読めるのは " + value(1) + " MiB までです";
    // The first value is how many columns there are, the second the number of the column that was
    // looked for.
    case EDataFault::MissingColumn:
      return "列が " + value(0) + " 個しかなく、" + value(1) + " 列目がありません";
    case EDataFault::RecordTooShort:
      return "昇温記録には 2 行以上が必要です";
    case EDataFault::RecordTimeNotFinite:
      return "時間が有限な数ではありません";
    case EDataFault::RecordTemperatureNotPositive:
      return "温度が 0 K より高くありません";
    case EDataFault::RecordTimeNotRising:
      return "時間が前の行より増えていません";
    case EDataFault::RecordTemperatureNotRising:
      return "温度が前の行より上がっていません";
    case EDataFault::TemperatureTooHigh:
      return "温度は 5000 K 以下でなければなりません（それより熱い試料は固体のままではいられませ"
             "ん）";
    case EDataFault::CurrentTooLarge:
      return "電流の大きさは 1e30 以下でなければなりません（測定器が記録できる範囲を超えています）";
  }
  return {};
}

// The setting that would read the file, as each front end names it.
std::string DataAdviceWords(EDataAdvice data, EAdvice advice) {
  // Any front end other than the command line and Python gets the window's wording, so a further
  // EAdvice value would do so too until it is given its own branch.
  const auto pick = [&](const char* commandLine, const char* python, const char* window) {
    return advice == EAdvice::CommandLine ? commandLine
           : advice == EAdvice::Python    ? python
                                          : window;
  };
  // These texts are English only and are appended directly to the error's message, which is why
  // each brings its own leading "; " or opening bracket.
  switch (data) {
    case EDataAdvice::None:
      return {};
    case EDataAdvice::DecimalComma:
      return pick("; the file writes decimal commas: --decimal-separator ,",
                  "; the file writes decimal commas: decimal_separator= ,",
                  "; the file writes decimal commas: choose the comma as its decimal separator");
    case EDataAdvice::Columns:
      return pick("; --columns chooses columns", "; columns= chooses columns",
                  "; choose the file's columns");
    case EDataAdvice::Celsius:
      return pick(" (--temperature-unit C reads °C)", " (temperature_unit= C reads °C)",
                  " (choose °C as the temperature unit for temperatures in °C)");
  }
  return {};
}

}  // namespace

// Turns one repair into a sentence. All kinds but Reversed begin with the lines concerned,
// followed by what was done to them.
std::string DataRepairWords(const TDataRepair& repair, ELanguage language) {
  // Reversed concerns the whole file, so it returns before the line list is built; otherwise it
  // would get a prefix naming lines.
  if (repair.Kind == EDataRepair::Reversed) {
    return Say(language, "the temperatures fall: the file is read from its last line back",
               "温度が下がっていくファイルを最後の行から読みました");
  }
  // The separator depends on whether numbers is still empty, so it stands only between entries.
  std::string numbers;
  for (const std::size_t line : repair.Lines) {
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
  }
  const std::string more = std::to_string(repair.More);
  const std::string lines = Say(language,
                                (repair.Lines.size() == 1 && !repair.More ? "line " : "lines ") +
                                    numbers + (repair.More ? " and " + more + " more" : ""),
                                numbers + " 行目" + (repair.More ? "ほか " + more + " 行" : "")) +
                            ": ";
  // Two significant digits, so 0.0347 becomes "0.035". It is formatted for every kind that gets
  // this far, but only the English text of Sorted shows it.
  char jitter[32];
  std::snprintf(jitter, sizeof jitter, "%.2g", repair.Jitter);
  switch (repair.Kind) {
    case EDataRepair::Averaged:
      return lines + Say(language, "repeated temperatures, their currents averaged",
                         "同じ温度の電流を平均しました");
    case EDataRepair::SteppedBack:
      return lines + Say(language, "a short step back in temperature, dropped",
                         "わずかに戻った温度の行を除きました");
    case EDataRepair::NaNSkipped:
      return lines + Say(language, "NaN, skipped", "NaN の行を飛ばしました");
    case EDataRepair::Sorted:
      return lines + Say(language,
                         std::string("temperatures out of order within their own jitter (about ") +
                             jitter + " K), sorted",
                         "温度のゆらぎの範囲で前後した行を温度の順に並べました");
    // Already answered at the top of the function; the case is here so that the switch names every
    // kind.
    case EDataRepair::Reversed:
      break;
  }
  return lines;
}

// One text per repair, in the order of the repairs.
std::vector<std::string> DataRepairWords(const std::vector<TDataRepair>& repairs,
                                         ELanguage language) {
  std::vector<std::string> words;
  for (const TDataRepair& repair : repairs) words.push_back(DataRepairWords(repair, language));
  return words;
}

// English uses the exception's own message plus the advice for the front end. Japanese builds its
// sentence from Fault and Values and leaves the advice out, so advice has no effect there.
std::string DataErrorWords(const EDataError& error, ELanguage language, EAdvice advice) {
  if (language == ELanguage::English) return error.what() + DataAdviceWords(error.Advice, advice);
  // Other has no Japanese sentence, and DataFaultJapanese would return an empty string for it, so
  // the exception's message is shown instead.
  if (error.Fault == EDataFault::Other) return error.what();
  const std::string text = DataFaultJapanese(error);
  return error.Line ? std::to_string(error.Line) + " 行目: " + text : text;
}

// English returns the exception's message unchanged. In Japanese, Other leaves the switch and ends
// at the same message, so the reader gets some text even for a fault without a translation.
std::string FitErrorWords(const EFitError& error, ELanguage language) {
  const auto value = [&](std::size_t i) { return Value(error.Values, i); };
  if (language == ELanguage::English) return error.what();
  switch (error.Fault) {
    case EFitFault::Other:
      break;
    // Needs three values in this order: the number of levels, the points required and the points
    // in the data.
    case EFitFault::TooFewPoints:
      return value(0) + " 準位のフィットには " + value(1) + " 点以上が要りますが、データは " +
             value(2) + " 点です";
    case EFitFault::BeyondHeating:
      return "データが昇温記録の温度範囲の外まであります";
    case EFitFault::NoCurrent:
      return "データに 0 A を超える電流がありません";
    case EFitFault::NotConverged:
      return "どの初期値からも収束しませんでした";
  }
  return error.what();
}

// An empty result stands for None, so a caller can append the text without testing the gap first.
// The other cases each say why the peak has no energies.
std::string PeakShapeGapWords(EPeakShapeGap gap, ELanguage language) {
  switch (gap) {
    case EPeakShapeGap::None:
      return {};
    case EPeakShapeGap::BeyondData:
      return Say(language,
                 "no energies: the peak does not fall to half its height on both sides within "
                 "the data",
                 "データの中で両側とも半分の高さまで下がらないので、エネルギーはありません");
    case EPeakShapeGap::Overlapped:
      return Say(language,
                 "no energies: it overlaps its neighbour, so the half-height points are not "
                 "those of one level",
                 "隣のピークと重なっていて半値の点が一つの準位のものではないので、エネルギーはあ"
                 "りません");
    case EPeakShapeGap::Unphysical:
      return Say(language,
                 "no energies: noise or distortion is too large for the widths to give a "
                 "physical energy",
                 "雑音か歪みが大きく、幅から物理的なエネルギーが得られないので、エネルギーはあり"
                 "ません");
  }
  return {};
}

}  // namespace tscsim
