/*
 * Fits many data files with one set of options and writes one line for each, in the order of the
 * files, whichever fit ends first. RunFitBatchCommand separates its own options from those of the
 * fit, expands folders and opens the output before FitAll starts its threads. The workers draw
 * file indexes from one atomic counter and store finished lines under a mutex; the calling thread
 * waits for the lines by index and writes them. FitFileLine turns a failed file into an error
 * line, so the others go on.
 */
#include "cli/fit_batch_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/fit_command.h"
#include "cli/fit_request.h"
#include "presentation/analysis_words.h"
#include "presentation/fit_batch_line.h"

namespace tscsim {

namespace {

constexpr std::string_view kBatchUsage =
    "usage: tscsim-cli fit-batch FILE...|DIR... --rate R (--area S | --units arbitrary)\n"
    "                  [--jobs N] [--output FILE] [the options of fit]\n"
    "Fits every data file alone (every file of each DIR, in name order) with the\n"
    "options of fit (see fit --help; one rate for all files; no --json, --csv, --png\n"
    "or --svg) and writes one JSON object per line and file, in the order given:\n"
    "  {\"file\": F, \"result\": {the JSON of fit}, \"data_warnings\": [...]}, or\n"
    "  {\"file\": F, \"error\": \"what is wrong\", \"status\": 2|65|66}\n"
    "A file that cannot be read or fitted is one error line; the others go on.\n"
    "  --jobs N       curves fitted at once (default: the number of cores)\n"
    "  --output FILE  the lines to FILE instead of standard output\n"
    "On a terminal, standard error shows the count, the rate and the time left.\n"
    "Exit status: 0 every file fitted, 2 some files not fitted, 64 usage error,\n"
    "74 the output file could not be written.\n";

constexpr unsigned MaxJobs = 1024;

struct TBatchOptions {
  std::vector<std::string> fitArguments;  // everything else, for the fit's reader
  std::optional<std::string> output;
  unsigned jobs = 0;  // 0: the number of cores
  bool help = false;
};

// Takes out the batch's own options and passes the rest on unchanged and in order; names not known
// here are left to ReadFitRequest.
TBatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  TBatchOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::optional<TOption> option = SplitOption(arguments[i]);
    if (arguments[i] == "--help" || arguments[i] == "-h") {
      options.help = true;
    } else if (option && option->name == "output") {
      options.output = TakeOptionValue(*option, arguments, i);
    } else if (option && option->name == "jobs") {
      const std::string text = TakeOptionValue(*option, arguments, i);
      std::size_t used = 0;
      unsigned long jobs = 0;
      try {
        // used counts the characters read: "4x" gives 1 of 2 and is refused, as are "0" and "1025"
        // by their range. Text without a number, or with one too large for the type, throws and is
        // refused through used = 0.
        jobs = std::stoul(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != text.size() || jobs < 1 || jobs > MaxJobs) {
        throw TUsageError("--jobs needs a whole number from 1 to " + std::to_string(MaxJobs) +
                          ", not " + text);
      }
      options.jobs = static_cast<unsigned>(jobs);
    } else {
      options.fitArguments.push_back(arguments[i]);
    }
  }
  return options;
}

// The files named, each folder replaced by its files (not those whose names
// start with a dot), in name order.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& names) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    std::error_code error;
    // A name that does not exist is no folder either: it stays in the list and is left to the
    // fitting step.
    if (!std::filesystem::is_directory(name, error)) {
      files.push_back(name);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator(name, error)) {
      if (entry.path().filename().string().starts_with('.')) continue;
      // Subfolders are not entered. An entry that cannot be examined is skipped, and its separate
      // error code leaves the folder's own untouched.
      if (std::error_code e; entry.is_regular_file(e)) inside.push_back(entry.path().string());
    }
    if (error) throw TUsageError(name + ": the folder cannot be read");
    // A folder is listed in no set order. The sort compares text, so "c10.txt" comes before
    // "c2.txt"; it covers one folder at a time, which keeps the order of the names given.
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

// What err received for one file, without the path before it and the last
// line break: "a.txt: cannot be read\n" -> "cannot be read".
std::string MessageOf(const std::string& path, const std::string& said) {
  std::string message = said.starts_with(path + ": ") ? said.substr(path.size() + 2) : said;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace

// Reads and fits one file and returns its line, with ok telling a result from an error. It runs on
// several threads at once, so request is only read and messages go to a stream of its own, whose
// text is used when TUnread is caught.
std::string FitFileLine(const std::string& path, const TFitRequest& request, bool& ok) {
  const auto failed = [&](const std::string& message, int status) {
    ok = false;
    return FitBatchErrorLine(path, message, status);
  };
  std::ostringstream said;
  try {
    TMeasuredCurve curve = ReadMeasuredCurve(ReadFitDataFile(path, said), request.Read);
    // The notes must be taken before curve is moved into the fit's data below.
    const std::vector<std::string> notes = DataRepairWords(curve.Repairs, ELanguage::English);
    // The batch runs its fits in parallel: each on one thread.
    TFitSettings settings = request.Settings;
    settings.Threads = 1;
    const TFitResult fit = FitCurves({FitDataOf(std::move(curve), request, 0, said)}, settings);
    ok = true;
    return FitBatchLine(path, fit, notes);
  } catch (const TUnread& unread) {
    return failed(MessageOf(path, said.str()), unread.Status);
  } catch (const EDataError& bad) {
    return failed(DataErrorWords(bad, ELanguage::English, EAdvice::CommandLine), ExitDataError);
  } catch (const Exception& failure) {
    return failed(failure.what(), ExitFailed);
  } catch (const std::bad_alloc&) {
    return failed("out of memory", ExitFailed);
  }
}

namespace {

// "  37/1000 curves, 12.3 curves/s, 1 min 18 s left"
std::string ProgressText(std::size_t done, std::size_t total, double seconds) {
  const double rate = seconds > 0 ? done / seconds : 0;
  char text[160];
  if (rate > 0 && done < total) {
    // 963 curves left at 12.3 a second are 78 s, shown as 1 min 18 s. With no curve done the rate
    // is 0, and the condition keeps this division from being reached.
    const long left = std::lround((total - done) / rate);
    std::snprintf(text, sizeof text, "\r%zu/%zu curves, %.1f curves/s, %ld min %02ld s left ", done,
                  total, rate, left / 60, left % 60);
  } else {
    std::snprintf(text, sizeof text, "\r%zu/%zu curves, %.1f curves/s            ", done, total,
                  rate);
  }
  return text;
}

// Fits the files on jobs threads and writes their lines in the files' order
// as soon as each is ready, so that only the lines not yet written are held.
bool FitAll(const std::vector<std::string>& files, const TFitRequest& request, unsigned jobs,
            std::ostream& out, std::ostream& err, bool showProgress) {
  std::vector<std::string> lines(files.size());
  std::vector<char> ready(files.size(), 0), fitted(files.size(), 0);
  std::mutex mutex;
  std::condition_variable readyChanged;
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    // next++ hands each index to one worker; a worker that draws an index past the end stops.
    for (std::size_t i; (i = next++) < files.size();) {
      bool ok = false;
      std::string line = FitFileLine(files[i], request, ok);
      // The lock is taken after the fit, so the fits themselves run side by side.
      const std::lock_guard lock(mutex);
      lines[i] = std::move(line);
      fitted[i] = ok;
      ready[i] = 1;
      readyChanged.notify_all();
    }
  };
  // Declared after everything the workers use: a jthread joins when destroyed, and this list is
  // destroyed first, so no worker outlives the lines or the mutex.
  std::vector<std::jthread> workers;
  for (unsigned j = 0; j < std::min<std::size_t>(jobs, files.size()); ++j)
    workers.emplace_back(work);

  const auto start = std::chrono::steady_clock::now();
  bool all = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::unique_lock lock(mutex);
    // The wait ends when line i is ready or after 250 ms, which only refreshes the progress text.
    // The count shown is i, the lines already written, so a slow file holds it back even when
    // later ones are finished.
    while (!readyChanged.wait_for(lock, std::chrono::milliseconds(250), [&] { return ready[i]; })) {
      if (showProgress) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        err << ProgressText(i, files.size(), elapsed.count()) << std::flush;
      }
    }
    const std::string line = std::move(lines[i]);
    lines[i] = std::string();
    all = all && fitted[i];
    lock.unlock();
    // Written after the unlock, so slow output does not hold up workers that have a line to store.
    out << line << '\n';
  }
  if (showProgress) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    err << ProgressText(files.size(), files.size(), elapsed.count()) << '\n';
  }
  return all;
}

}  // namespace

int RunFitBatchCommand(const std::vector<std::string>& arguments, char localeSeparator,
                       std::ostream& out, std::ostream& err, bool showProgress) {
  TBatchOptions options;
  TFitRequest request;
  std::vector<std::string> files;
  try {
    options = ParseBatchOptions(arguments);
    // Help is answered before the fit's options are read, so it needs neither files nor a rate.
    if (options.help) {
      out << kBatchUsage;
      return ExitCompleted;
    }
    request = ReadFitRequest(options.fitArguments, localeSeparator);
    if (request.Rates.size() != 1) {
      throw TUsageError("fit-batch takes one --rate, for every file");
    }
    files = ExpandFolders(request.Data);
  } catch (const TUsageError& usage) {
    err << "tscsim-cli fit-batch: " << usage.what() << '\n' << kBatchUsage;
    return ExitUsage;
  }
  // hardware_concurrency may return 0 when the number is not known; max turns that into one job.
  const unsigned jobs =
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());

  std::ofstream file;
  if (options.output) {
    // Opened before the first fit, so a path that cannot be written is reported before any time is
    // spent. An existing file is emptied here.
    file.open(*options.output, std::ios::binary | std::ios::trunc);
    if (!file) {
      err << *options.output << ": cannot be written\n";
      return ExitOutputFailed;
    }
  }
  std::ostream& lines = options.output ? file : out;
  const bool all = FitAll(files, request, jobs, lines, err, showProgress);
  // A buffered write may fail only when flushed, so the stream is checked after this. In the exit
  // status a failed output outranks files that were not fitted.
  lines.flush();
  if (!lines) {
    err << (options.output ? *options.output : "standard output") << ": cannot be written\n";
    return ExitOutputFailed;
  }
  return all ? ExitCompleted : ExitFailed;
}

}  // namespace tscsim
