// Any bytes as a file the user opens: Open shows it in the listing box and
// Save writes the box back. The file is read as its bytes with the line
// breaks made CR LF, the box shows it without failing, and the saved file
// holds exactly the box's bytes, with no temporary file left beside it.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "presentation/listing_buffer.h"
#include "presentation/listing_file.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

// A folder of its own for the files of this process, removed at exit.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tscsim-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "a work folder can be made", pattern);
    static std::string removeAtExit;
    removeAtExit = pattern;
    std::atexit([] { std::filesystem::remove_all(removeAtExit); });
    return pattern;
  }();
  return folder;
}

void WriteRaw(const std::string& name, std::string_view bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "the input file can be written", name);
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
        "the input file is written whole");
  ::close(fd);
}

std::string ReadRaw(const std::string& name) {
  std::string bytes;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  Check(fd >= 0, "the saved file can be read", name);
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  ::close(fd);
  return bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t length = b < 0x80           ? 1
                         : (b >> 5) == 0x6  ? 2
                         : (b >> 4) == 0xE  ? 3
                         : (b >> 3) == 0x1E ? 4
                                            : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string opened = WorkFolder() + "/opened.txt";
  const std::string saved = WorkFolder() + "/saved.txt";
  WriteRaw(opened, input);
  // Save both creates a new file and replaces an existing one.
  if (size % 2 == 1) ::unlink(saved.c_str());

  const std::string loaded = LoadListingFile(opened, TListingBuffer::Capacity);
  Check(loaded == NormalizeLineBreaks(input), "a file is read as its normalised bytes");
  if (!loaded.empty()) {
    try {
      LoadListingFile(opened, loaded.size() - 1);
      Fail("a text over the limit is refused");
    } catch (const EListingTooLarge&) {
    }
  }

  TListingBuffer box;
  box.SetBytes(loaded);
  Check(box.Bytes() == loaded, "the box holds the bytes it was given");
  const std::string shown = box.ShownText();
  Check(IsValidUtf8(shown), "the box shows valid text", Escaped(shown));
  Check(shown.find('\0') == std::string::npos, "the box shows nothing from a zero byte on");

  SaveListingFile(saved, box.Bytes());
  Check(ReadRaw(saved) == loaded, "the saved file holds the box's bytes exactly");
  Check(FolderEntries(WorkFolder()) == std::vector<std::string>{"opened.txt", "saved.txt"},
        "no temporary file is left beside the saved one");
  Check(LoadListingFile(saved, TListingBuffer::Capacity) == loaded,
        "a saved listing opens to the same text");
  return 0;
}
