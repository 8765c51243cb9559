// A text as the listing box shows it: UTF-8 bytes and where each line starts.
// Lines end with CR LF, LF or a lone CR; a break after the last line starts
// no further line, and an empty text has no line at all. Appending scans only
// the new bytes, so a run's listing can be split into lines while it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tscsim {

class TListingLines {
 public:
  TListingLines() = default;
  // The whole of utf8, split once.
  explicit TListingLines(std::string utf8);

  void Clear();
  // Room for this many bytes and lines in all, so that appending up to them
  // copies nothing.
  void Reserve(std::size_t bytes, std::size_t lines);
  // Throws std::length_error when the text would pass 4 GiB, leaving it as it was.
  void Append(std::string_view utf8);

  const std::string& Text() const { return text_; }
  int Count() const;
  // Byte range of a line's text without its break; line is in [0, Count()).
  std::size_t Begin(int line) const { return starts_[line]; }
  std::size_t End(int line) const;

 private:
  void SplitFrom(std::size_t from);

  std::string text_;
  // The start of the first line and the place after every break.
  std::vector<std::uint32_t> starts_;
};

}  // namespace tscsim
