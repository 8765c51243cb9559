#include "presentation/fit_batch_line.h"

#include "presentation/fit_report.h"
#include "presentation/json_text.h"

namespace tscsim {

namespace {

// The fit's JSON on one line: its line breaks and their indentation dropped
// (strings in it hold no raw line break).
std::string OneLine(const std::string& json) {
  std::string line;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\n') {
      line += json[i];
      continue;
    }
    while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
  }
  return line;
}

}  // namespace

std::string FitBatchLine(const std::string& path, const TFitResult& fit,
                         const std::vector<std::string>& readerNotes) {
  std::vector<std::string> named;
  std::string notes;
  for (const std::string& note : readerNotes) {
    named.push_back(path + ": " + note);
    notes += (notes.empty() ? "" : ", ") + JsonStringText(note);
  }
  return "{\"file\": " + JsonStringText(path) +
         ", \"result\": " + OneLine(FormatFitJson(fit, &named)) + ", \"data_warnings\": [" + notes +
         "]}";
}

std::string FitBatchErrorLine(const std::string& path, const std::string& message, int status) {
  return "{\"file\": " + JsonStringText(path) + ", \"error\": " + JsonStringText(message) +
         ", \"status\": " + std::to_string(status) + "}";
}

}  // namespace tscsim
