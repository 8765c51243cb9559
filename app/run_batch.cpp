#include "app/run_batch.h"

#include <algorithm>

#include "presentation/code_page.h"

namespace tscsim {

void TRunBatch::AddLine(std::string_view utf8Line) {
  const std::size_t from = Listing.Bytes().size();
  Listing.AddLine(utf8Line);
  ++Lines;
  const std::string_view added = std::string_view(Listing.Bytes()).substr(from);
  const bool ascii = std::all_of(added.begin(), added.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && shownIsBytes_) return;
  if (shownIsBytes_) {
    shownText_.assign(Listing.Bytes(), 0, from);
    shownIsBytes_ = false;
  }
  // A line with its break decodes on its own as it would within the whole.
  if (ascii) {
    shownText_ += added;
  } else {
    shownText_ += Cp932ToUtf8(added);
  }
}

}  // namespace tscsim
