/*
 * Turns faults, repairs, warnings and notes into Japanese sentences, mostly by a switch over the
 * kind that fills in the values that came with it. The structs carry a few general fields, so what
 * a field holds depends on the kind, and each case has to agree with the code that raised it.
 * Numbers pass through Short or are printed as whole counts. The fixed wordings end without a full
 * stop, even where a stop divides two sentences inside them. Fit parameter names take another
 * path: they are translated word by word from a table.
 */
#include "app/analysis_window/window_messages.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace tscsim {

namespace {

// Four significant digits, as the command line's warnings: 0.81234 -> "0.8123".
std::string Short(double value) {
  char text[32];
  // %g drops trailing zeros and turns to an exponent for very small or large numbers: 2.0 -> "2",
  // 3e-13 -> "3e-13", 123456 -> "1.235e+05".
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// An error that carries fewer values than its wording uses leaves a gap in the sentence instead of
// reading past the end of Values.
std::string Value(const EDataError& error, std::size_t i) {
  return i < error.Values.size() ? error.Values[i] : std::string();
}

std::string ShapeName(EExtraParameter extra) {
  switch (extra) {
    case EExtraParameter::Order:
      return "次数 b";
    case EExtraParameter::Mixing:
      return "混合比 α";
    case EExtraParameter::Sigma:
      return "幅 σ";
    case EExtraParameter::Retrapping:
      // The bound is printed beside this name as it comes, not converted back to R, so the name
      // has to say that it is a logarithm.
      return "再捕獲比 R の対数";
  }
  return {};
}

// What a shape parameter at its bound says about the curve.
std::string ShapeBoundMeaning(EExtraParameter extra, bool high) {
  // Shared by the lower bounds of order, mixing and retrapping. This text and the others here
  // begin with 「。」 because they continue a sentence that FitWarningJapanese has left open after
  // "止まりました".
  const std::string first = "。ピークは一次です。反応次数を一次にしてみてください";
  switch (extra) {
    case EExtraParameter::Order:
      return high ? "。二次より高い次数か、モデルが違います" : first;
    case EExtraParameter::Mixing:
      return high ? "。ピークは二次です。反応次数を二次にしてみてください" : first;
    case EExtraParameter::Sigma:
      return high ? "。この幅の分布は一つのピークでは決まりません"
                  : "。エネルギーは広がっていません。反応次数を一次にしてみてください";
    case EExtraParameter::Retrapping:
      return high ? "。これほど強い再捕獲は一つのピークでは決まりません" : first;
  }
  return {};
}

}  // namespace

// The line numbers are put in front before the kind is looked at, so a kind that does not concern
// single lines has to return without text.
std::string DataRepairText(const TDataRepair& repair) {
  std::string text;
  for (const std::size_t line : repair.Lines) {
    text += (text.empty() ? "" : ", ") + std::to_string(line);
  }
  text += " 行目";
  if (repair.More) text += "ほか " + std::to_string(repair.More) + " 行";
  text += ": ";
  switch (repair.Kind) {
    case EDataRepair::Averaged:
      return text + "同じ温度の電流を平均しました";
    case EDataRepair::SteppedBack:
      return text + "わずかに戻った温度の行を除きました";
    case EDataRepair::NaNSkipped:
      return text + "NaN の行を飛ばしました";
    case EDataRepair::Reversed:
      // The whole file was turned round, so the line numbers gathered above are dropped.
      return "温度が下がっていくファイルを最後の行から読みました";
    case EDataRepair::Sorted:
      return text + "温度のゆらぎの範囲で前後した行を温度の順に並べました";
  }
  return text;
}

std::string FitErrorText(const EFitError& error) {
  // The same rule as Value above, for the fit's errors: a missing value reads as empty text.
  const auto value = [&](std::size_t i) {
    return i < error.Values.size() ? error.Values[i] : std::string();
  };
  switch (error.Fault) {
    // Leaves the switch for error.what() at the end, where a fault without a case also arrives.
    case EFitFault::Other:
      break;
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

// The worded faults break out of the switch so that the last line can put the line number in front
// of them. Other returns at once, and its text goes out with no number added.
std::string DataErrorText(const EDataError& error) {
  std::string text;
  switch (error.Fault) {
    case EDataFault::Other:
      return error.what();
    case EDataFault::ColumnCount:
      // The first value is the expected number of columns, the second the number found.
      text = "列が " + Value(error, 0) + " 個のはずですが " + Value(error, 1) + " 個あります";
      break;
    case EDataFault::NotANumber:
      text = "「" + Value(error, 0) + "」は数ではありません";
      break;
    case EDataFault::BeyondRange:
      text = "「" + Value(error, 0) + "」は数の範囲を超えています";
      break;
    case EDataFault::TemperatureNotPositive:
      text = "温度は 0 K より高くなければなりません";
      // The value is a unit mark here and is not printed: "C" adds the hint to choose °C, and a
      // missing value adds nothing.
      if (Value(error, 0) == "C") text += "（°C の値なら温度の単位に °C を選んでください）";
      break;
    case EDataFault::TemperatureBelowZero:
      text = "温度は −273.15 °C より高くなければなりません";
      break;
    case EDataFault::CurrentNotFinite:
      text = "電流は有限な数でなければなりません";
      break;
    case EDataFault::SigmaNotPositive:
      text = "標準偏差は 0 より大きくなければなりません";
      break;
    case EDataFault::AveragedSigma:
      text = "平均した行の標準偏差が範囲外です";
      break;
    case EDataFault::NotRising:
      // This row's temperature comes first, then that of the row before it.
      text = "温度 " + Value(error, 0) + " K が前の行の " + Value(error, 1) +
             " K より高くなっていません";
      break;
    case EDataFault::TooManyPoints:
      text = "点が " + Value(error, 0) + " を超えています。間引いてから読み込んでください";
      break;
    case EDataFault::NoData:
      text = "データの行がありません";
      break;
    case EDataFault::TooLarge:
      // The two values differ in unit: the file's size is in bytes, the limit in MiB.
      text = "ファイルが " + Value(error, 0) + " バイトあります。読めるのは " + Value(error, 1) +
             " MiB までです";
      break;
    case EDataFault::MissingColumn:
      text = "列が " + Value(error, 0) + " 個しかなく、" + Value(error, 1) + " 列目がありません";
      break;
    case EDataFault::RecordTooShort:
      text = "昇温記録には 2 行以上が必要です";
      break;
    case EDataFault::RecordTimeNotFinite:
      text = "時間が有限な数ではありません";
      break;
    case EDataFault::RecordTemperatureNotPositive:
      text = "温度が 0 K より高くありません";
      break;
    case EDataFault::RecordTimeNotRising:
      text = "時間が前の行より増えていません";
      break;
    case EDataFault::RecordTemperatureNotRising:
      text = "温度が前の行より上がっていません";
      break;
    case EDataFault::TemperatureTooHigh:
      text =
          "温度は 5000 K 以下でなければなりません（それより熱い試料は固体のままではいられません）";
      break;
    case EDataFault::CurrentTooLarge:
      text = "電流の大きさは 1e30 以下でなければなりません（測定器が記録できる範囲を超えています）";
      break;
  }
  return error.Line ? std::to_string(error.Line) + " 行目: " + text : text;
}

// Index is a level's number in the kinds that use the prefix built here. In others it is a curve's
// number, a number of levels or a number of refits, so check the case before reusing it.
std::string FitWarningJapanese(const TFitWarning& w) {
  const std::string level = "準位 " + std::to_string(w.Index);
  switch (w.Kind) {
    case EFitWarning::Binned:
      // Points is the count before averaging and Means the count after it: 6000 points in means of
      // 10 give 600.
      return "曲線 " + std::to_string(w.Index) + ": " + std::to_string(w.Points) + " 点を " +
             std::to_string(w.PerMean) + " 点ずつの平均 " + std::to_string(w.Means) +
             " 点にしてフィットしました";
    case EFitWarning::ShapeAtBound:
      // Level 2 with Sigma stopped at a high bound of 0.2 -> "準位 2: 幅 σが範囲の端（0.2 eV）で止まりました",
      // followed by the meaning of the high end. Sigma is the one shape parameter printed with a
      // unit.
      return level + ": " + ShapeName(w.Extra) + "が範囲の端（" + Short(w.Value) +
             (w.Extra == EExtraParameter::Sigma ? " eV" : "") + "）で止まりました" +
             ShapeBoundMeaning(w.Extra, w.High);
    case EFitWarning::ParameterAtBound: {
      // Both tables are indexed by the number of w.Parameter. Their entries must stay in the order
      // of that enum, and a new parameter needs an entry in each before it can be reported here.
      static const char* const names[] = {"エネルギー", "ピーク温度", "密度", "スケール"};
      static const char* const units[] = {" eV", " K", "", ""};
      const auto p = static_cast<std::size_t>(w.Parameter);
      return level + ": " + names[p] + "が範囲の端（" + Short(w.Value) + units[p] +
             "）で止まりました";
    }
    case EFitWarning::Undetermined:
      return level + "（E " + Short(w.Value) + " eV、ν " + Short(w.Frequency) +
             " Hz）はデータで決まりません。準位はもっと少ないのかもしれません";
    case EFitWarning::ResidualBackground:
      // The std::string comes first because two character literals cannot be joined with +.
      return std::string("残差は背景電流を示しています: 低温側の裾がモデルより") +
             (w.High ? "上" : "下") + "にあります。フィットの背景を選んでみてください";
    case EFitWarning::ResidualGeneralOrder:
      return "残差は反応次数の誤りを示しています: 一般次数の方が明らかによく合います。"
             "反応次数を一般次数にしてみてください";
    // Index is the number of levels to try, one more than the fit had.
    case EFitWarning::ResidualMoreLevels:
      return "残差は準位の数の誤りを示しています: 準位を一つ増やすと明らかによく合います。"
             "準位の数を " +
             std::to_string(w.Index) + " か自動にしてみてください";
    case EFitWarning::ResidualRuns:
      return "残差は反応次数の誤りを示しています: ピークをまたいで同じ符号が長く続きます";
    case EFitWarning::NarrowLevel:
      return level + "（E " + Short(w.Value) + " eV、ν " + Short(w.Frequency) +
             " Hz）は知られているどのトラップよりも幅が狭く、雑音の山に合わせているのかもしれませ"
             "ん。隣の準位は誤差を超えて外れていることがあります";
    // Index is the smaller number of levels that BIC prefers: 2 -> BIC chooses 2, and the data may
    // not hold 3.
    case EFitWarning::FewerLevels:
      return "BIC は準位 " + std::to_string(w.Index) + " 個の方を選びます: データには準位 " +
             std::to_string(w.Index + 1) +
             " 個は含まれていないのかもしれません。準位の数を自動にしてみてください";
    case EFitWarning::LevelsTrade:
      return "準位 " + std::to_string(w.Index) + " と準位 " + std::to_string(w.Other) +
             " は互いに入れ替わります（相関 " + Short(w.Value) +
             "）: データが決めるのは両者の和で、その分け方はほとんど決まりません。"
             "誤差が真の値を含まないことがあります";
    // Index counts the refits to rebuilt data here, not a level.
    case EFitWarning::ReplicaErrors:
      return "各準位の誤差は、データを自身の残差で作り直して " + std::to_string(w.Index) +
             " 回当てはめ直したばらつきまで広げてあります: 準位が入れ替わるときや決まらないときは"
             "共分散だけでは誤差が小さすぎます";
    case EFitWarning::ResidualGaussian:
      return "残差は反応次数の誤りを示しています: E のガウス分布の方が明らかによく合います（BIC "
             "が " +
             Short(w.Value) + " 低い）。反応次数をガウス分布にしてみてください";
    case EFitWarning::ResidualLinearBackground:
      return "残差は背景電流を示しています: 直線の背景の方が明らかによく合います（BIC が " +
             Short(w.Value) + " 低い）。背景を直線にしてみてください";
    // Value is a fraction of the peak's top, and Frequency carries a temperature in K: 0.35 and
    // 280 -> "35 %" and "280 K".
    case EFitWarning::RisingFlank:
      return "データはピークの立ち上がりの途中（頂点の " + Short(100 * w.Value) +
             " %）から始まっています。昇温はもっと低い温度から始まりました。開始温度を " +
             Short(w.Frequency) + " K 以下の実際の値にしてください";
    case EFitWarning::BaselineBelowZero:
      return "ベースラインが 0 より下にあります（頂点の " + Short(100 * w.Value) +
             " %）。背景を選んでみてください";
    case EFitWarning::BaselineSloping:
      return "ベースラインが傾いています（両端の差は頂点の " + Short(100 * w.Value) +
             " %）。背景を直線にしてみてください";
    // Frequency carries the density expressed in atomic layers here, not a ν.
    case EFitWarning::DensityImplausible:
      return level + ": 密度 " + Short(w.Value) + " cm-2 は " + Short(w.Frequency) +
             " 原子層分で、試料が持てる量を超えています。電流の倍率か電極面積を確かめてください";
    case EFitWarning::CurrentImplausible:
      return "ピーク電流 " + Short(w.Value) +
             " A は試料が流せる量を超えています。電流の倍率を確かめてください";
    case EFitWarning::FrequencyImplausible:
      return level + ": ν " + Short(w.Frequency) + " Hz（E " + Short(w.Value) +
             " eV）は物理的な範囲 1e5〜1e20 Hz の外です。背景か裾の代わりかもしれません";
  }
  return {};
}

std::string ClassicNoteJapanese(const TClassicNote& n) {
  // Takes a fraction, not a percentage: 0.03 -> "3 %".
  const auto percent = [](double fraction) { return Short(100 * fraction) + " %"; };
  switch (n.Kind) {
    case EClassicNote::SpikesLeftOut: {
      std::string where;
      for (std::size_t s = 0; s < n.Temperatures.size(); ++s) {
        where += (s ? "、" : "") + Short(n.Temperatures[s]) + " K";
      }
      // Count may exceed the temperatures listed: 5 spikes with three temperatures name those
      // three and end in "、…".
      if (static_cast<std::size_t>(n.Count) > n.Temperatures.size()) where += "、…";
      return "スパイク " + std::to_string(n.Count) + " 点（" + where + "）を除きました";
    }
    case EClassicNote::BaselineLeft:
      return "曲線は " + Short(n.Temperature) + " K 付近で " + Short(n.Value) + " A（ピークの " +
             percent(n.Fraction) +
             "）のベースラインの上にあり、差し引かれていません。差し引くまで結果は偏ります";
    case EClassicNote::BelowZero:
      return "曲線は " + Short(n.Temperature) + " K 付近で 0 より下にあります（" + Short(n.Value) +
             " A、ピークの " + percent(n.Fraction) + "）。差し引かれていないベースラインです";
    // Other is a fraction of the peak here, like Fraction, whereas SlopeChanges prints it as an
    // energy in eV.
    case EClassicNote::RangeExtended:
      return "ピークの " + percent(n.Fraction) +
             " 以下の立ち上がりは雑音に埋もれているので、範囲を " + percent(n.Other) +
             " まで広げました";
    case EClassicNote::SlopeChanges:
      return "範囲の中で傾きが変わります（" + Short(n.Temperature) + " K より下で E " +
             Short(n.Value) + " eV、上で " + Short(n.Other) +
             " eV）。重なったピーク、背景、再捕獲が直線を曲げています";
    case EClassicNote::Imprecise:
      return "E は " + percent(n.Fraction) +
             " の精度でしか分かりません。雑音から抜け出た立ち上がりが少なすぎます";
    case EClassicNote::BaselineUncertain:
      return "差し引いたベースラインをその誤差の中で動かすと結果が得られません。結果は誤差が示す以"
             "上に"
             "ベースラインに左右されます";
    case EClassicNote::TailExtrapolated:
      return "最後の点より先の電荷（全体の " + percent(n.Fraction) +
             "）は当てはめた緩和から外挿しました";
    case EClassicNote::LnTauBends:
      return "ln τ は 1/T に対して直線になりません（τ で " + percent(n.Fraction) +
             " 曲がります）。差し引かれていない背景、重なった緩和、エネルギーの分布が考えられます";
  }
  return {};
}

std::string PeakShapeGapJapanese(EPeakShapeGap gap) {
  switch (gap) {
    case EPeakShapeGap::None:
      return {};
    case EPeakShapeGap::BeyondData:
      return "データの中で両側とも半分の高さまで下がらないので、エネルギーはありません";
    case EPeakShapeGap::Overlapped:
      return "隣のピークと重なっていて半値の点が一つの準位のものではないので、エネルギーはありませ"
             "ん";
    case EPeakShapeGap::Unphysical:
      return "雑音か歪みが大きく、幅から物理的なエネルギーが得られないので、エネルギーはありません";
  }
  return {};
}

// Walks through the name, replacing a known word wherever one starts and copying the rest. In
// "level 2 ln density 3", "level " matches at 0, "2" and the space are copied, "ln density"
// matches at 8, and " 3" is copied.
std::string ParameterNameJapanese(const std::string& name) {
  // The fit's words in its names, longest first where one begins another.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> words{{
      {"level ", "準位 "},
      {"background ", "背景 "},
      {"peak temperature", "ピーク温度"},
      {"energy", "エネルギー"},
      {"ln density", "ln 密度"},
      {"ln scale", "ln スケール"},
      {"order b", "次数 b"},
      {"mixing alpha", "混合比 α"},
      {"width sigma", "幅 σ"},
      {"offset", "オフセット"},
      {"slope", "傾き"},
      {"amplitude", "振幅"},
      {"rate", "率"},
  }};
  std::string out;
  std::size_t at = 0;
  while (at < name.size()) {
    bool known = false;
    for (const auto& [english, japanese] : words) {
      // compare stops at the end of name, so a word longer than what is left simply does not
      // match.
      if (name.compare(at, english.size(), english) == 0) {
        out += japanese;
        at += english.size();
        known = true;
        break;
      }
    }
    // Only one byte is copied before the words are tried again, so a word is also found inside a
    // longer one: "separate" would become "sepa率". Keep this in mind when adding short words to
    // the table.
    if (!known) out += name[at++];
  }
  return out;
}

}  // namespace tscsim
