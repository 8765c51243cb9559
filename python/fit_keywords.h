// The keywords of tscsim.fit and tscsim.fit_file read into the fit's settings,
// each checked with the message tscsim-cli fit gives for the same option
// (keywords arrive as text: rate_unit="K/s" is {"rate_unit", "K/s"}).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"

namespace tscsim::python {

using TKeywordTexts = std::vector<std::pair<std::string, std::string>>;

struct TFitKeywords {
  TFitSettings Settings;
  TReadOptions Read;          // how a data file is read (fit_file)
  std::vector<double> Rates;  // K/min, as many as rate gives (none with a record)
  // linear, hyperbolic, or the file of a heating record (time in s, temperature).
  std::string Heating = "linear";
};

// Throws EOptionError: {{"rate", "2"}, {"levels", "two"}} ->
//   "--levels needs a whole number from 1 to 10, not two".
TFitKeywords ReadFitKeywords(const TKeywordTexts& keywords);

// Curve c as the fit takes it, with the heating the keywords name (a record
// read from its file in the data's temperature unit, its mean rate the
// curve's rate). Throws EDataFileError, or EDataError "FILE: line N: ..."
// for the record.
TFitData FitDataOf(TMeasuredCurve curve, const TFitKeywords& keywords, std::size_t c);

}  // namespace tscsim::python
