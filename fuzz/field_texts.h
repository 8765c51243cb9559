// Fuzz inputs that stand for what the user typed: a decimal separator and the
// texts of the nine fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_parameters.h"

namespace tscsim::fuzz {

// The first byte picks the decimal separator: '.' or ',' (the regional
// settings in practice), or any other byte for the rarer ones. Returns the
// separator and drops the byte from data.
inline char TakeSeparator(std::string_view& data) {
  if (data.empty()) return '.';
  const auto selector = static_cast<unsigned char>(data.front());
  data.remove_prefix(1);
  if (selector < 0x80) return '.';
  if (selector < 0xF0) return ',';
  // 0xF0 ... 0xFF: the separator is the next byte, whatever it is.
  if (data.empty()) return '.';
  const char separator = data.front();
  data.remove_prefix(1);
  return separator;
}

// The nine field texts, one per line; missing lines are empty texts and
// what follows the ninth line break belongs to the ninth text. A field never
// holds a line break otherwise, so nothing is lost.
inline TInputTexts SplitFieldTexts(std::string_view data) {
  TInputTexts texts;
  for (std::size_t field = 0; field < texts.size(); ++field) {
    const std::size_t end = field + 1 < texts.size() ? data.find('\n') : std::string_view::npos;
    texts[field] = std::string(data.substr(0, end));
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return texts;
}

// A separator that the number grammar could also read as part of a number:
// texts written with it are not meant to be read back the same way.
inline bool IsAmbiguousSeparator(char separator) {
  return (separator >= '0' && separator <= '9') || separator == 'e' || separator == 'E' ||
         separator == '+' || separator == '-' || separator == ' ';
}

}  // namespace tscsim::fuzz
