/*
 * Reads a regular file whole into a string under a size cap, and reports each refusal as an
 * EDataFileError with its own fault. The checks are made on the open descriptor, and the cap is
 * applied to the reported size and again to the bytes as they arrive.
 */
#include "analysis/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tscsim {

namespace {

[[noreturn]] void TooLarge(const std::string& path, std::uintmax_t bytes, std::size_t maxBytes) {
  throw EDataFileError(EFileFault::TooLarge, path, bytes,
                       std::to_string(bytes) + " bytes; a curve may have " +
                           std::to_string(maxBytes >> 20) + " MiB at most");
}

}  // namespace

std::string ReadDataFileText(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw EDataFileError(EFileFault::Unopened, path, 0, "cannot be read");
  // Closes the descriptor on every way out, the throws below included.
  struct TClose {
    int fd;
    ~TClose() { ::close(fd); }
  } closeAtEnd{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    throw EDataFileError(EFileFault::NotRegular, path, 0, "cannot be read: not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) TooLarge(path, info.st_size, maxBytes);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EDataFileError(EFileFault::Unreadable, path, 0, "cannot be read");
    if (got == 0) break;
    // Tested before appending, so text never grows past maxBytes.
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) {  // grown since it was opened
      TooLarge(path, text.size() + static_cast<std::size_t>(got), maxBytes);
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace tscsim
