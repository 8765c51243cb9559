// Listing files: the bytes of the listing box (code page 932, CR LF after
// every line) written to and read from the file the user names.
#pragma once

#include <string>
#include <string_view>

#include "core/errors.h"

namespace tscsim {

// "ファイル <name> を作成できません"
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& fileName);
};

// "ファイル <name> は開けません"
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& fileName);
};

// "ストリームへの書き込みエラー"
class EWriteError : public Exception {
 public:
  EWriteError();
};

// "文字列の大きさが メモ の制限を越えました": a text larger than the listing box holds.
class EListingTooLarge : public Exception {
 public:
  EListingTooLarge();
};

// Writes bytes to fileName, replacing what it held. The new content takes the
// file's place only once it is written whole (a temporary file in the same
// folder, synced, then renamed over the file with the file's permissions), so
// a failed write leaves an existing file exactly as it was and no temporary
// file behind. A file the user may not write, or one with no write permission
// at all, is refused with EFCreateError, as is a name in a folder that does
// not exist or a folder's name; a failed write gives EWriteError. A file the
// user may write in a folder where they may create nothing is rewritten in
// place, as are devices and pipes.
void SaveListingFile(const std::string& fileName, std::string_view bytes);

// The file's bytes with every line break made CR LF. EFOpenError when it
// cannot be opened or read to its end; EListingTooLarge when the result would
// be longer than maxBytes (checked while reading, so a huge file is not read
// whole).
std::string LoadListingFile(const std::string& fileName, std::size_t maxBytes = std::string::npos);

// Every line break made CR LF: CR LF stays, a lone CR or LF becomes CR LF.
// The second byte of a double-byte code page 932 character is never taken for
// a line break.
//   "a\nb"   -> "a\r\nb"        "a\rb\r" -> "a\r\nb\r\n"
//   "\x81\x0A" -> "\x81\x0A"    (lead byte 0x81 keeps the byte after it)
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace tscsim
