/*
 * Keeps the listing as encoded bytes and converts only at the edges: UTF-8 lines on the way in,
 * decoded text on the way out.
 */
#include "presentation/listing_buffer.h"

#include <algorithm>

#include "presentation/code_page.h"
#include "presentation/listing_file.h"

namespace tscsim {

void TListingBuffer::AddLine(std::string_view utf8Line) {
  // Table rows are plain ASCII, the same in both encodings: no conversion.
  const bool ascii = std::all_of(utf8Line.begin(), utf8Line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    bytes_ += utf8Line;
  } else {
    bytes_ += Utf8ToCp932(utf8Line);
  }
  bytes_ += "\r\n";
}

void TListingBuffer::SetBytes(std::string bytes) {
  // Checked before the move, so a throw leaves the old content in place.
  if (bytes.size() > Capacity) throw EListingTooLarge();
  bytes_ = std::move(bytes);
}

std::string TListingBuffer::ShownText() const {
  const std::string_view bytes(bytes_);
  // Without a zero byte find gives npos, and substr then takes everything.
  return Cp932ToUtf8(bytes.substr(0, bytes.find('\0')));
}

}  // namespace tscsim
