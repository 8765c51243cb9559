#include "presentation/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "core/errors.h"

namespace tscsim {

namespace {

// One iconv conversion descriptor, closed when it goes out of scope.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : from_(from), cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      // A system without the code page (glibc without its gconv modules).
      throw Exception(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~TConverter() { iconv_close(cd_); }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // Appends input converted to output, replacing each input byte that cannot
  // be converted (or that ends the input in the middle of a character) by
  // replacement.
  void Append(std::string_view input, std::string_view replacement, std::string& output) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t done = iconv(cd_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, out - buffer);
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // EILSEQ or EINVAL: skip one byte of input (one character for UTF-8 input).
        output += replacement;
        std::size_t skip = 1;
        if (std::string_view(from_) == "UTF-8") {
          while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        }
        in += skip;
        inLeft -= skip;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
  }

 private:
  const char* from_;
  iconv_t cd_;
};

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  std::string output;
  output.reserve(utf8.size() + 16);
  TConverter("CP932", "UTF-8").Append(utf8, "?", output);
  return output;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  // Bytes below 0x80 stand for the same ASCII characters in both encodings,
  // and listings are mostly ASCII table rows: those are copied as they are and
  // only the stretches around other bytes go through iconv. A stretch ends
  // after two ASCII bytes in a row, where a character has surely ended (the
  // second byte of a double-byte character may be ASCII, a first byte never).
  std::string output;
  output.reserve(cp932.size() + cp932.size() / 2 + 16);
  std::optional<TConverter> converter;
  std::size_t i = 0;
  while (i < cp932.size()) {
    std::size_t ascii = i;
    while (ascii < cp932.size() && IsAscii(cp932[ascii])) ++ascii;
    output.append(cp932.substr(i, ascii - i));
    if (ascii == cp932.size()) break;
    std::size_t end = ascii + 1;
    while (end < cp932.size() && !(IsAscii(cp932[end]) && IsAscii(cp932[end - 1]))) ++end;
    if (!converter) converter.emplace("UTF-8", "CP932");
    converter->Append(cp932.substr(ascii, end - ascii), "\xEF\xBF\xBD", output);
    i = end;
  }
  return output;
}

}  // namespace tscsim
