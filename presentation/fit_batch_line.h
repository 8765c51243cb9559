// The line fit-batch writes for each data file, fitted alone: the fit's JSON
// on one line, or what kept the file from being fitted.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {

// {"file": F, "result": {the fit's JSON, its data_warnings each after F}, "data_warnings":
// [the reader's notes as read]}; readerNotes are the notes without the file's name.
std::string FitBatchLine(const std::string& path, const TFitResult& fit,
                         const std::vector<std::string>& readerNotes);

// {"file": F, "error": "what is wrong", "status": 2|65|66}
std::string FitBatchErrorLine(const std::string& path, const std::string& message, int status);

}  // namespace tscsim
