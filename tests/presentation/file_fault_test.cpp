// Saving and opening listing files when something goes wrong: each fault ends
// in its own message and leaves the listing box and every file in the folder
// exactly as they were, with no temporary file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "presentation/code_page.h"
#include "presentation/listing_buffer.h"
#include "presentation/listing_file.h"

namespace tscsim {
namespace {

namespace fs = std::filesystem;

const std::string kWriteErrorMessage = "ストリームへの書き込みエラー";
const std::string kTooLargeMessage = "文字列の大きさが メモ の制限を越えました";

std::string CreateMessage(const std::string& name) {
  return "ファイル " + name + " を作成できません";
}
std::string OpenMessage(const std::string& name) {
  return "ファイル " + name + " は開けません";
}

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

std::string ReadBytes(const std::string& name) {
  std::string bytes;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<cannot open>";
  char buffer[65536];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  ::close(fd);
  return bytes;
}

void WriteBytes(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  ::chmod(name.c_str(), mode);
}

// Everything in a folder tree: kind, permissions and bytes of each entry.
using TFolderSnapshot = std::map<std::string, std::string>;

TFolderSnapshot Snapshot(const fs::path& folder) {
  TFolderSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string state = std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) state += ":" + ReadBytes(entry.path().string());
    snapshot[fs::relative(entry.path(), folder).string()] = state;
  }
  return snapshot;
}

// What Open does with the listing box: the file's text replaces the box's
// unless it is the same.
void OpenIntoBox(TListingBuffer& box, const std::string& name) {
  std::string text = LoadListingFile(name, TListingBuffer::Capacity);
  if (text != box.Bytes()) box.SetBytes(std::move(text));
}

// A listing box with a run's first lines, some of them Japanese.
TListingBuffer RunListing() {
  TListingBuffer box;
  box.Clear();
  box.AddLine("入力したパラメータ");
  box.AddLine("　・活性化エネルギー Et = 0.8 [ eV ]");
  box.AddLine(" 200        1.10697E-20");
  return box;
}

// Runs command, expects the exception type E with message, and checks that
// the box and the folder are as they were.
template <typename E>
void ExpectRefused(const std::function<void()>& command, const std::string& message,
                   const TListingBuffer& box, const std::string& boxBefore, const fs::path& folder,
                   const TFolderSnapshot& folderBefore) {
  try {
    command();
    ADD_FAILURE() << "no error; expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
  EXPECT_EQ(box.Bytes(), boxBefore) << "the listing box changed";
  EXPECT_EQ(Snapshot(folder), folderBefore) << "a file in the folder changed";
}

class FileFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tscsim-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // Files the user already has, which no failed command may touch.
    WriteBytes(Path("old.txt"), "old listing\r\n", 0640);
    WriteBytes(Path("readonly.txt"), "read-only listing\r\n", 0444);
    fs::create_directory(Path("sub"));
    WriteBytes(Path("sub/inner.txt"), "inner\r\n", 0600);
  }
  void TearDown() override {
    if (!mountPoint_.empty()) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      if (entry.is_directory()) fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // A tmpfs of a few pages at folder/name, or an empty string when this
  // process may not mount one.
  std::string MountSmallDisk(const std::string& name) {
    const std::string point = Path(name);
    fs::create_directory(point);
    if (::mount("tscsim-full", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=64k,mode=0755") != 0) {
      fs::remove(point);
      return {};
    }
    mountPoint_ = point;
    return point;
  }

  void ExpectSaveRefused(const std::string& name);
  void ExpectOpenRefused(const std::string& name);

  fs::path folder_;
  std::string mountPoint_;
};

// Save with the name the dialog gave: refused with the create error, the box
// and the folder as they were.
void FileFaultTest::ExpectSaveRefused(const std::string& name) {
  const TListingBuffer box = RunListing();
  ExpectRefused<EFCreateError>([&] { SaveListingFile(name, box.Bytes()); }, CreateMessage(name),
                               box, RunListing().Bytes(), folder_, Snapshot(folder_));
}

// Open with the name the dialog gave: refused with the open error, the box
// and the folder as they were.
void FileFaultTest::ExpectOpenRefused(const std::string& name) {
  TListingBuffer box = RunListing();
  ExpectRefused<EFOpenError>([&] { OpenIntoBox(box, name); }, OpenMessage(name), box,
                             RunListing().Bytes(), folder_, Snapshot(folder_));
}

TEST_F(FileFaultTest, SaveRefusesWhatCannotBeCreated) {
  const struct {
    const char* fault;
    std::function<std::string()> chooseName;  // the name as the dialog gives it
  } cases[] = {
      {"a read-only file", [&] { return Path("readonly.txt"); }},
      {"a folder that does not exist", [&] { return Path("missing/listing.txt"); }},
      {"a folder given as the file name", [&] { return Path("sub"); }},
      {"an empty name", [] { return std::string(); }},
      {"the folder removed after it was chosen",
       [&] {
         fs::create_directory(Path("gone"));
         const std::string name = Path("gone/listing.txt");
         fs::remove(Path("gone"));
         return name;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ExpectSaveRefused(c.chooseName());
  }
}

TEST_F(FileFaultTest, SaveRefusesAFolderWithoutTheRightToWrite) {
  if (RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  fs::create_directory(Path("locked"));
  ::chmod(Path("locked").c_str(), 0555);
  ExpectSaveRefused(Path("locked/listing.txt"));
}

TEST_F(FileFaultTest, SaveOnAFullDiskKeepsTheOldFile) {
  const std::string disk = MountSmallDisk("disk");
  if (disk.empty()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); the full device case below still runs";
  }
  WriteBytes(disk + "/listing.txt", "the listing saved before\r\n", 0640);
  const TFolderSnapshot before = Snapshot(folder_);
  TListingBuffer box = RunListing();
  for (int i = 0; i < 20000; ++i) box.AddLine(" 200        1.10697E-20");  // far beyond 64 KiB
  const std::string boxBefore = box.Bytes();

  for (const std::string& name : {disk + "/listing.txt", disk + "/new.txt"}) {
    SCOPED_TRACE(name);
    ExpectRefused<EWriteError>([&] { SaveListingFile(name, box.Bytes()); }, kWriteErrorMessage, box,
                               boxBefore, folder_, before);
  }
  // The space of the failed attempts is free again: a short listing still fits.
  SaveListingFile(disk + "/listing.txt", RunListing().Bytes());
  EXPECT_EQ(ReadBytes(disk + "/listing.txt"), RunListing().Bytes());
}

TEST_F(FileFaultTest, SaveToAFullDeviceIsAWriteError) {
  const TFolderSnapshot before = Snapshot(folder_);
  const TListingBuffer box = RunListing();
  ExpectRefused<EWriteError>([&] { SaveListingFile("/dev/full", box.Bytes()); }, kWriteErrorMessage,
                             box, RunListing().Bytes(), folder_, before);
}

TEST_F(FileFaultTest, SaveAfterTheChosenFileWasRemovedCreatesIt) {
  const std::string name = Path("old.txt");
  fs::remove(name);  // between the dialog and the write
  const TListingBuffer box = RunListing();
  SaveListingFile(name, box.Bytes());
  EXPECT_EQ(ReadBytes(name), box.Bytes());
  TFolderSnapshot expected = Snapshot(folder_);
  EXPECT_EQ(expected.count("old.txt"), 1u);
  EXPECT_EQ(expected.size(), 4u) << "no temporary file is left";
}

TEST_F(FileFaultTest, OpenRefusesWhatCannotBeRead) {
  const struct {
    const char* fault;
    std::function<std::string()> chooseName;
  } cases[] = {
      {"a file that does not exist", [&] { return Path("missing.txt"); }},
      {"a folder that does not exist", [&] { return Path("missing/listing.txt"); }},
      {"a folder given as the file name", [&] { return Path("sub"); }},
      {"the file removed after it was chosen",
       [&] {
         WriteBytes(Path("gone.txt"), "soon gone\r\n");
         fs::remove(Path("gone.txt"));
         return Path("gone.txt");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ExpectOpenRefused(c.chooseName());
  }
}

TEST_F(FileFaultTest, OpenRefusesAFileWithoutTheRightToRead) {
  if (RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  WriteBytes(Path("secret.txt"), "secret\r\n", 0200);
  ExpectOpenRefused(Path("secret.txt"));
}

// True when command returns or throws within seconds, run in a child process
// so that a hang cannot stop the tests.
bool EndsWithin(int seconds, const std::function<void()>& command) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    try {
      command();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status);
}

// A named pipe with nothing at its other end: opening it for reading or
// writing would wait for a partner that never comes; Open and Save end at
// once instead.
TEST_F(FileFaultTest, OpenAndSaveOfANamedPipeEndPromptly) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  EXPECT_TRUE(EndsWithin(5, [&] { LoadListingFile(Path("pipe"), TListingBuffer::Capacity); }));
  EXPECT_TRUE(EndsWithin(5, [&] { SaveListingFile(Path("pipe"), "listing\r\n"); }));
}

// A file of size bytes that are mostly a hole, ending in tail.
void WriteSparse(const std::string& name, std::size_t size, const std::string& tail) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size - tail.size())), 0);
  ASSERT_EQ(::lseek(fd, 0, SEEK_END), static_cast<off_t>(size - tail.size()));
  ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

TEST_F(FileFaultTest, OpenRefusesATextLargerThanTheBox) {
  // One byte over the capacity, and a file within it whose lone line feeds
  // grow beyond it when they become CR LF.
  WriteSparse(Path("huge.txt"), TListingBuffer::Capacity + 1, "end\r\n");
  WriteSparse(Path("grows.txt"), TListingBuffer::Capacity, "\n\n\n\n\n");
  for (const char* name : {"huge.txt", "grows.txt"}) {
    SCOPED_TRACE(name);
    TListingBuffer box = RunListing();
    ExpectRefused<EListingTooLarge>([&] { OpenIntoBox(box, Path(name)); }, kTooLargeMessage, box,
                                    RunListing().Bytes(), folder_, Snapshot(folder_));
  }
  TListingBuffer box = RunListing();
  ExpectRefused<EListingTooLarge>(
      [&] { box.SetBytes(std::string(TListingBuffer::Capacity + 1, 'x')); }, kTooLargeMessage, box,
      RunListing().Bytes(), folder_, Snapshot(folder_));
}

// Files that open: the box takes their bytes with every line break made
// CR LF, shows them up to the first zero byte, and Save writes the box's
// bytes back exactly; the opened file itself is not touched.
TEST_F(FileFaultTest, OddFilesOpenAndSaveBackByteForByte) {
  const std::string listing = Utf8ToCp932("入力したパラメータ");
  struct TCase {
    const char* content;
    std::string file;
    std::string boxBytes;
    std::string shown;  // UTF-8
  };
  const TCase cases[] = {
      {"zero bytes inside", listing + "\r\nshown" + std::string("\0hidden\r\n\0", 10),
       listing + "\r\nshown" + std::string("\0hidden\r\n\0", 10), "入力したパラメータ\r\nshown"},
      {"invalid code page 932 bytes",
       "a\x81\x20"
       "b\xFF\xA0\r\n\x85",
       "a\x81\x20"
       "b\xFF\xA0\r\n\x85",
       "a\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD\r\n\xEF\xBF\xBD"},
      {"CR-only line breaks", listing + "\r 200\r\r", listing + "\r\n 200\r\n\r\n",
       "入力したパラメータ\r\n 200\r\n\r\n"},
      {"LF-only line breaks", listing + "\n 200\n\n", listing + "\r\n 200\r\n\r\n",
       "入力したパラメータ\r\n 200\r\n\r\n"},
      {"a lead byte before a line feed", "\x81\n\r", "\x81\n\r\n", "\xEF\xBF\xBD\n\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.content);
    WriteBytes(Path("opened.txt"), c.file, 0640);
    const TFolderSnapshot before = Snapshot(folder_);
    TListingBuffer box = RunListing();
    OpenIntoBox(box, Path("opened.txt"));
    EXPECT_EQ(box.Bytes(), c.boxBytes);
    EXPECT_EQ(box.ShownText(), c.shown);
    EXPECT_EQ(Snapshot(folder_), before) << "opening changed a file";

    SaveListingFile(Path("saved.txt"), box.Bytes());
    EXPECT_EQ(ReadBytes(Path("saved.txt")), c.boxBytes);
    OpenIntoBox(box, Path("saved.txt"));
    EXPECT_EQ(box.Bytes(), c.boxBytes) << "a saved file opens to the same text";
    fs::remove(Path("saved.txt"));
    EXPECT_EQ(Snapshot(folder_), before) << "a temporary file was left";
  }
}

}  // namespace
}  // namespace tscsim
