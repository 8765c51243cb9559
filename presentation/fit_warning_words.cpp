// The fit's warnings in words: each case's English and Japanese side by side,
// the English's advice phrased for the front end that shows it.
#include <cstddef>
#include <cstdio>

#include "presentation/analysis_words.h"

namespace tscsim {

namespace {

// Four significant digits: 0.81234 -> "0.8123".
std::string Short(double value) {
  // Four digits with sign, point and exponent stay well under 32 characters. Unlike the report's
  // style, the exponent keeps its plus sign and leading zero: 1234567 becomes "1.235e+06".
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// Picks one of two finished texts. Both arguments are built before the call, so the English and
// the Japanese of a case must both be valid for the fields it reads, whichever is shown.
std::string Say(ELanguage language, std::string english, std::string japanese) {
  return language == ELanguage::English ? std::move(english) : std::move(japanese);
}

// A setting the English advises, named as the front end names it.
enum class EHint {
  // Each value is the index of its row in HintTable, from 0 here to 12 for CurrentScaleOrArea. A
  // new hint must be put at the same place in both lists, or the hints after it give each other's
  // advice.
  KineticsFirst,
  KineticsSecond,
  KineticsGeneral,
  KineticsGaussian,
  LevelsOrAuto,  // with the count
  LevelsAuto,
  Background,
  BackgroundLinear,
  BackgroundLinearOrConstant,
  BackgroundOrFewerLevels,
  Start,  // with the temperature (K)
  CurrentScale,
  CurrentScaleOrArea,
};

// The same advice for three front ends: the option as typed, the Python argument, and the label in
// the window.
struct THintWords {
  const char* CommandLine;
  const char* Python;
  const char* Window;
};

// "%s": the count or the temperature the hint carries.
constexpr THintWords HintTable[] = {
    {"try --kinetics first", "try kinetics='first'", "try Kinetics: first order"},
    {"try --kinetics second", "try kinetics='second'", "try Kinetics: second order"},
    {"try --kinetics general", "try kinetics='general'", "try Kinetics: general order"},
    {"try --kinetics gaussian", "try kinetics='gaussian'", "try Kinetics: Gaussian distribution"},
    {"try --levels %s or --levels auto", "try levels=%s or levels='auto'",
     "try %s as the Number of levels, or choose it automatically"},
    {"try --levels auto", "try levels='auto'", "try choosing the Number of levels automatically"},
    {"try --background", "try background=", "try a Background"},
    {"try --background linear", "try background='linear'", "try Background: linear"},
    {"try --background linear or constant", "try background='linear' or 'constant'",
     "try Background: linear or constant"},
    {"try --background or fewer levels", "try background= or fewer levels",
     "try a Background or fewer levels"},
    {"give --start, %s K or wherever it started below that",
     "give start=, %s K or wherever it started below that",
     "set the Start temperature to %s K or wherever it started below that"},
    {"likely --current-scale (pA read as A?)", "likely the currents' scale (pA read as A?)",
     "likely the Current unit (pA read as A?)"},
    {"likely --current-scale (pA read as A?) or --area (mm2)",
     "likely the currents' scale (pA read as A?) or area= (mm2)",
     "likely the Current unit (pA read as A?) or the Electrode area (mm2)"},
};

// Returns the advice in English only; the Japanese texts carry their own.
// Hint(EHint::LevelsOrAuto, EAdvice::CommandLine, "3") gives "try --levels 3 or --levels auto".
std::string Hint(EHint hint, EAdvice advice, const std::string& value = {}) {
  // The cast index is not checked, so the enum and the table must have the same length.
  const THintWords& words = HintTable[static_cast<std::size_t>(hint)];
  const std::string text = advice == EAdvice::CommandLine ? words.CommandLine
                           : advice == EAdvice::Python    ? words.Python
                                                          : words.Window;
  // The text is cut and joined by hand, not passed to printf, and only the first %s is replaced. A
  // row without one ignores value; a row with one needs a value, or the sentence has a gap.
  const std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.substr(0, at) + value + text.substr(at + 2);
}

// The parameter's English as the fit's parameter names have it.
std::string ExtraEnglish(EExtraParameter which) {
  // Retrapping leaves the switch and shares the return below it, so every path returns a name.
  // That name is the logarithm's, "ln retrapping ratio R".
  switch (which) {
    case EExtraParameter::Order:
      return FitParameterKindWords(EFitParameterKind::Order, ELanguage::English);
    case EExtraParameter::Mixing:
      return FitParameterKindWords(EFitParameterKind::Mixing, ELanguage::English);
    case EExtraParameter::Sigma:
      return FitParameterKindWords(EFitParameterKind::Sigma, ELanguage::English);
    case EExtraParameter::Retrapping:
      break;
  }
  return FitParameterKindWords(EFitParameterKind::LnRetrapping, ELanguage::English);
}

// The first three repeat the Japanese of FitParameterKindWords and should change with it.
// Retrapping is worded differently here, as a phrase that reads on in the sentence ShapeAtBound
// builds.
std::string ExtraJapanese(EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return "次数 b";
    case EExtraParameter::Mixing:
      return "混合比 α";
    case EExtraParameter::Sigma:
      return "幅 σ";
    case EExtraParameter::Retrapping:
      return "再捕獲比 R の対数";
  }
  return {};
}

// What a shape parameter at its bound says about the curve.
std::string ShapeBoundMeaning(EExtraParameter which, bool high, ELanguage language,
                              EAdvice advice) {
  // Built before the switch because order, mixing and retrapping share it at their lower bounds;
  // sigma has its own text there. Each text opens with a colon or a Japanese full stop, since it
  // continues the sentence that names the bound.
  const std::string first =
      Say(language, ": the peak is first order; " + Hint(EHint::KineticsFirst, advice),
          "。ピークは一次です。反応次数を一次にしてみてください");
  switch (which) {
    case EExtraParameter::Order:
      // high tells which end was reached: the upper one speaks against second order as the limit,
      // the lower one says first order is enough.
      return high ? Say(language, ": more than second order, or a wrong model",
                        "。二次より高い次数か、モデルが違います")
                  : first;
    case EExtraParameter::Mixing:
      return high ? Say(language,
                        ": the peak is second order; " + Hint(EHint::KineticsSecond, advice),
                        "。ピークは二次です。反応次数を二次にしてみてください")
                  : first;
    // Both ends differ from the other parameters: too wide cannot be settled by one peak, and no
    // width at all means a single energy, hence the advice of first order.
    case EExtraParameter::Sigma:
      return high ? Say(language, ": a distribution this wide is not determined by one peak",
                        "。この幅の分布は一つのピークでは決まりません")
                  : Say(language,
                        ": the energies do not spread; " + Hint(EHint::KineticsFirst, advice),
                        "。エネルギーは広がっていません。反応次数を一次にしてみてください");
    case EExtraParameter::Retrapping:
      return high ? Say(language, ": retrapping this strong is not determined by one peak",
                        "。これほど強い再捕獲は一つのピークでは決まりません")
                  : first;
  }
  // Reached only by a value outside the enum; the sentence then ends after the bound.
  return {};
}

}  // namespace

// The kind decides what the warning's fields mean. Index may be a level, a curve, a number of
// levels or a number of refits; Value may be a bound, an energy, a BIC difference, a correlation
// or a fraction of the peak; Frequency may also carry a temperature or a count of monolayers. A
// case must therefore read the fields as the code that raised the warning filled them.
std::string FitWarningWords(const TFitWarning& w, ELanguage language, EAdvice advice) {
  // This and the two texts below are made for every kind, also for those that do not use them, so
  // they must not depend on the kind.
  const std::string index = std::to_string(w.Index);
  const std::string level = Say(language, "level " + index, "準位 " + index);
  // Used in the English only, and begins with a space so that it follows the words directly. Value
  // is the amount by which the BIC falls, so it is written without a sign.
  const std::string gain = " (BIC lower by " + Short(w.Value) + ")";
  switch (w.Kind) {
    case EFitWarning::Binned:
      // With 1000 points, 100 means and 10 per mean, curve 1 reads "curve 1: 1000 points fitted as
      // 100 means of 10". The Japanese names the size of a group before the number of means, so
      // the two fields change places.
      return Say(language,
                 "curve " + index + ": " + std::to_string(w.Points) + " points fitted as " +
                     std::to_string(w.Means) + " means of " + std::to_string(w.PerMean),
                 "曲線 " + index + ": " + std::to_string(w.Points) + " 点を " +
                     std::to_string(w.PerMean) + " 点ずつの平均 " + std::to_string(w.Means) +
                     " 点にしてフィットしました");
    case EFitWarning::ShapeAtBound: {
      // Sigma is an energy width; the other shape parameters have no unit.
      const std::string eV = w.Extra == EExtraParameter::Sigma ? " eV" : "";
      // The sentence is made of two parts, the bound reached and what it means. Mixing at a lower
      // bound of 0 for level 1 gives "level 1: the mixing alpha ended at its bound (0): the peak
      // is first order; try --kinetics first".
      return Say(language,
                 level + ": the " + ExtraEnglish(w.Extra) + " ended at its bound (" +
                     Short(w.Value) + eV + ")",
                 level + ": " + ExtraJapanese(w.Extra) + "が範囲の端（" + Short(w.Value) + eV +
                     "）で止まりました") +
             ShapeBoundMeaning(w.Extra, w.High, language, advice);
    }
    case EFitWarning::ParameterAtBound: {
      // These three arrays run in the order of EFitParameter: energy, peak temperature, density,
      // scale. A parameter added to the enum needs an entry in each of them.
      static const char* const english[] = {"energy", "peak temperature", "density", "scale"};
      static const char* const japanese[] = {"エネルギー", "ピーク温度", "密度", "スケール"};
      static const char* const units[] = {" eV", " K", "", ""};
      // Indexes all three arrays without a check, so the field must hold one of the four
      // parameters.
      const auto p = static_cast<std::size_t>(w.Parameter);
      return Say(
          language,
          level + ": the " + english[p] + " ended at its bound (" + Short(w.Value) + units[p] + ")",
          level + ": " + japanese[p] + "が範囲の端（" + Short(w.Value) + units[p] +
              "）で止まりました");
    }
    case EFitWarning::Undetermined:
      // Value is the level's energy and Frequency its escape frequency; NarrowLevel reads them the
      // same way. They let a reader find the level by its numbers as well as by its index.
      return Say(language,
                 level + " (E " + Short(w.Value) + " eV, nu " + Short(w.Frequency) +
                     " Hz) is not determined by the data; they may hold fewer levels",
                 level + "（E " + Short(w.Value) + " eV、ν " + Short(w.Frequency) +
                     " Hz）はデータで決まりません。準位はもっと少ないのかもしれません");
    case EFitWarning::ResidualBackground:
      // High tells the side: true when the tail of the data lies above the model, false when it
      // lies below.
      return Say(language,
                 std::string("the residuals say background: the low-temperature tail lies ") +
                     (w.High ? "above" : "below") + " the model; " +
                     Hint(EHint::Background, advice),
                 std::string("残差は背景電流を示しています: 低温側の裾がモデルより") +
                     (w.High ? "上" : "下") + "にあります。フィットの背景を選んでみてください");
    case EFitWarning::ResidualGeneralOrder:
      return Say(language,
                 "the residuals say wrong kinetics: general order fits clearly better" + gain +
                     "; " + Hint(EHint::KineticsGeneral, advice),
                 "残差は反応次数の誤りを示しています: 一般次数の方が明らかによく合います。"
                 "反応次数を一般次数にしてみてください");
    case EFitWarning::ResidualGaussian:
      return Say(language,
                 "the residuals say wrong kinetics: a Gaussian distribution of E fits clearly "
                 "better" +
                     gain + "; " + Hint(EHint::KineticsGaussian, advice),
                 "残差は反応次数の誤りを示しています: E のガウス分布の方が明らかによく合います"
                 "（BIC が " +
                     Short(w.Value) + " 低い）。反応次数をガウス分布にしてみてください");
    case EFitWarning::ResidualMoreLevels:
      // Index is the number of levels to try, not a level's number. It goes into the hint's %s in
      // English and straight into the sentence in Japanese.
      return Say(language,
                 "the residuals say wrong number of levels: one more level fits clearly better" +
                     gain + "; " + Hint(EHint::LevelsOrAuto, advice, index),
                 "残差は準位の数の誤りを示しています: 準位を一つ増やすと明らかによく合います。"
                 "準位の数を " +
                     index + " か自動にしてみてください");
    case EFitWarning::ResidualLinearBackground:
      // The Japanese writes the BIC difference out itself, because gain is an English phrase.
      return Say(language,
                 "the residuals say background: a linear background fits clearly better" + gain +
                     "; " + Hint(EHint::BackgroundLinear, advice),
                 "残差は背景電流を示しています: 直線の背景の方が明らかによく合います（BIC が " +
                     Short(w.Value) + " 低い）。背景を直線にしてみてください");
    case EFitWarning::ResidualRuns:
      // Carries no number and no advice: long runs of one sign show that the shape is wrong but
      // not which kinetics would be right.
      return Say(language,
                 "the residuals say wrong kinetics: they keep one sign in long runs across the "
                 "peaks",
                 "残差は反応次数の誤りを示しています: ピークをまたいで同じ符号が長く続きます");
    case EFitWarning::NarrowLevel:
      return Say(language,
                 level + " (E " + Short(w.Value) + " eV, nu " + Short(w.Frequency) +
                     " Hz) is narrower than any known trap: it may fit a bump of the noise, and "
                     "the levels beside it may be wrong beyond their errors",
                 level + "（E " + Short(w.Value) + " eV、ν " + Short(w.Frequency) +
                     " Hz）は知られているどのトラップよりも幅が狭く、雑音の山に合わせているのかも"
                     "しれません。隣の準位は誤差を超えて外れていることがあります");
    case EFitWarning::FewerLevels: {
      // Index is the number of levels BIC prefers, and the fit compared with it has one more.
      // Index 2 gives "BIC prefers 2 levels: the data may not hold 3"; Index 1 takes the singular.
      const std::string more = std::to_string(w.Index + 1);
      return Say(language,
                 "BIC prefers " + index + " level" + (w.Index > 1 ? "s" : "") +
                     ": the data may not hold " + more + "; " + Hint(EHint::LevelsAuto, advice),
                 "BIC は準位 " + index + " 個の方を選びます: データには準位 " + more +
                     " 個は含まれていないのかもしれません。準位の数を自動にしてみてください");
    }
    case EFitWarning::LevelsTrade: {
      // The second level of the pair, numbered like Index. Value is their correlation and is shown
      // with its sign.
      const std::string other = std::to_string(w.Other);
      return Say(language,
                 "levels " + index + " and " + other + " trade against each other (correlation " +
                     Short(w.Value) +
                     "): the data hold their sum but hardly how it parts between them, and their "
                     "errors may not cover it",
                 "準位 " + index + " と準位 " + other + " は互いに入れ替わります（相関 " +
                     Short(w.Value) +
                     "）: データが決めるのは両者の和で、その分け方はほとんど決まりません。"
                     "誤差が真の値を含まないことがあります");
    }
    case EFitWarning::ReplicaErrors:
      // Here Index counts the refits. The message speaks of all levels at once, so it names none.
      return Say(language,
                 "every level's errors are widened to the spread of " + index +
                     " refits of the data with its own residuals: where levels trade or are not "
                     "determined, the covariance alone understates them",
                 "各準位の誤差は、データを自身の残差で作り直して " + index +
                     " 回当てはめ直したばらつきまで広げてあります: "
                     "準位が入れ替わるときや決まらないときは共分散だけでは誤差が小さすぎます");
    case EFitWarning::RisingFlank:
      // Value is a fraction of the peak's top and is shown in percent, while Frequency holds a
      // temperature in kelvin. With 0.123 and 95 the English reads "at 12.3 % of the top" and, on
      // the command line, "give --start, 95 K or wherever it started below that".
      return Say(language,
                 "the data begin on the rising flank of a peak (at " + Short(100 * w.Value) +
                     " % of the top): heating started lower; " +
                     Hint(EHint::Start, advice, Short(w.Frequency)),
                 "データはピークの立ち上がりの途中（頂点の " + Short(100 * w.Value) +
                     " %）から始まっています。昇温はもっと低い温度から始まりました。開始温度を " +
                     Short(w.Frequency) + " K 以下の実際の値にしてください");
    case EFitWarning::BaselineBelowZero:
      // The depth below zero as a fraction of the top, given without a sign because the words
      // already say below.
      return Say(language,
                 "the baseline lies below zero (by " + Short(100 * w.Value) +
                     " % of the top): an offset; " +
                     Hint(EHint::BackgroundLinearOrConstant, advice),
                 "ベースラインが 0 より下にあります（頂点の " + Short(100 * w.Value) +
                     " %）。背景を選んでみてください");
    case EFitWarning::BaselineSloping:
      // Value is the difference between the two tails as a fraction of the top, so 0.05 is shown
      // as 5 %.
      return Say(language,
                 "the baseline slopes (its tails differ by " + Short(100 * w.Value) +
                     " % of the top); " + Hint(EHint::BackgroundLinear, advice),
                 "ベースラインが傾いています（両端の差は頂点の " + Short(100 * w.Value) +
                     " %）。背景を直線にしてみてください");
    case EFitWarning::DensityImplausible:
      // Value is the density and Frequency the same density counted in monolayers. The hint names
      // the area along with the current scale, unlike the one for an implausible current, which
      // names the scale alone.
      return Say(
          language,
          level + ": a density of " + Short(w.Value) + " cm-2 is " + Short(w.Frequency) +
              " monolayers, more than a sample holds: " + Hint(EHint::CurrentScaleOrArea, advice),
          level + ": 密度 " + Short(w.Value) + " cm-2 は " + Short(w.Frequency) +
              " 原子層分で、試料が持てる量を超えています。"
              "電流の倍率か電極面積を確かめてください");
    case EFitWarning::CurrentImplausible:
      // The current concerns the peak and not a numbered level, so the sentence starts without
      // one.
      return Say(language,
                 "a peak current of " + Short(w.Value) +
                     " A is beyond what a sample gives: " + Hint(EHint::CurrentScale, advice),
                 "ピーク電流 " + Short(w.Value) +
                     " A は試料が流せる量を超えています。電流の倍率を確かめてください");
    case EFitWarning::FrequencyImplausible:
      // The range stands here as words only; no comparison is made, so the limits in both texts
      // must be kept equal to those of the code that raises the warning.
      return Say(language,
                 level + ": nu " + Short(w.Frequency) + " Hz with E " + Short(w.Value) +
                     " eV lies outside the physical 1e5 to 1e20 Hz: the level likely stands in "
                     "for a background or a tail; " +
                     Hint(EHint::BackgroundOrFewerLevels, advice),
                 level + ": ν " + Short(w.Frequency) + " Hz（E " + Short(w.Value) +
                     " eV）は物理的な範囲 1e5〜1e20 Hz の外です。背景か裾の代わりかもしれません");
  }
  // The switch has no default, so a kind without a case ends here with an empty text.
  return {};
}

// Gives one text per warning in the same order, so the text at an index belongs to the warning at
// that index. An empty list gives an empty list.
std::vector<std::string> FitWarningWords(const std::vector<TFitWarning>& warnings,
                                         ELanguage language, EAdvice advice) {
  std::vector<std::string> words;
  for (const TFitWarning& warning : warnings) {
    words.push_back(FitWarningWords(warning, language, advice));
  }
  return words;
}

}  // namespace tscsim
