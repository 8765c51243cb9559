#include "cli/fit_command.h"
#include "cli/fit_request.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
    "usage: tscsim-cli fit DATA... --rate R[,R...] (--area S | --units arbitrary)\n"
    "                  [--levels N|auto] [--background KIND] [--weights KIND]\n"
    "                  [--sigma-column N] [--kinetics K[,K...]] [--order B]\n"
    "                  [--mixing A] [--start T]\n"
    "                  [--rate-unit K/min|K/s] [--temperature-unit K|C]\n"
    "                  [--current-scale F] [--columns T,I] [--decimal-separator C]\n"
    "                  [--json FILE|-] [--csv FILE] [--png FILE] [--svg FILE]\n"
    "Fits the energy, escape frequency and trap density of N trap levels\n"
    "(default 1) to the measured curve in DATA; with several DATA files (one rate\n"
    "each) energy and frequency are shared and each curve has its densities.\n"
    "  DATA          columns of temperature and current, separated by blanks, tabs,\n"
    "                commas or semicolons; '#' starts a comment; a header line is\n"
    "                allowed; repeated temperatures are averaged, NaN rows skipped\n"
    "  --rate        heating rate(s) [K/min]          --area    electrode area [mm2]\n"
    "  --levels      number of trap levels (1), or auto (chosen by BIC, up to 10)\n"
    "  --background  none|constant|linear|exponential|auto (none)\n"
    "  --weights     none|poisson|relative (none); --sigma-column N reads sigmas\n"
    "  --kinetics    first|second|general|mixed|gaussian (first), one for every\n"
    "                level or a list, one per level (first,second); general order\n"
    "                fits the order b in (1, 3] and reports the frequency as s''\n"
    "                (s' n0^(b-1)); mixed order fits alpha in [0, 1] and reports\n"
    "                s' (n0 + m); gaussian fits the width sigma [eV] of a normal\n"
    "                distribution of E around the reported energy\n"
    "  --order B     fix b of general order     --mixing A  fix alpha of mixed order\n"
    "  --units       si (A, cm-2) or arbitrary (glow curves: a scale per level)\n"
    "  --start       where heating started [K] (the first data temperature)\n"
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

struct TFitOptions {
  std::vector<std::string> data;
  std::optional<std::string> rate, area, start, levels, json, csv;
  std::optional<char> separator;
  std::vector<TPictureRequest> pictures;
  std::map<std::string, std::string> named;  // the options that take one word
  bool help = false;
};

const std::vector<std::string> kWordOptions = {
    "background",       "weights",       "sigma-column", "kinetics", "units", "rate-unit",
    "temperature-unit", "current-scale", "columns",      "order",    "mixing"};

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
      options.data.push_back(argument);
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
    } else if (name == "json") {
      options.json = takeValue();
    } else if (std::find(kWordOptions.begin(), kWordOptions.end(), name) != kWordOptions.end()) {
      options.named[name] = takeValue();
    } else if (const auto format = PictureFormatOption(name)) {
      options.pictures.push_back({takeValue(), *format});
    } else if (name == "decimal-separator") {
      options.separator = ReadSeparatorOption(takeValue());
    } else {
      throw TUsageError("unknown option: " + argument);
    }
  }
  if (!options.help) {
    if (options.data.empty()) throw TUsageError("fit needs a data file");
    if (!options.rate) throw TUsageError("fit needs --rate (the heating rate in K/min)");
    const bool arbitrary = options.named.count("units") && options.named["units"] == "arbitrary";
    if (!options.area && !arbitrary) {
      throw TUsageError("fit needs --area (the electrode area in mm2) or --units arbitrary");
    }
  }
  return options;
}

// Numbers on the command line: always with a point, whatever the data's separator.
double ReadNumberOption(const std::string& name, const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const Exception&) {
    throw TUsageError("--" + name + " is not a number: " + text);
  }
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

int ReadWhole(const std::string& name, const std::string& text, int low, int high) {
  int value = 0;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < low || value > high) {
    throw TUsageError("--" + name + " needs a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not " + text);
  }
  return value;
}

template <typename T>
T ReadChoice(const std::string& name, const std::string& text,
             const std::vector<std::pair<std::string, T>>& choices) {
  for (const auto& [word, value] : choices) {
    if (word == text) return value;
  }
  std::string words;
  for (const auto& choice : choices) words += (words.empty() ? "" : "|") + choice.first;
  throw TUsageError("--" + name + " takes " + words + ", not " + text);
}

// --kinetics first (every level) or first,second (one per level; without
// --levels the list sets their number).
void ReadKinetics(const std::string& text, bool levelsGiven, TFitSettings& settings) {
  std::vector<EKinetics> kinds;
  for (const std::string& name : SplitList(text)) {
    const std::optional<EKinetics> kind = KineticsNamed(name);
    if (!kind) {
      throw TUsageError("--kinetics takes first|second|general|mixed|gaussian, not " + name);
    }
    kinds.push_back(*kind);
  }
  if (kinds.size() == 1) {
    settings.Kinetics = kinds[0];
    return;
  }
  if (!levelsGiven) settings.Levels = static_cast<int>(kinds.size());
  if (settings.Levels == 0) {
    throw TUsageError("--kinetics with one kinetics per level needs --levels N, not auto");
  }
  if (kinds.size() != static_cast<std::size_t>(settings.Levels)) {
    throw TUsageError("--kinetics names " + std::to_string(kinds.size()) + " kinetics for " +
                      std::to_string(settings.Levels) + " levels");
  }
  if (settings.Levels > MaxLevels) {
    throw TUsageError("--kinetics names more than " + std::to_string(MaxLevels) + " levels");
  }
  settings.KineticsPerLevel = std::move(kinds);
}

bool UsesKinetics(const TFitSettings& settings, EKinetics kind) {
  const std::vector<EKinetics>& list = settings.KineticsPerLevel;
  return list.empty() ? settings.Kinetics == kind
                      : std::find(list.begin(), list.end(), kind) != list.end();
}

TFitRequest ReadRequest(TFitOptions& options, char separator) {
  TFitRequest request;
  TFitSettings& settings = request.Settings;
  std::map<std::string, std::string>& named = options.named;
  if (named.count("units")) {
    settings.Units = ReadChoice<EUnits>("units", named["units"],
                                        {{"si", EUnits::SI}, {"arbitrary", EUnits::Arbitrary}});
  }
  if (options.area) settings.ElectrodeArea = ReadNumberOption("area", *options.area);
  if (options.start) settings.StartTemperature = ReadNumberOption("start", *options.start);
  if (options.levels) {
    settings.Levels =
        *options.levels == "auto" ? 0 : ReadWhole("levels", *options.levels, 1, MaxLevels);
  }
  if (named.count("kinetics"))
    ReadKinetics(named["kinetics"], options.levels.has_value(), settings);
  if (named.count("order")) {
    settings.Order = ReadNumberOption("order", named["order"]);
    if (!(*settings.Order > 1 && *settings.Order <= 3)) {
      throw TUsageError("--order must lie in (1, 3], not " + named["order"]);
    }
    if (!UsesKinetics(settings, EKinetics::General)) {
      throw TUsageError("--order needs --kinetics general");
    }
  }
  if (named.count("mixing")) {
    settings.Mixing = ReadNumberOption("mixing", named["mixing"]);
    if (!(*settings.Mixing >= 0 && *settings.Mixing <= 1)) {
      throw TUsageError("--mixing must lie in [0, 1], not " + named["mixing"]);
    }
    if (!UsesKinetics(settings, EKinetics::Mixed)) {
      throw TUsageError("--mixing needs --kinetics mixed");
    }
  }
  if (named.count("background")) {
    settings.Background = ReadChoice<EBackground>("background", named["background"],
                                                  {{"none", EBackground::None},
                                                   {"constant", EBackground::Constant},
                                                   {"linear", EBackground::Linear},
                                                   {"exponential", EBackground::Exponential},
                                                   {"auto", EBackground::Auto}});
  }
  if (named.count("weights")) {
    settings.Weights = ReadChoice<EWeights>("weights", named["weights"],
                                            {{"none", EWeights::None},
                                             {"poisson", EWeights::Poisson},
                                             {"relative", EWeights::Relative}});
  }
  TReadOptions& read = request.Read;
  read.DecimalSeparator = separator;
  if (named.count("sigma-column")) {
    if (named.count("weights"))
      throw TUsageError("--sigma-column and --weights exclude each other");
    read.SigmaColumn = ReadWhole("sigma-column", named["sigma-column"], 1, 1000);
    settings.Weights = EWeights::Sigma;
  }
  if (named.count("temperature-unit")) {
    read.TemperatureUnit = ReadChoice<ETemperatureUnit>(
        "temperature-unit", named["temperature-unit"],
        {{"K", ETemperatureUnit::Kelvin}, {"C", ETemperatureUnit::Celsius}});
  }
  if (named.count("current-scale")) {
    read.CurrentScale = ReadNumberOption("current-scale", named["current-scale"]);
    if (!(read.CurrentScale > 0)) throw TUsageError("--current-scale must be above 0");
  }
  if (named.count("columns")) {
    const std::vector<std::string> columns = SplitList(named["columns"]);
    if (columns.size() != 2)
      throw TUsageError("--columns takes two columns, T,I: " + named["columns"]);
    read.TemperatureColumn = ReadWhole("columns", columns[0], 1, 1000);
    read.CurrentColumn = ReadWhole("columns", columns[1], 1, 1000);
    if (read.TemperatureColumn == read.CurrentColumn) throw TUsageError("--columns must differ");
    read.ExactColumns = false;
  } else if (read.SigmaColumn != 0) {
    read.ExactColumns = false;
  }
  if (read.SigmaColumn != 0 &&
      (read.SigmaColumn == read.TemperatureColumn || read.SigmaColumn == read.CurrentColumn)) {
    throw TUsageError("--sigma-column must differ from the temperature and current columns");
  }
  double perMinute = 1;
  if (named.count("rate-unit")) {
    perMinute = ReadChoice<double>("rate-unit", named["rate-unit"], {{"K/min", 1}, {"K/s", 60}});
  }
  for (const std::string& rate : SplitList(*options.rate)) {
    request.Rates.push_back(ReadNumberOption("rate", rate) * perMinute);
  }
  request.Data = options.data;
  settings.HeatingRate = request.Rates.front();
  return request;
}

}  // namespace

std::string ReadFitDataFile(const std::string& path, std::ostream& err) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > MaxDataBytes) {
    err << path << ": " << size << " bytes; a curve may have " << (MaxDataBytes >> 20)
        << " MiB at most\n";
    throw TUnread{ExitDataError};
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file.is_open() && std::filesystem::is_regular_file(path, error)) {
    std::vector<char> buffer(1 << 16);
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0) {
      text.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
      if (text.size() > MaxDataBytes) {  // grown since its size was asked
        err << path << ": more than " << (MaxDataBytes >> 20) << " MiB; too large for a curve\n";
        throw TUnread{ExitDataError};
      }
    }
  }
  if (!file.is_open() || file.bad() || !std::filesystem::is_regular_file(path, error)) {
    err << path << ": cannot be read\n";
    throw TUnread{ExitNoInput};
  }
  return text;
}

TFitRequest ReadFitRequest(const std::vector<std::string>& arguments, char localeSeparator) {
  TFitOptions options = ParseFitOptions(arguments);
  if (options.help) throw TUsageError("--help is not an option of a fit here");
  if (options.json || options.csv || !options.pictures.empty()) {
    throw TUsageError("--json, --csv, --png and --svg are options of a single fit");
  }
  return ReadRequest(options, options.separator.value_or(localeSeparator));
}

int RunFitCommand(const std::vector<std::string>& arguments, char localeSeparator,
                  std::ostream& out, std::ostream& err) {
  TFitOptions options;
  TFitRequest request;
  char separator = localeSeparator;
  try {
    options = ParseFitOptions(arguments);
    if (options.help) {
      out << kFitUsage;
      return ExitCompleted;
    }
    separator = options.separator.value_or(localeSeparator);
    request = ReadRequest(options, separator);
    if (request.Rates.size() != options.data.size()) {
      throw TUsageError(
          "--rate needs one heating rate per data file: " + std::to_string(options.data.size()) +
          " file(s), " + std::to_string(request.Rates.size()) + " rate(s)");
    }
  } catch (const TUsageError& usage) {
    err << "tscsim-cli fit: " << usage.what() << '\n' << kFitUsage;
    return ExitUsage;
  }

  std::vector<TFitData> curves;
  for (std::size_t c = 0; c < options.data.size(); ++c) {
    const std::string& path = options.data[c];
    try {
      TMeasuredCurve curve = ReadMeasuredCurve(ReadFitDataFile(path, err), request.Read);
      for (const std::string& warning : curve.Warnings) err << path << ": " << warning << '\n';
      curves.push_back({std::move(curve.Points), std::move(curve.Sigmas), request.Rates[c]});
    } catch (const EDataError& bad) {
      err << path << ": " << bad.what() << '\n';
      return ExitDataError;
    } catch (const TUnread& unread) {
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
  const bool jsonOnly = options.json && *options.json == "-";
  if (jsonOnly) {
    out << FormatFitJson(fit);
  } else {
    for (const std::string& line : FormatFitReport(fit, separator)) out << line << '\n';
  }
  out.flush();
  for (const std::string& warning : fit.Warnings) err << "tscsim-cli fit: " << warning << '\n';

  try {
    if (options.json && !jsonOnly) SaveListingFile(*options.json, FormatFitJson(fit));
    if (options.csv)
      SaveListingFile(*options.csv, FormatFitCsv(fit, 0, curves[0].Points, separator));
    std::vector<TCurvePoint> fitted;
    for (std::size_t i = 0; i < curves[0].Points.size(); ++i) {
      fitted.push_back({curves[0].Points[i].Temperature, fit.Curves[0].Fitted[i]});
    }
    SaveCurvePictures(curves[0].Points, fitted, separator, options.pictures);
  } catch (const Exception& failure) {
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim
