// tscsim.analyze: a classic analysis of curves given as arrays or data files,
// with its options as keywords read by the one reader of the classic
// analyses' options, and its result with the fields of tscsim-cli analyze's JSON.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/curve.h"
#include "presentation/json_text.h"
#include "python/fit_keywords.h"

namespace tscsim::python {

// A curve to analyse: the data file at Path, or Points (K, A) as given, in the
// units the keywords name (temperature_unit, current_scale) as a file would be.
struct TAnalysisCurve {
  std::optional<std::string> Path;
  std::vector<TCurvePoint> Points;
};

struct TAnalysisOutcome {
  TJsonValue Fields;  // {"method": ..., "data_warnings": [...], ..., "warnings": [...]}
  std::vector<std::string> Warnings;
};

// cancel (where given), set from another thread, stops the analysis with
// EAnalysisCancelled. Throws EOptionError for a keyword or method it cannot take, EDataError
// "FILE: ..." for bad data, and Exception with the file's or the analysis's
// message when a file cannot be read or the analysis fails:
//   ("bucci", {curve}, {}) -> EOptionError Missing "rate" ("bucci needs rate=").
TAnalysisOutcome AnalyzeCurves(const std::string& method, std::vector<TAnalysisCurve> curves,
                               const TKeywordTexts& keywords,
                               const std::atomic<bool>* cancel = nullptr);

}  // namespace tscsim::python
