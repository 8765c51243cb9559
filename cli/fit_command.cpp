#include "cli/fit_command.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/curve_csv.h"
#include "cli/curve_picture.h"
#include "cli/fit_report.h"
#include "core/parse_real.h"
#include "presentation/listing_file.h"

namespace tscsim {

namespace {

constexpr std::string_view kFitUsage =
    "usage: tscsim-cli fit DATA --rate R --area S [--levels N] [--start T]\n"
    "                  [--decimal-separator C] [--csv FILE] [--png FILE] [--svg FILE]\n"
    "Fits the energy, escape frequency and trap density of N first-order levels\n"
    "(default 1) to the measured curve in DATA.\n"
    "  DATA          two columns, temperature [K] and current [A], separated by blanks,\n"
    "                tabs, commas or semicolons; '#' starts a comment; a header line\n"
    "                is allowed\n"
    "  --rate        heating rate [K/min]             --area    electrode area [mm2]\n"
    "  --levels      number of trap levels (1)\n"
    "  --start       where heating started [K] (the first data temperature)\n"
    "  --decimal-separator C   the separator of numbers (default: the locale's)\n"
    "  --csv FILE    also write data, fit and residuals as CSV\n"
    "  --png FILE, --svg FILE  also draw the data (red) and the fit (blue)\n"
    "Exit status: 0 fitted, 2 the fit failed, 64 usage error, 65 bad data,\n"
    "66 DATA cannot be read, 74 an output file could not be written.\n";

struct TFitOptions {
  std::optional<std::string> data;
  std::optional<std::string> rate, area, start, levels;
  std::optional<char> separator;
  std::optional<std::string> csv;
  std::vector<TPictureRequest> pictures;
  bool help = false;
};

TFitOptions ParseFitOptions(const std::vector<std::string>& arguments) {
  TFitOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    const std::optional<TOption> option = SplitOption(argument);
    if (!option) {
      if (options.data) throw TUsageError("one data file only: " + argument);
      options.data = argument;
      continue;
    }
    const std::string& name = option->name;
    const auto takeValue = [&] { return TakeOptionValue(*option, arguments, i); };
    if (name == "rate") {
      options.rate = takeValue();
    } else if (name == "area") {
      options.area = takeValue();
    } else if (name == "start") {
      options.start = takeValue();
    } else if (name == "levels") {
      options.levels = takeValue();
    } else if (name == "csv") {
      options.csv = takeValue();
    } else if (const auto format = PictureFormatOption(name)) {
      options.pictures.push_back({takeValue(), *format});
    } else if (name == "decimal-separator") {
      options.separator = ReadSeparatorOption(takeValue());
    } else {
      throw TUsageError("unknown option: " + argument);
    }
  }
  if (!options.help) {
    if (!options.data) throw TUsageError("fit needs a data file");
    if (!options.rate) throw TUsageError("fit needs --rate (the heating rate in K/min)");
    if (!options.area) throw TUsageError("fit needs --area (the electrode area in mm2)");
  }
  return options;
}

double ReadNumberOption(const std::string& name, const std::string& text, char separator) {
  try {
    return ParseReal(text, separator);
  } catch (const Exception&) {
    throw TUsageError("--" + name + " is not a number: " + text);
  }
}

int ReadLevels(const std::string& text) {
  int levels = 0;
  std::size_t used = 0;
  try {
    levels = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || levels < 1 || levels > 10) {
    throw TUsageError("--levels needs a whole number from 1 to 10, not " + text);
  }
  return levels;
}

}  // namespace

int RunFitCommand(const std::vector<std::string>& arguments, char localeSeparator,
                  std::ostream& out, std::ostream& err) {
  TFitOptions options;
  TFitSettings settings;
  char separator = localeSeparator;
  try {
    options = ParseFitOptions(arguments);
    if (options.help) {
      out << kFitUsage;
      return ExitCompleted;
    }
    separator = options.separator.value_or(localeSeparator);
    settings.HeatingRate = ReadNumberOption("rate", *options.rate, separator);
    settings.ElectrodeArea = ReadNumberOption("area", *options.area, separator);
    if (options.start)
      settings.StartTemperature = ReadNumberOption("start", *options.start, separator);
    if (options.levels) settings.Levels = ReadLevels(*options.levels);
  } catch (const TUsageError& usage) {
    err << "tscsim-cli fit: " << usage.what() << '\n' << kFitUsage;
    return ExitUsage;
  }

  std::ifstream file(*options.data, std::ios::binary);
  std::string text;
  if (file.is_open()) text.assign(std::istreambuf_iterator<char>(file), {});
  if (!file.is_open() || file.bad()) {
    err << *options.data << ": cannot be read\n";
    return ExitNoInput;
  }

  std::vector<TCurvePoint> data;
  try {
    data = ReadMeasuredCurve(text, separator);
  } catch (const EDataError& bad) {
    err << *options.data << ": " << bad.what() << '\n';
    return ExitDataError;
  }

  TFitResult fit;
  try {
    fit = FitCurve(data, settings);
  } catch (const Exception& failure) {
    err << "tscsim-cli fit: " << failure.what() << '\n';
    return ExitFailed;
  }
  for (const std::string& line : FormatFitReport(fit, separator)) out << line << '\n';
  out.flush();
  for (std::size_t l = 0; l < fit.Levels.size(); ++l) {
    if (fit.Levels[l].Undetermined) {
      err << "tscsim-cli fit: the data do not determine level " << l + 1
          << "; they may hold fewer levels\n";
    }
  }

  try {
    if (options.csv) SaveListingFile(*options.csv, FormatFitCsv(fit, data, separator));
    std::vector<TCurvePoint> fitted;
    for (std::size_t i = 0; i < data.size(); ++i) {
      fitted.push_back({data[i].Temperature, fit.Fitted[i]});
    }
    SaveCurvePictures(data, fitted, separator, options.pictures);
  } catch (const Exception& failure) {
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim
