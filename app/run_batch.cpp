#include "app/run_batch.h"

#include <algorithm>

#include "presentation/code_page.h"

namespace tscsim {

void TRunBatch::AddLine(std::string_view utf8Line) {
  const std::size_t from = Listing.Bytes().size();
  Listing.AddLine(utf8Line);
  const std::string_view added = std::string_view(Listing.Bytes()).substr(from);
  // ASCII reads the same in both encodings; a line with a break after it
  // decodes on its own as it would within the whole text.
  const bool ascii = std::all_of(added.begin(), added.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    ShownText += added;
  } else {
    ShownText += Cp932ToUtf8(added);
  }
  ++Lines;
}

}  // namespace tscsim
