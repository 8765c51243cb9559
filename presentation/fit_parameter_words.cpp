// The fit's parameters in words: one table of each kind's English and
// Japanese, the level's number before it and the curve's after it.
#include <array>
#include <cstddef>

#include "presentation/analysis_words.h"

namespace tscsim {

namespace {

// One kind's words. The row's position is its only link to the kind, so no field here names it.
struct TKindWords {
  const char* English;
  const char* Japanese;
};

// In the order of EFitParameterKind.
constexpr std::array<TKindWords, 12> KindTable{{
    {"energy", "エネルギー"},
    {"peak temperature", "ピーク温度"},
    {"ln density", "ln 密度"},
    {"ln scale", "ln スケール"},
    {"order b", "次数 b"},
    {"mixing alpha", "混合比 α"},
    {"width sigma", "幅 σ"},
    {"ln retrapping ratio R", "ln 再捕獲比 R"},
    {"background offset", "背景 オフセット"},
    {"background slope", "背景 傾き"},
    {"background amplitude", "背景 振幅"},
    {"background rate", "背景 率"},
}};
// Holds the number of rows to the enum's last value, 11 + 1 = 12. It checks the count only: two
// rows exchanged would still compile and name each other's parameters.
static_assert(KindTable.size() == static_cast<std::size_t>(EFitParameterKind::BackgroundRate) + 1);

}  // namespace

// The kind's value is the row's index; at() throws std::out_of_range for a value past the table.
std::string FitParameterKindWords(EFitParameterKind kind, ELanguage language) {
  const TKindWords& words = KindTable.at(static_cast<std::size_t>(kind));
  return language == ELanguage::English ? words.English : words.Japanese;
}

// Level 2 with Energy and no curve gives "level 2 energy"; level 1 with LnDensity and curve 3
// gives "level 1 ln density 3".
std::string FitParameterWords(const TFitParameterId& id, ELanguage language) {
  std::string out;
  if (id.Level) {
    out = (language == ELanguage::English ? "level " : "準位 ") + std::to_string(*id.Level) + " ";
  }
  out += FitParameterKindWords(id.Parameter, language);
  if (id.Curve) out += " " + std::to_string(*id.Curve);
  return out;
}

// Keeps the ids' order, so the words still match the rows of a correlation matrix.
std::vector<std::string> FitParameterWords(const std::vector<TFitParameterId>& ids,
                                           ELanguage language) {
  std::vector<std::string> words;
  for (const TFitParameterId& id : ids) words.push_back(FitParameterWords(id, language));
  return words;
}

}  // namespace tscsim
