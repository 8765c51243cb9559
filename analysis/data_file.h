// Reading a data file's text (a measured curve, a heating record, a table of
// levels) by one policy for every front end: regular files only, opened
// without waiting, never more than a cap held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/errors.h"

namespace tscsim {

// What keeps a file from being read, for a message in another language.
enum class EFileFault {
  Unopened,    // missing, or no right to read it
  NotRegular,  // a directory, a device (/dev/zero), a pipe: never read
  TooLarge,    // Bytes: its size, or what was read before the cap
  Unreadable,  // the read itself failed
};

class EDataFileError : public Exception {
 public:
  EDataFileError(EFileFault fault, std::string path, std::uintmax_t bytes,
                 const std::string& english)
      : Exception(path + ": " + english), Fault(fault), Path(std::move(path)), Bytes(bytes) {}
  EFileFault Fault;
  std::string Path;
  std::uintmax_t Bytes = 0;
};

// The whole text of the regular file at path, of at most maxBytes; throws
// EDataFileError otherwise. Opened without waiting (a named pipe would block)
// and checked on the open file itself, so nothing can be swapped in between:
//   "/dev/zero" -> EDataFileError {NotRegular, "/dev/zero: cannot be read: not a regular file"}.
std::string ReadDataFileText(const std::string& path, std::size_t maxBytes);

}  // namespace tscsim
