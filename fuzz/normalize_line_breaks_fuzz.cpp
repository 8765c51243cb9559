// Any bytes as a listing file's text: NormalizeLineBreaks changes nothing but
// line breaks, never cuts a double-byte character, and a second pass changes
// nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "presentation/listing_file.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Walks the input character by character (a lead byte with the byte after
// it is one character) and matches each against the output: a line break
// (CR LF, a lone CR, a lone LF) must stand there as CR LF, every other
// character must stand there unchanged.
void CheckOnlyLineBreaksChange(std::string_view in, std::string_view out) {
  std::size_t o = 0;
  for (std::size_t i = 0; i < in.size();) {
    std::string_view expected;
    std::size_t taken;
    if (IsLeadByte(in[i])) {
      taken = i + 1 < in.size() ? 2 : 1;
      expected = in.substr(i, taken);
    } else if (in[i] == '\r' || in[i] == '\n') {
      taken = in.substr(i, 2) == "\r\n" ? 2 : 1;
      expected = "\r\n";
    } else {
      taken = 1;
      expected = in.substr(i, 1);
    }
    Check(out.substr(o, expected.size()) == expected, "each character kept, each break CR LF",
          "at input byte " + std::to_string(i) + ": " + Escaped(in.substr(i, taken)));
    i += taken;
    o += expected.size();
  }
  Check(o == out.size(), "nothing added after the last character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string once = NormalizeLineBreaks(input);
  CheckOnlyLineBreaksChange(input, once);
  Check(NormalizeLineBreaks(once) == once, "a normalised text stays as it is", Escaped(input));
  return 0;
}
