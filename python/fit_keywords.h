// The keywords of tscsim.fit and tscsim.fit_file read into the fit's settings
// by the one reader of the fit's options (keywords arrive as text:
// rate_unit="K/s" is {"rate_unit", "K/s"}).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "presentation/fit_options.h"

namespace tscsim::python {

using TKeywordTexts = std::vector<std::pair<std::string, std::string>>;

using TFitKeywords = TFitOptions;

// The keywords by the options' names: {"rate_unit", "K/s"} -> {"rate-unit", "K/s"}.
TOptionTexts OptionTextsOf(const TKeywordTexts& keywords);

// The fit's keywords read as every front end reads the fit's options, the data
// files' decimal separator '.' unless decimal_separator says. Throws
// EOptionError: {{"rate", "2"}, {"area", "1"}, {"levels", "two"}} ->
//   "levels= needs a whole number from 1 to 10, not two" as Python words it.
TFitKeywords ReadFitKeywords(const TKeywordTexts& keywords);

// Curve c as the fit takes it, with the heating the keywords name (a record
// read from its file in the data's temperature unit, its mean rate the
// curve's rate). Throws EDataFileError, or EDataError "FILE: line N: ..."
// for the record.
TFitData FitDataOf(TMeasuredCurve curve, const TFitKeywords& keywords, std::size_t c);

}  // namespace tscsim::python
