// The text listing of a run: twelve head lines with the parameters as the run
// read them, then one row per point. Lines are UTF-8 and hold no line break.
#pragma once

#include <string>
#include <vector>

#include "core/curve.h"
#include "core/run_calculation.h"
#include "core/run_parameters.h"

namespace tscsim {

inline constexpr int ListingHeadLineCount = 12;

// Line 1 "入力したパラメータ", lines 2-8 the seven parameters with their units,
// line 9 the integration step, two empty lines, and the table header.
//   "　・活性化エネルギー Et = 0.8 [ eV ]"
//   "　・積分精度 = 0.05"
//   "温度 [K]   放出電流Itsc [A]"
std::vector<std::string> FormatListingHead(const TRunParameters& params, char decimalSeparator);

// One blank, the temperature, eight blanks, the current:
//   {250, 3.5e-12} -> " 250        3.5E-12"
std::string FormatTableRow(const TCurvePoint& point, char decimalSeparator);

// The listing texts for a run, with the decimal separator in force.
class TListingTexts final : public TListingFormat {
 public:
  explicit TListingTexts(char decimalSeparator) : separator_(decimalSeparator) {}
  std::vector<std::string> FormatListingHead(const TRunParameters& params) const override {
    return tscsim::FormatListingHead(params, separator_);
  }
  std::string FormatTableRow(const TCurvePoint& point) const override {
    return tscsim::FormatTableRow(point, separator_);
  }

 private:
  char separator_;
};

}  // namespace tscsim
