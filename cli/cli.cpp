/*
 * Dispatches the subcommands and, without one, runs the basic calculation and writes its outputs.
 * ParseOptions gathers the typed texts, and RunCalculation then reports to a TCliView, which
 * streams the listing at once and keeps what later steps need. The check report, CSV and pictures
 * are made from the kept points after a completed run. Whether the view must keep the listing or
 * the points is therefore decided before the run starts.
 */
#include "cli/cli.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>

#include "analysis/curve_check.h"
#include "cli/analyze_command.h"
#include "cli/check_report.h"
#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "cli/file_messages.h"
#include "cli/fit_batch_command.h"
#include "cli/fit_command.h"
#include "cli/simulate_command.h"
#include "core/run_calculation.h"
#include "model/exact_run.h"
#include "presentation/code_page.h"
#include "presentation/curve_csv.h"
#include "presentation/listing.h"
#include "presentation/listing_file.h"
#include "presentation/number_format.h"

namespace tscsim {

namespace {

// The order is that of the texts in TInputTexts: a name's position here is the index its value is
// stored at. "start" is at position 3, so --start 200 sets texts[3]. Reordering one without the
// other would put values into the wrong fields.
constexpr std::array<std::string_view, 9> kFieldOptions = {
    "energy", "frequency", "density", "start", "end", "rate", "area", "step", "interval"};

constexpr std::string_view kUsage =
    "usage: tscsim-cli [--defaults] [--NAME TEXT | --NAME=TEXT]... [--decimal-separator C]\n"
    "                  [--output FILE] [--integral numeric|exact] [--check] [--csv FILE]\n"
    "                  [--png FILE] [--svg FILE]\n"
    "       tscsim-cli fit DATA --rate R --area S [--levels N] ... (fit --help)\n"
    "       tscsim-cli fit-batch FILE...|DIR... --rate R ... (fit-batch --help): each\n"
    "                  file fitted alone, on all cores, one JSON line per file\n"
    "       tscsim-cli simulate [--kinetics K] ... (simulate --help): other kinetics\n"
    "                  and heatings, in exact SI constants; --band-model FILE: traps,\n"
    "                  centres and free carriers through irradiation, pause and heating\n"
    "       tscsim-cli analyze METHOD DATA... [--rate R] ... (analyze --help)\n"
    "Runs the TSC calculation of one first-order trap level and prints its listing.\n"
    "  --energy      activation energy Et [eV]        --frequency  escape frequency [Hz]\n"
    "  --density     trap surface density Nt [cm-2]   --start      start temperature To [K]\n"
    "  --end         end temperature Te [K]           --rate       heating rate [K/min]\n"
    "  --area        electrode area S [mm2]           --step       integration step [K] (0.05)\n"
    "  --interval    temperature interval [K] (1)\n"
    "  --defaults    start from 0.8, 1e8, 10e12, 200, 400, 2, 1, 0.05, 1\n"
    "  --decimal-separator C   the separator of numbers (default: the locale's)\n"
    "  --output FILE           also write the listing file (code page 932, CR LF)\n"
    "  --integral exact        the temperature integral in closed form instead of the\n"
    "                          numerical sum of the run (numeric, the default)\n"
    "  --check                 a self-check of the curve on standard error (and in\n"
    "                          FILE.check.txt with --output): analytic peak, widths,\n"
    "                          peak-shape and initial-rise energies, integral error\n"
    "  --csv FILE              also write the curve as CSV (temperature, current)\n"
    "  --png FILE, --svg FILE  also draw the curve as the window's chart does\n"
    "Each TEXT is taken whole, as a field holds it.\n"
    "Exit status: 0 completed, 1 refused by a check, 2 a field is not a number or the\n"
    "computation failed, 64 usage error, 74 the output file could not be written.\n";

struct TOptions {
  TInputTexts texts = StartInputTexts;
  std::optional<char> separator;
  std::optional<std::string> output;
  std::optional<std::string> csv;
  std::vector<TPictureRequest> pictures;
  bool exactIntegral = false;
  bool check = false;
  bool help = false;
};

// The options that take a value. The field names are repeated from kFieldOptions, so a new field
// has to be added to both lists. "png" and "svg" are collected by PictureRequests and not by the
// loop in ParseOptions.
constexpr std::string_view kRunOptions[] = {
    "energy",   "frequency",         "density", "start", "end",      "rate", "area", "step",
    "interval", "decimal-separator", "output",  "csv",   "integral", "png",  "svg"};
constexpr std::string_view kRunFlags[] = {"defaults", "check"};

TOptions ParseOptions(const std::vector<std::string>& arguments) {
  const TCommandLine line = ReadCommandLine(arguments, kRunOptions, kRunFlags);
  // A subcommand is recognised only as the very first argument, so in "--check fit" the word fit
  // ends up here as unexpected.
  if (!line.Words.empty()) throw TUsageError("unexpected argument: " + line.Words.front());
  TOptions options;
  options.help = line.Help;
  options.check = line.HasFlag("check");
  // --defaults applies first, whatever its place, so that other options override it.
  if (line.HasFlag("defaults")) options.texts = DefaultInputTexts;
  // Values are applied in the order the reader lists them, so the last one for a given field
  // stands. The texts are stored unparsed; whether a field is a number is settled by the run, not
  // here.
  for (const auto& [name, value] : line.Values) {
    const auto field = std::find(kFieldOptions.begin(), kFieldOptions.end(), name);
    if (field != kFieldOptions.end()) {
      options.texts[field - kFieldOptions.begin()] = value;
    } else if (name == "decimal-separator") {
      options.separator = ReadSeparatorOption(value);
    } else if (name == "output") {
      options.output = value;
    } else if (name == "csv") {
      options.csv = value;
    } else if (name == "integral") {
      if (value != "numeric" && value != "exact") {
        throw TUsageError("--integral is numeric or exact, not " + value);
      }
      options.exactIntegral = value == "exact";
    }
  }
  options.pictures = PictureRequests(line);
  return options;
}

// Streams the listing to standard output and keeps it for --output.
class TCliView final : public TRunView {
 public:
  TCliView(std::ostream& out, std::ostream& err, char separator, bool keepListing, bool keepPoints)
      : out_(out),
        err_(err),
        separator_(separator),
        keepListing_(keepListing),
        keepPoints_(keepPoints) {}

  // Clears the kept copy alone; lines already streamed to out cannot be taken back.
  void ClearListing() override { listing_.clear(); }
  void AddListingLine(const std::string& line) override {
    // The stream gets a plain line feed, while the copy for the file gets CR LF, the line ending
    // the listing file uses.
    out_ << line << '\n';
    if (keepListing_) {
      listing_ += line;
      listing_ += "\r\n";
    }
  }
  void ClearCurve() override { points_.clear(); }
  void AddCurvePoint(const TCurvePoint& point) override {
    // Without keepPoints the points are dropped and points() stays empty, so anything new that
    // reads the curve after the run must also be added to the condition where the view is built.
    if (keepPoints_) points_.push_back(point);
  }
  void ShowPeak(const TCurvePeak& peak) override {
    peak_ = peak;
    hasPeak_ = true;
  }
  void ResetProgress() override {}
  // The filled progress bar serves as the sign of success: a run that returns without calling this
  // counts as refused.
  void FillProgress() override { completed_ = true; }
  void ShowError(const std::string& message) override { err_ << message << '\n'; }

  bool completed() const { return completed_; }
  const std::string& listing() const { return listing_; }
  const std::vector<TCurvePoint>& points() const { return points_; }
  void WritePeak() const {
    // If no peak was shown, a default-constructed one is printed, and the two lines appear in any
    // case.
    const TCurvePeak peak = hasPeak_ ? peak_ : TCurvePeak{};
    err_ << "peak temperature: " << FormatReal(peak.PeakTemperature, separator_) << " K\n";
    err_ << "peak current: " << FormatReal(peak.PeakCurrent, separator_) << " A\n";
  }

 private:
  // The streams are held by reference and must outlive the view.
  std::ostream& out_;
  std::ostream& err_;
  char separator_;
  bool keepListing_;
  bool keepPoints_;
  std::vector<TCurvePoint> points_;
  std::string listing_;  // UTF-8, each line followed by CR LF
  // Read only once hasPeak_ is set.
  TCurvePeak peak_;
  bool hasPeak_ = false;
  bool completed_ = false;
};

}  // namespace

int RunCli(const std::vector<std::string>& arguments, char localeSeparator, std::ostream& out,
           std::ostream& err) {
  if (!arguments.empty() && arguments.front() == "analyze") {
    // The subcommand's name is removed, so each command sees just its own arguments. Simulate
    // differs from the others in not receiving the locale's separator.
    return RunAnalyzeCommand({arguments.begin() + 1, arguments.end()}, localeSeparator, out, err);
  }
  if (!arguments.empty() && arguments.front() == "fit") {
    return RunFitCommand({arguments.begin() + 1, arguments.end()}, localeSeparator, out, err);
  }
  if (!arguments.empty() && arguments.front() == "fit-batch") {
    // The progress line only where someone watches it: the process's own
    // standard error, a terminal.
    const bool watched = &err == &std::cerr && isatty(STDERR_FILENO);
    return RunFitBatchCommand({arguments.begin() + 1, arguments.end()}, localeSeparator, out, err,
                              watched);
  }
  if (!arguments.empty() && arguments.front() == "simulate") {
    return RunSimulateCommand({arguments.begin() + 1, arguments.end()}, out, err);
  }
  TOptions options;
  try {
    options = ParseOptions(arguments);
  } catch (const TUsageError& usage) {
    err << "tscsim-cli: " << usage.what() << '\n' << kUsage;
    return ExitUsage;
  }
  if (options.help) {
    out << kUsage;
    return ExitCompleted;
  }

  const char separator = options.separator.value_or(localeSeparator);
  const TListingTexts listing(separator);
  // The listing is kept for --output, and the points for the self-check, the CSV or a picture. A
  // plain run keeps neither.
  TCliView view(out, err, separator, options.output.has_value(),
                options.check || options.csv || !options.pictures.empty());
  TRunEnvironment environment{separator, listing,
                              [&err](const std::string& report) { err << report << '\n'; }};
  if (options.exactIntegral) environment.Curve = ExactCurveMethod();

  // The status assumed until the run proves otherwise: it remains when RunCalculation returns
  // normally without having completed.
  int status = ExitRefused;
  try {
    RunCalculation(view, options.texts, environment);
    if (view.completed()) {
      view.WritePeak();
      status = ExitCompleted;
    }
  } catch (const Exception& failure) {
    // Pushes out the listing lines written so far, so that on a shared terminal the message
    // follows them.
    out.flush();
    err << failure.what() << '\n';
    status = ExitFailed;
  }
  out.flush();

  std::string checkReport;  // UTF-8, a line break after each line
  std::string csv;
  if (status == ExitCompleted && (options.check || options.csv)) {
    // The parameters are read again from the same texts with the same separator as the run, so the
    // CSV describes the run that produced the points.
    const TRunParameters params = ReadParameters(options.texts, separator);
    if (options.csv) {
      csv = FormatRunCsv(params, options.exactIntegral ? "exact" : "numeric", view.points(),
                         separator);
    }
  }
  if (options.check && status == ExitCompleted) {
    const TRunParameters params = ReadParameters(options.texts, separator);
    for (const std::string& line :
         FormatCheckReport(CheckCurve(params, view.points()), separator)) {
      checkReport += line + '\n';
    }
    err << checkReport;
  }

  // Writes one output file; false after reporting a failure.
  const auto save = [&err](const std::string& fileName, const std::string& bytes) {
    // The failure is reported here and the caller only gets a false, which lets several saves be
    // chained with a short-circuiting condition.
    try {
      SaveListingFile(fileName, bytes);
      return true;
    } catch (const Exception& failure) {
      ReportFileFailure(err, failure, fileName);
      return false;
    }
  };
  // The listing is saved whatever the status, so a refused or failed run still leaves the lines it
  // produced. The CSV and pictures require a completed run.
  if (options.output) {
    // The listing is kept in UTF-8 and converted only for the file; the check report is saved as
    // UTF-8. With --output run.txt the report goes to run.txt.check.txt, and it is not attempted
    // if the listing could not be saved.
    if (!save(*options.output, Utf8ToCp932(view.listing())) ||
        (!checkReport.empty() && !save(*options.output + ".check.txt", checkReport))) {
      return ExitOutputFailed;
    }
  }
  if (status == ExitCompleted) {
    if (options.csv && !save(*options.csv, csv)) return ExitOutputFailed;
    try {
      // The empty second list means no overlay: the picture shows the one curve of this run.
      SaveCurvePictures(view.points(), {}, separator, options.pictures);
    } catch (const Exception& failure) {
      err << failure.what() << '\n';
      return ExitOutputFailed;
    }
  }
  // A failed write has already returned by now, so this is the outcome of the run itself:
  // completed, refused or failed.
  return status;
}

}  // namespace tscsim
