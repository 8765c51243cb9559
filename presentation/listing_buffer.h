// The content of the listing box as the bytes of a listing file (code page
// 932, CR LF after every line). The box shows these bytes decoded; Save writes
// them back unchanged, so an opened file is saved again byte for byte even
// where it holds bytes that are not valid code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tscsim {

class TListingBuffer {
 public:
  // The most the box holds; Open refuses a larger text (EListingTooLarge).
  static constexpr std::size_t Capacity = 64 * 1024 * 1024;

  // The box at program start holds one empty line.
  TListingBuffer() : bytes_("\r\n") {}

  // No line at all, not even an empty one.
  void Clear() { bytes_.clear(); }
  // Room for this many bytes in all, so that appending up to them copies nothing.
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

  // Appends a UTF-8 line (no line break) and CR LF.
  void AddLine(std::string_view utf8Line);
  // Appends lines already in the buffer's form, such as another buffer's Bytes().
  void AppendBytes(std::string_view bytes) { bytes_ += bytes; }

  // Replaces the whole content with bytes (an opened file, already
  // normalised). Throws EListingTooLarge beyond Capacity, leaving the content.
  void SetBytes(std::string bytes);

  const std::string& Bytes() const { return bytes_; }

  // What the box shows: the bytes up to the first zero byte, decoded from
  // code page 932 to UTF-8, with U+FFFD for each byte that is not valid.
  std::string ShownText() const;

 private:
  std::string bytes_;
};

}  // namespace tscsim
