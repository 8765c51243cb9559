// The classic analyses' notes in words: each case's English and Japanese side
// by side.
#include <cstddef>
#include <cstdio>

#include "presentation/analysis_words.h"

namespace tscsim {

namespace {

// Formats value with a printf format that the caller must choose to take exactly one double.
// snprintf writes at most 31 characters and the terminator, so an extremely long "%.3f" text would
// be cut short, not run past the buffer; the "%g" formats used here stay well below that length.
std::string Number(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The English's three digits and the Japanese's four, as each was first written.
std::string English(double value) {
  // "%g" counts significant digits, not decimals: 0.012345 gives "0.0123", and 1234.5 gives
  // "1.23e+03" because four integer digits no longer fit. That is why the English texts send
  // temperatures to Number with more digits instead of coming through here.
  return Number(value, "%.3g");
}
// Also used for temperatures, unlike English: 273.16 K reads "273.2" here, while the "%.5g" of the
// English texts gives "273.16".
std::string Japanese(double value) {
  return Number(value, "%.4g");
}

// Both texts are complete before the choice is made, so the expressions for the language that is
// not wanted run as well and must be valid for every note of that kind. Taking the strings by
// value lets the chosen one be moved out.
std::string Say(ELanguage language, std::string english, std::string japanese) {
  return language == ELanguage::English ? std::move(english) : std::move(japanese);
}

// Count is the number of spikes, while Temperatures may list just some of them. With Count 5 and
// temperatures 100.5 and 101.5 the English reads "5 spike(s) left out (100.5 K, 101.5 K, ...)".
std::string SpikesLeftOut(const TClassicNote& n, ELanguage language) {
  const bool english = language == ELanguage::English;
  std::string where;
  // The separator goes before every item except the first, so the list never ends in a stray
  // comma.
  for (std::size_t s = 0; s < n.Temperatures.size(); ++s) {
    where += (s ? (english ? ", " : "、") : "") +
             (english ? Number(n.Temperatures[s], "%.6g") : Japanese(n.Temperatures[s])) + " K";
  }
  // The ellipsis appears only when Count exceeds the temperatures listed; equal numbers mean the
  // list is complete.
  if (static_cast<std::size_t>(n.Count) > n.Temperatures.size()) where += english ? ", ..." : "、…";
  const std::string count = std::to_string(n.Count);
  return Say(language, count + " spike(s) left out (" + where + ")",
             "スパイク " + count + " 点（" + where + "）を除きました");
}

}  // namespace

// What the fields of a note mean depends on its Kind: Value is a current for the two baseline
// cases, an energy for SlopeChanges and a factor for FrequencyLoose. Read the case before reusing
// a field elsewhere.
std::string ClassicNoteWords(const TClassicNote& n, ELanguage language) {
  // Takes a fraction of one, not a percentage: 0.0123456 gives "1.23 %" in English and "1.235 %"
  // in Japanese. The digits follow the language asked for even inside the other language's text,
  // which does no harm because Say drops that text.
  const auto percent = [&](double fraction) {
    return (language == ELanguage::English ? English(100 * fraction) : Japanese(100 * fraction)) +
           " %";
  };
  // There is no default, so a kind without a case of its own falls through to the empty string at
  // the end. A new kind needs its case here.
  switch (n.Kind) {
    case EClassicNote::SpikesLeftOut:
      return SpikesLeftOut(n, language);
    // The two languages name the numbers in a different order: English gives current, share and
    // temperature, Japanese starts with the temperature. A change to one side cannot be copied to
    // the other by position.
    case EClassicNote::BaselineLeft:
      return Say(
          language,
          "the curve lies on a baseline of " + English(n.Value) + " A, " + percent(n.Fraction) +
              " of the peak, near " + Number(n.Temperature, "%.5g") +
              " K that was not subtracted; the results are biased until it is",
          "曲線は " + Japanese(n.Temperature) + " K 付近で " + Japanese(n.Value) + " A（ピークの " +
              percent(n.Fraction) +
              "）のベースラインの上にあり、差し引かれていません。差し引くまで結果は偏ります");
    // The current is printed with the sign it carries, so a Value of -2.5e-13 reads "-2.5e-13 A".
    case EClassicNote::BelowZero:
      return Say(language,
                 "the curve runs below zero near " + Number(n.Temperature, "%.5g") + " K (" +
                     English(n.Value) + " A, " + percent(n.Fraction) +
                     " of the peak): a baseline that was not subtracted",
                 "曲線は " + Japanese(n.Temperature) + " K 付近で 0 より下にあります（" +
                     Japanese(n.Value) + " A、ピークの " + percent(n.Fraction) +
                     "）。差し引かれていないベースラインです");
    // Both numbers are shares of the peak: Fraction is the level below which the rise is lost,
    // Other the level the range now reaches. With 0.02 and 0.3 the text says 2 % and 30 %.
    case EClassicNote::RangeExtended:
      return Say(
          language,
          "the rise below " + percent(n.Fraction) +
              " of the peak is lost in the noise; the range reaches " + percent(n.Other) + " of it",
          "ピークの " + percent(n.Fraction) + " 以下の立ち上がりは雑音に埋もれているので、範囲を " +
              percent(n.Other) + " まで広げました");
    // Value is the energy below Temperature and Other the one above it; swapping them would turn
    // the finding round. The English keeps three decimals, so 0.45678 and 0.5 read "0.457" and
    // "0.500".
    case EClassicNote::SlopeChanges:
      return Say(language,
                 "the slope changes along the range (E " + Number(n.Value, "%.3f") + " eV below " +
                     Number(n.Temperature, "%.5g") + " K, " + Number(n.Other, "%.3f") +
                     " eV above): an overlapping peak, a background or retrapping bends the line",
                 "範囲の中で傾きが変わります（" + Japanese(n.Temperature) + " K より下で E " +
                     Japanese(n.Value) + " eV、上で " + Japanese(n.Other) +
                     " eV）。重なったピーク、背景、再捕獲が直線を曲げています");
    case EClassicNote::Imprecise:
      return Say(language,
                 "E is known only to " + percent(n.Fraction) +
                     ": too little of the rise stands clear of the noise",
                 "E は " + percent(n.Fraction) +
                     " の精度でしか分かりません。雑音から抜け出た立ち上がりが少なすぎます");
    // Uses no field of the note. Adjacent literals join without a gap, so an English piece must
    // end with its own space.
    case EClassicNote::BaselineUncertain:
      return Say(language,
                 "within its own errors the subtracted baseline leaves no result: the numbers "
                 "depend on it more than their errors say",
                 "差し引いたベースラインをその誤差の中で動かすと結果が得られません。"
                 "結果は誤差が示す以上にベースラインに左右されます");
    case EClassicNote::TailExtrapolated:
      return Say(language,
                 "the charge beyond the last point (" + percent(n.Fraction) +
                     " of the whole) is extrapolated from the relaxation fitted here",
                 "最後の点より先の電荷（全体の " + percent(n.Fraction) +
                     "）は当てはめた緩和から外挿しました");
    // Fraction is the bend in tau itself, not in ln tau: 0.1 reads "10 %".
    case EClassicNote::LnTauBends:
      return Say(language,
                 "ln tau is not a straight line against 1/T (it bends by " + percent(n.Fraction) +
                     " in tau): a background that was not subtracted, overlapping relaxations or "
                     "a distribution of energies",
                 "ln τ は 1/T に対して直線になりません（τ で " + percent(n.Fraction) +
                     " 曲がります）。差し引かれていない背景、重なった緩和、エネルギーの分布が考え"
                     "られます");
    case EClassicNote::CurveEndsHigh:
      return Say(language,
                 "the curve ends at " + std::to_string(100 * n.Fraction) +
                     " % of its peak: charge beyond the last point is not counted, the charge is "
                     "a lower bound",
                 "曲線はピークの " + percent(n.Fraction) +
                     " で終わっています。最後の点より先の電荷は数えていないので、電荷は下限です");
    case EClassicNote::TwoRates:
      return Say(language, "two rates give a line without errors; measure at three or more",
                 "昇温速度が二つでは誤差のない直線になります。三つ以上で測ってください");
    case EClassicNote::FewWindows:
      return Say(language, "fewer than three windows: no compensation plot",
                 "窓が三つより少ないので、補償プロットはありません");
    case EClassicNote::NoCompensation:
      return Say(language,
                 "the windows do not lie on a line of falling ln tau0 against E: no compensation",
                 "窓は E に対して ln τ0 が下がる直線に乗らないので、補償はありません");
    // Count is a peak's number here, not a quantity, and 0 selects the wording without a peak.
    // Count 2, Value 3.14159 and Other 1.14473 give "peak 2", a factor of up to 3.14 and ln nu ±
    // up to 1.14.
    case EClassicNote::FrequencyLoose: {
      if (n.Count > 0) {
        const std::string peak = std::to_string(n.Count);
        return Say(language,
                   "peak " + peak + ": its frequencies are known only within a factor of up to " +
                       English(n.Value) + " (ln nu ± up to " + English(n.Other) +
                       "); each ± error is the wider side of its range, not a symmetric error",
                   "ピーク " + peak + ": 頻度因子は最大 " + Japanese(n.Value) +
                       " 倍の幅でしか決まりません（ln ν ± 最大 " + Japanese(n.Other) +
                       "）。± の誤差はそれぞれの範囲の広い側で、対称な誤差ではありません");
      }
      return Say(language,
                 "the frequency is known only within a factor of " + English(n.Value) +
                     " (ln nu ± " + English(n.Other) +
                     "); its ± error is the wider side of that range, not a symmetric error",
                 "頻度因子は " + Japanese(n.Value) + " 倍の幅でしか決まりません（ln ν ± " +
                     Japanese(n.Other) +
                     "）。± の誤差はその範囲の広い側で、対称な誤差ではありません");
    }
  }
  // Reached only by a Kind that matches no case above.
  return {};
}

// Gives one text per note in the same order, so an index into the result also finds its note; no
// notes give an empty list.
std::vector<std::string> ClassicNoteWords(const std::vector<TClassicNote>& notes,
                                          ELanguage language) {
  std::vector<std::string> words;
  for (const TClassicNote& note : notes) words.push_back(ClassicNoteWords(note, language));
  return words;
}

}  // namespace tscsim
