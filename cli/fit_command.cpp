/*
 * Carries a fit from the words of the command line to its report, with an exit status for each
 * kind of failure. Each data file is read and turned into a TFitData, in the order the files are
 * named, since a file's position picks its heating rate; only when all are read does FitCurves see
 * them together. The report or JSON goes to out, while messages and warnings go to err. Files are
 * saved last, so a failed save still leaves the result on out.
 */
#include "cli/fit_command.h"
#include "cli/fit_command_line.h"
#include "cli/fit_request.h"

#include <ostream>

#include "analysis/curve_fit.h"
#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "analysis/simulation_input.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "model/constants.h"
#include "model/heating.h"
#include "presentation/analysis_words.h"
#include "presentation/curve_csv.h"
#include "presentation/fit_report.h"
#include "presentation/listing_file.h"

namespace tscsim {

namespace {

constexpr std::string_view kFitUsage =
    "usage: tscsim-cli fit DATA... (--rate R[,R...] | --heating FILE)\n"
    "                  (--area S | --units arbitrary)\n"
    "                  [--levels N|auto] [--background KIND] [--weights KIND]\n"
    "                  [--sigma-column N] [--kinetics K[,K...]] [--order B]\n"
    "                  [--mixing A] [--start T] [--heating linear|hyperbolic|FILE]\n"
    "                  [--rate-unit K/min|K/s] [--temperature-unit K|C]\n"
    "                  [--current-scale F] [--columns T,I] [--decimal-separator C]\n"
    "                  [--json FILE|-] [--csv FILE] [--png FILE] [--svg FILE]\n"
    "Fits the energy, escape frequency and trap density of N trap levels\n"
    "(default 1) to the measured curve in DATA; with several DATA files (one rate\n"
    "each) energy and frequency are shared and each curve has its densities.\n"
    "  DATA          columns of temperature and current, separated by blanks, tabs,\n"
    "                commas or semicolons; '#' starts a comment; a header line is\n"
    "                allowed; repeated temperatures are averaged, NaN rows skipped,\n"
    "                a falling file turned round, a log jittering back and forth\n"
    "                within its own noise sorted (each said, and in --json as\n"
    "                data_warnings); regular files only\n"
    "  --rate        heating rate(s) [K/min]          --area    electrode area [mm2]\n"
    "  --levels      number of trap levels (1), or auto (chosen by BIC, up to 10)\n"
    "  --background  none|constant|linear|exponential|auto (none)\n"
    "  --weights     none|poisson|relative (none); --sigma-column N reads sigmas\n"
    "  --kinetics    first|second|general|mixed|gaussian|otor|exponential (first),\n"
    "                one for every level or a list, one per level (first,second);\n"
    "                general order fits the order b in (1, 3] and reports the\n"
    "                frequency as s'' (s' n0^(b-1)); mixed order fits alpha in\n"
    "                [0, 1] and reports s' (n0 + m); gaussian fits the width sigma\n"
    "                [eV] of a normal distribution of E around the reported energy;\n"
    "                exponential fits the width sigma [eV] of exp(-(E' - E)/sigma)\n"
    "                above the reported energy (the threshold); otor (one trap,\n"
    "                one recombination centre) fits the retrapping ratio R in\n"
    "                [1e-4, 1e4] (as ln R) at the filling F and reports s\n"
    "  --order B     fix b of general order     --mixing A  fix alpha of mixed order\n"
    "  --retrapping R  fix R of otor            --filling F  F = n0/N of otor (1)\n"
    "  --units       si (A, cm-2) or arbitrary (glow curves: a scale per level)\n"
    "  --start       where heating started [K] (the first data temperature)\n"
    "  --heating     linear (default); hyperbolic (1/T falling linearly in time,\n"
    "                --rate at the start); or FILE, a record of the run's heating\n"
    "                (time [s], temperature in --temperature-unit), which gives\n"
    "                the rate: no --rate then\n"
    "  --temperature-unit K|C   the data's temperatures (K)\n"
    "  --current-scale F        A per unit of the current column (1; 1e-12 for pA)\n"
    "  --columns T,I            the columns of temperature and current (1,2)\n"
    "  --decimal-separator C    the data file's separator (default: the locale's);\n"
    "                numbers on the command line are always written with a point\n"
    "  --json FILE   also write the result as JSON ('-': standard output only)\n"
    "  --csv FILE    also write data, fit, residuals, levels and background as CSV\n"
    "  --png FILE, --svg FILE  also draw the data (red) and the fit (blue)\n"
    "Exit status: 0 fitted, 2 the fit failed, 64 usage error, 65 bad data,\n"
    "66 DATA cannot be read, 74 an output file could not be written.\n";

}  // namespace

// Says the reason on err here and throws only a status, so whoever catches TUnread returns the
// status and prints nothing more. A file over MaxDataBytes counts as bad data (65), every other
// read fault as no input (66).
std::string ReadFitDataFile(const std::string& path, std::ostream& err) {
  try {
    return ReadDataFileText(path, MaxDataBytes);
  } catch (const EDataFileError& unread) {
    err << unread.what() << '\n';
    throw TUnread{unread.Fault == EFileFault::TooLarge ? ExitDataError : ExitNoInput};
  }
}

// Takes the curve by value to move its points and sigmas out. The rate stays 0 when the request
// has none for curve c, as may be with a heating record, where it is worked out below from the
// record.
TFitData FitDataOf(TMeasuredCurve curve, const TFitRequest& request, std::size_t c,
                   std::ostream& err) {
  TFitData data{std::move(curve.Points), std::move(curve.Sigmas),
                c < request.Rates.size() ? request.Rates[c] : 0};
  // Linear heating needs nothing beyond the rate. An empty curve leaves here too, because the
  // hyperbolic branch reads the first point.
  if (request.Heating == "linear" || data.Points.empty()) return data;
  if (request.Heating == "hyperbolic") {
    // Heating starts at --start if given, else at the first data temperature; HeatingRate, in
    // K/min, is turned into K/s for the rate at that start.
    const double start =
        request.Settings.StartTemperature.value_or(data.Points.front().Temperature);
    data.Heating = HyperbolicHeating(start, static_cast<double>(KelvinPerSecond(data.HeatingRate)));
    return data;
  }
  // Any other word is the name of a heating record, read under the same size limit and with the
  // same statuses as the data.
  const std::string text = ReadFitDataFile(request.Heating, err);
  try {
    data.Heating =
        ReadHeatingRecord(text, request.Read.TemperatureUnit == ETemperatureUnit::Celsius);
  } catch (const EDataError& bad) {
    // The record's name goes before the fault, which lets RunFitCommand tell a bad record from a
    // bad data file.
    throw EDataError(request.Heating + ": ", bad);
  }
  const THeating& record = *data.Heating;
  // Mean rate over the whole record in K/min: from 300 K at 0 s to 400 K at 600 s it is 60 * 100 /
  // 600 = 10.
  data.HeatingRate = 60 * (record.Temperatures.back() - record.Temperatures.front()) /
                     (record.Times.back() - record.Times.front());
  return data;
}

TMeasuredCurve ReadCurveFile(const std::string& path, const TReadOptions& options,
                             std::ostream& err) {
  return ReadMeasuredCurve(ReadFitDataFile(path, err), options);
}

std::vector<std::string> RepairNotes(const std::string& path, const TMeasuredCurve& curve) {
  std::vector<std::string> notes;
  for (const std::string& repair : DataRepairWords(curve.Repairs, ELanguage::English)) {
    notes.push_back(path + ": " + repair);
  }
  return notes;
}

// Stops at the first data file that fails, so no fit is run on part of the curves.
int RunFitCommand(const std::vector<std::string>& arguments, char localeSeparator,
                  std::ostream& out, std::ostream& err) {
  TFitCommandLine command;
  try {
    command = ReadFitCommandLine(arguments, localeSeparator);
  } catch (const TUsageError& usage) {
    err << "tscsim-cli fit: " << usage.what() << '\n' << kFitUsage;
    return ExitUsage;
  }
  if (command.Help) {
    out << kFitUsage;
    return ExitCompleted;
  }
  const TFitRequest& request = command.Request;
  const char separator = command.Separator;

  std::vector<TFitData> curves;
  std::vector<std::string> dataWarnings;  // the reader's notes, each after its file's name
  for (std::size_t c = 0; c < request.Data.size(); ++c) {
    const std::string& path = request.Data[c];
    try {
      TMeasuredCurve curve = ReadCurveFile(path, request.Read, err);
      // The notes are said at once on err and also kept for the report, so they are seen even if
      // the fit fails later.
      for (const std::string& note : RepairNotes(path, curve)) {
        err << note << '\n';
        dataWarnings.push_back(note);
      }
      curves.push_back(FitDataOf(std::move(curve), request, c, err));
    } catch (const EDataError& bad) {
      const std::string message = DataErrorWords(bad, ELanguage::English, EAdvice::CommandLine);
      err << (message.starts_with(request.Heating + ": ") ? "" : path + ": ") << message << '\n';
      return ExitDataError;
    } catch (const TUnread& unread) {
      // ReadFitDataFile has already written the reason.
      return unread.Status;
    }
  }

  TFitResult fit;
  try {
    fit = FitCurves(curves, request.Settings);
  } catch (const Exception& failure) {
    err << "tscsim-cli fit: " << failure.what() << '\n';
    return ExitFailed;
  }
  // With --json - the JSON stands alone on out, so that a program can parse it; the data notes
  // then travel inside it.
  const bool jsonOnly = command.Json && *command.Json == "-";
  if (jsonOnly) {
    out << FormatFitJson(fit, &dataWarnings);
  } else {
    for (const std::string& warning : dataWarnings) out << "data: " << warning << '\n';
    for (const std::string& line : FormatFitReport(fit, separator)) out << line << '\n';
  }
  // Pushes the result out before the warnings, which could otherwise overtake it where both
  // streams share a terminal.
  out.flush();
  for (const std::string& warning :
       FitWarningWords(fit.WarningKinds, ELanguage::English, EAdvice::CommandLine)) {
    err << "tscsim-cli fit: " << warning << '\n';
  }

  try {
    if (command.Json && !jsonOnly)
      SaveListingFile(*command.Json, FormatFitJson(fit, &dataWarnings));
    // The CSV and the pictures show the first curve. The command line holds at least one data file
    // and the loop above added one entry per file, so index 0 exists.
    if (command.Csv)
      SaveListingFile(*command.Csv, FormatFitCsv(fit, 0, curves[0].Points, separator));
    // Pairs each measured temperature with the fitted current of the same index; Fitted must be as
    // long as Points.
    std::vector<TCurvePoint> fitted;
    for (std::size_t i = 0; i < curves[0].Points.size(); ++i) {
      fitted.push_back({curves[0].Points[i].Temperature, fit.Curves[0].Fitted[i]});
    }
    SaveCurvePictures(curves[0].Points, fitted, separator, command.Pictures);
  } catch (const Exception& failure) {
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim
