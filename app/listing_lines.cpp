/*
 * Keeps a text's bytes together with a table of line starts, so a line is found by index without a
 * search. The constructor and Append both store the bytes first and then let SplitFrom scan from
 * the first new one; Count and End work from the table it leaves.
 */
#include "app/listing_lines.h"

#include <limits>
#include <stdexcept>

namespace tscsim {

TListingLines::TListingLines(std::string utf8) {
  if (utf8.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("listing text too long");
  }
  text_ = std::move(utf8);
  text_.shrink_to_fit();
  SplitFrom(0);
  starts_.shrink_to_fit();
}

void TListingLines::Clear() {
  text_.clear();
  starts_.clear();
}

void TListingLines::Reserve(std::size_t bytes, std::size_t lines) {
  text_.reserve(bytes);
  // One start more than lines: the place after the last break.
  starts_.reserve(lines + 1);
}

void TListingLines::Append(std::string_view utf8) {
  // Line starts are 32-bit: far more than the listing's capacity.
  if (utf8.size() >= std::numeric_limits<std::uint32_t>::max() - text_.size()) {
    throw std::length_error("listing text too long");
  }
  const std::size_t from = text_.size();
  text_ += utf8;
  SplitFrom(from);
}

int TListingLines::Count() const {
  // A text that ends with a break has a last start equal to its size, which is no line: "a\nb\n"
  // gives starts 0, 2, 4 and a count of 2.
  if (starts_.empty()) return 0;
  return static_cast<int>(starts_.back() == text_.size() ? starts_.size() - 1 : starts_.size());
}

std::size_t TListingLines::End(int line) const {
  const std::size_t begin = starts_[line];
  std::size_t end =
      static_cast<std::size_t>(line) + 1 < starts_.size() ? starts_[line + 1] : text_.size();
  if (end > begin && text_[end - 1] == '\n') --end;
  if (end > begin && text_[end - 1] == '\r') --end;
  return end;
}

void TListingLines::SplitFrom(std::size_t from) {
  const char* bytes = text_.data();
  const std::size_t size = text_.size();
  if (from == size) return;
  if (from == 0) {
    starts_.push_back(0);
  } else if (bytes[from - 1] == '\r' && bytes[from] == '\n') {
    // A CR LF split between two appends is one break.
    starts_.back() = static_cast<std::uint32_t>(from + 1);
    // The LF has been dealt with by moving the last start past it; scanning it again would add an
    // empty line. "a\r" then "\nb" turns starts 0, 2 into 0, 3.
    ++from;
  }
  for (std::size_t i = from; i < size; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c > '\r') continue;
    if (c == '\r') {
      if (i + 1 < size && bytes[i + 1] == '\n') ++i;
    } else if (c != '\n') {
      continue;
    }
    starts_.push_back(static_cast<std::uint32_t>(i + 1));
  }
}

}  // namespace tscsim
