/*
 * Builds the text of a run's listing from its parameters and curve points. Numbers in the head and
 * in the rows go through FormatReal with the same separator argument, so both follow one number
 * format.
 */
#include "presentation/listing.h"

#include "presentation/number_format.h"

namespace tscsim {

std::vector<std::string> FormatListingHead(const TRunParameters& p, char separator) {
  const auto line = [separator](const char* label, double value, const char* unit) {
    std::string text = std::string(label) + " " + FormatReal(value, separator);
    // A null unit ends the line at the number, as for the integration step.
    if (unit) text += std::string(" ") + unit;
    return text;
  };
  // These entries must stay in step with ListingHeadLineCount: 1 title + 7 parameters + 1 step + 2
  // empty + 1 table header = 12.
  return {
      "入力したパラメータ",
      line("　・活性化エネルギー Et =", p.ActivationEnergy, "[ eV ]"),
      line("　・脱出周波数 νt =", p.EscapeFrequency, "[ Hz ]"),
      line("　・トラップの面密度 Nt =", p.TrapDensity, "[ cm-2 ]"),
      line("　・開始温度 To =", p.StartTemperature, "[ K ]"),
      line("　・終了温度 Te =", p.EndTemperature, "[ K ]"),
      line("　・昇温率 β =", p.HeatingRate, "[ K/min ]"),
      line("　・電極面積 S =", p.ElectrodeArea, "[ mm2 ]"),
      line("　・積分精度 =", p.IntegrationStep, nullptr),
      "",
      "",
      "温度 [K]   放出電流Itsc [A]",
  };
}

std::string FormatTableRow(const TCurvePoint& point, char separator) {
  return " " + FormatReal(point.Temperature, separator) + "        " +
         FormatReal(point.Current, separator);
}

}  // namespace tscsim
