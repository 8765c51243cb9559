// Conversion between the program's UTF-8 texts and the code page 932
// (Shift-JIS) bytes of listing files.
#pragma once

#include <string>
#include <string_view>

namespace tscsim {

// UTF-8 to code page 932. A character that code page 932 cannot hold
// becomes "?"; the program's own texts all have a code page 932 form.
std::string Utf8ToCp932(std::string_view utf8);

// Code page 932 to UTF-8. A byte that does not begin a valid character
// becomes U+FFFD; decoding goes on with the next byte, so nothing else is lost.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace tscsim
