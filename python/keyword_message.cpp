#include "python/keyword_message.h"

#include <cctype>

namespace tscsim::python {

namespace {

bool NamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

}  // namespace

// Keywords that are Python's reserved words carry a trailing underscore.
std::string KeywordSpelling(const std::string& option) {
  std::string name = option;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  if (name == "from" || name == "in" || name == "with") name += '_';
  return name + "=";
}

std::string KeywordMessage(const std::string& message) {
  std::string said;
  std::size_t at = 0;
  while (at < message.size()) {
    const bool starts = message.compare(at, 2, "--") == 0 && at + 2 < message.size() &&
                        std::isalpha(static_cast<unsigned char>(message[at + 2])) != 0 &&
                        (at == 0 || !NamePart(message[at - 1]));
    if (!starts) {
      said += message[at++];
      continue;
    }
    std::size_t end = at + 2;
    while (end < message.size() && NamePart(message[end])) ++end;
    said += KeywordSpelling(message.substr(at + 2, end - at - 2));
    at = end;
  }
  return said;
}

}  // namespace tscsim::python
