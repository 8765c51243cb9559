/*
 * Finds the separate picture program, feeds it the encoded points on standard input and waits for
 * it to end. Formats and file names go to it as arguments; what it says on standard error is
 * caught in a second temporary file and becomes the exception's text if it fails. Both temporary
 * files close by themselves on every way out.
 */
#include "cli/curve_picture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/errors.h"

extern char** environ;

namespace tscsim {

namespace {

namespace fs = std::filesystem;

constexpr const char* PictureProgramName = "tscsim-picture";

// The S_ISREG test is needed because a folder can carry the execute permission too.
bool IsExecutableFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The picture program: beside this program, in ../libexec/tscsim/ of an
// installed prefix, or where this build put it. Never looked up on PATH, so no
// setting of the caller's can choose which program draws.
std::optional<fs::path> PictureProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  std::vector<fs::path> candidates;
  if (!error) {
    // For /usr/bin/tscsim-cli the first two candidates are /usr/bin/tscsim-picture and
    // /usr/libexec/tscsim/tscsim-picture; the first executable one is taken.
    candidates.push_back(self.parent_path() / PictureProgramName);
    candidates.push_back(self.parent_path().parent_path() / "libexec" / "tscsim" /
                         PictureProgramName);
  }
#ifdef TSCSIM_PICTURE_PROGRAM
  candidates.emplace_back(TSCSIM_PICTURE_PROGRAM);
#endif
  for (const fs::path& candidate : candidates) {
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TTemporaryFile = std::unique_ptr<std::FILE, TFileCloser>;

// A file that is gone from its folder already and vanishes once closed.
TTemporaryFile TemporaryFile() {
  TTemporaryFile file(std::tmpfile());
  if (!file) throw Exception("no temporary file for the picture could be created");
  return file;
}

std::string ReadAll(std::FILE* file) {
  // The child's writes leave the offset it shares with this file at the end, so reading must go
  // back to the start.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

}  // namespace

bool CanDrawPictures() {
  return PictureProgram().has_value();
}

void SaveCurvePictures(const std::vector<TCurvePoint>& points,
                       const std::vector<TCurvePoint>& overlay, char decimalSeparator,
                       const std::vector<TPictureRequest>& requests) {
  if (requests.empty()) return;
  const std::optional<fs::path> program = PictureProgram();
  if (!program) throw Exception("this tscsim-cli was built without pictures");

  std::vector<std::string> arguments = {PictureProgramName, "--decimal-separator",
                                        std::string(1, decimalSeparator)};
  for (const TPictureRequest& request : requests) {
    arguments.push_back(request.Format == TPictureFormat::Png ? "--png" : "--svg");
    arguments.push_back(request.FileName);
  }
  std::vector<char*> argv;
  // argv points into the strings of arguments, so that list must be complete before this loop and
  // outlive the spawn; a later push_back could move the strings. The null pointer marks the end
  // for posix_spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const TTemporaryFile input = TemporaryFile();
  const std::string data = EncodePicturePoints(points, overlay);
  // The child reads the descriptor, not this FILE's buffer, so the points must be flushed first.
  // The rewind then puts the shared offset back to the start; without it the child would meet the
  // end of the file at once.
  if (std::fwrite(data.data(), 1, data.size(), input.get()) != data.size() ||
      std::fflush(input.get()) != 0) {
    throw Exception("the picture's points could not be written to a temporary file");
  }
  std::rewind(input.get());
  // Unlike a pipe, a file needs no reader, so a long message cannot block the child while this
  // side is still waiting for it.
  const TTemporaryFile messages = TemporaryFile();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(messages.get()), STDERR_FILENO);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw Exception(program->string() + ": the picture program could not start");

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // EINTR means that a signal interrupted the wait and the child may still be running, so the
    // loop waits again.
    if (errno != EINTR) throw Exception("the picture program was lost");
  }
  // An end by a signal counts as a failure, like a nonzero exit status.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string message = ReadAll(messages.get());
  while (!message.empty() && message.back() == '\n') message.pop_back();
  if (message.empty()) message = "the picture program failed";
  throw Exception(message);
}

}  // namespace tscsim
