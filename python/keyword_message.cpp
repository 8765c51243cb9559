#include "python/keyword_message.h"

namespace tscsim::python {

// Keywords that are Python's reserved words carry a trailing underscore.
std::string KeywordSpelling(const std::string& option) {
  std::string name = option;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  if (name == "from" || name == "in" || name == "with") name += '_';
  return name + "=";
}

}  // namespace tscsim::python
