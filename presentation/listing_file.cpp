#include "presentation/listing_file.h"

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace tscsim {

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception("ファイル " + fileName + " を作成できません") {}
EFOpenError::EFOpenError(const std::string& fileName)
    : Exception("ファイル " + fileName + " は開けません") {}
EWriteError::EWriteError() : Exception("ストリームへの書き込みエラー") {}
EListingTooLarge::EListingTooLarge() : Exception("文字列の大きさが メモ の制限を越えました") {}

namespace {

// Closes a descriptor when it goes out of scope.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() { Close(); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Returns false when closing reports an error (a delayed write failure).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes bytes over what the file holds. Used where no temporary file can
// take its place: a device or pipe (/dev/null, a terminal), or a file the user
// may write in a folder they may not. A pipe that nobody reads is refused at
// once instead of waiting for a reader.
void WriteInPlace(const std::string& fileName, std::string_view bytes) {
  TFileDescriptor file(::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) throw EFCreateError(fileName);
  ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  if (!WriteAll(file.get(), bytes) || !file.Close()) throw EWriteError();
}

std::string FolderOf(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::dirname(copy.data());
}

std::string BaseNameOf(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::basename(copy.data());
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void SaveListingFile(const std::string& fileName, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(fileName.c_str(), &existing) == 0;
  std::string target = fileName;
  mode_t mode = NewFileMode();
  if (exists) {
    if (S_ISDIR(existing.st_mode)) throw EFCreateError(fileName);
    if (!S_ISREG(existing.st_mode)) return WriteInPlace(fileName, bytes);
    // The user must be allowed to write the file itself, not only its folder:
    // replacing it by rename must not get around a read-only file.
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw EFCreateError(fileName);
    if (TFileDescriptor probe(::open(fileName.c_str(), O_WRONLY | O_CLOEXEC)); !probe.valid()) {
      throw EFCreateError(fileName);
    }
    // A link is followed, so that the file it points to is replaced, not the link.
    if (char* resolved = ::realpath(fileName.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
    mode = existing.st_mode & 07777;
  }

  std::string temporaryName = FolderOf(target) + "/." + BaseNameOf(target) + ".XXXXXX";
  TFileDescriptor temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
  if (!temporary.valid()) {
    if (exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(fileName, bytes);
    throw EFCreateError(fileName);
  }
  const auto discard = [&] {
    temporary.Close();
    ::unlink(temporaryName.c_str());
  };

  if (::fchmod(temporary.get(), mode) != 0) {
    discard();
    throw EFCreateError(fileName);
  }
  if (exists) {
    // Keeps the owner where allowed (as root); an ordinary user owns the new file.
    [[maybe_unused]] const int kept = ::fchown(temporary.get(), existing.st_uid, existing.st_gid);
  }
  if (!WriteAll(temporary.get(), bytes) || ::fsync(temporary.get()) != 0 || !temporary.Close()) {
    discard();
    throw EWriteError();
  }
  if (::rename(temporaryName.c_str(), target.c_str()) != 0) {
    ::unlink(temporaryName.c_str());
    throw EFCreateError(fileName);
  }
}

std::string LoadListingFile(const std::string& fileName, std::size_t maxBytes) {
  // Opening does not wait for a pipe's writer; a pipe or socket is no file
  // to show and is refused.
  TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) throw EFOpenError(fileName);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    throw EFOpenError(fileName);
  }
  ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(fileName);  // a folder, or a read that fails part way
    }
    if (got == 0) break;
    // Normalising never shortens a text, so a file already over the limit is refused here.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) throw EListingTooLarge();
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  std::string normalized = NormalizeLineBreaks(bytes);
  if (normalized.size() > maxBytes) throw EListingTooLarge();
  return normalized;
}

std::string NormalizeLineBreaks(std::string_view text) {
  const auto isLeadByte = [](unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  };
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isLeadByte(static_cast<unsigned char>(c))) {
      out += c;
      if (i + 1 < text.size()) out += text[++i];
    } else if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tscsim
