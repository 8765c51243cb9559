/*
 * Saves and loads listings in a real folder and compares the bytes, then checks the line-break
 * rule and the in-memory buffer without touching the disk. The disk tests share a fixture that
 * gives each one an empty folder, so counting its files shows whether a save left something beside
 * its target. Saved contents are read back through a plain binary stream, not through the loader,
 * so saving is judged apart from line-break conversion.
 */
#include "presentation/listing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "presentation/listing_buffer.h"

namespace tscsim {
namespace {

namespace fs = std::filesystem;

class ListingFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep parallel runs apart; the removal below clears what
    // an earlier process with the same id may have left.
    folder_ =
        fs::temp_directory_path() / ("tscsim-listing-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::size_t FilesInFolder() const {
    return std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
  }

  fs::path folder_;
};

TEST_F(ListingFileTest, SavesTheBytesAsTheyAre) {
  // The order matters: the empty text follows a two-byte one, so it passes only if the old bytes
  // are gone.
  for (const std::string& bytes :
       {std::string("\r\n"), std::string(), std::string("a\r\nb"), std::string("x\0y", 3)}) {
    SaveListingFile(Path("out.txt"), bytes);
    EXPECT_EQ(Read(Path("out.txt")), bytes);
  }
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left
}

TEST_F(ListingFileTest, ReplacesALongerFileKeepingItsPermissions) {
  Write(Path("old.txt"), std::string(1000, 'x'));
  ::chmod(Path("old.txt").c_str(), 0640);
  SaveListingFile(Path("old.txt"), "new\r\n");
  EXPECT_EQ(Read(Path("old.txt")), "new\r\n");
  struct stat st {};
  ::stat(Path("old.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The user may write the file but create nothing beside it: the file is
// rewritten in place. As root the save runs in a child that is "nobody".
TEST_F(ListingFileTest, RewritesInPlaceWhereNoTemporaryFileCanBeMade) {
  Write(Path("open.txt"), "old content that is longer\r\n");
  ::chmod(Path("open.txt").c_str(), 0666);
  ::chmod(folder_.c_str(), 0555);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // it. The child leaves by _exit, so it never returns into the test framework or runs TearDown
    // on the folder its parent still uses.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    try {
      SaveListingFile(Path("open.txt"), "new\r\n");
      ::_exit(0);
    } catch (...) {
      ::_exit(1);
    }
  }
  // Once the child has ended, the folder is made writable again; otherwise TearDown could not
  // delete the file in it.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder_.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(Path("open.txt")), "new\r\n");
  EXPECT_EQ(FilesInFolder(), 1u);
}

// The faults of opening and saving are in file_fault_test.cpp.
TEST_F(ListingFileTest, LoadsTextWithEveryLineBreakCrLf) {
  Write(Path("lf.txt"), "a\nb\rc\r\nd");
  EXPECT_EQ(LoadListingFile(Path("lf.txt")), "a\r\nb\r\nc\r\nd");
}

TEST(NormalizeLineBreaks, MakesEveryLineBreakCrLf) {
  // A CR pairs only with an LF right after it: "\n\r" is two breaks, while "\r\r\n" is a lone CR
  // and then a pair.
  struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"\n\r", "\r\n\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\x81\n", "\x81\n"},  // the second byte of a double-byte character
      {"\x81\x40\n", "\x81\x40\r\n"},
      {"\xE0\r\n", "\xE0\r\r\n"},  // lead byte takes the CR; the LF stands alone
      {"a\x81", "a\x81"},          // a lead byte at the end
      {std::string("a\0\nb", 4), std::string("a\0\r\nb", 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeLineBreaks(c.in), c.out);
}

TEST(ListingBuffer, KeepsBytesAndShowsTextUpToTheFirstZeroByte) {
  TListingBuffer box;
  EXPECT_EQ(box.Bytes(), "\r\n");
  box.Clear();
  EXPECT_EQ(box.Bytes(), "");
  box.AddLine("　・積分精度 = 0.05");
  box.AddLine(" 200        1.5E-12");
  EXPECT_EQ(box.Bytes(),
            "\x81\x40\x81\x45\x90\xCF\x95\xAA\x90\xB8\x93\x78 = 0.05\r\n"
            " 200        1.5E-12\r\n");
  // The 13 bytes are the 12 written here and the literal's own closing zero. The byte 0x80 is
  // shown as U+FFFD, yet Bytes() keeps the full length, even after the refused SetBytes below.
  box.SetBytes(std::string("ok\x80\r\n\0hidden", 13));
  EXPECT_EQ(box.ShownText(), "ok\xEF\xBF\xBD\r\n");
  EXPECT_EQ(box.Bytes().size(), 13u);
  EXPECT_THROW(box.SetBytes(std::string(TListingBuffer::Capacity + 1, 'x')), EListingTooLarge);
  EXPECT_EQ(box.Bytes().size(), 13u);
}

}  // namespace
}  // namespace tscsim
