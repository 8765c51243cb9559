#include "cli/fit_command_line.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "core/parse_real.h"

namespace tscsim {

namespace {

struct TFitOptions {
  std::vector<std::string> data;
  std::optional<std::string> rate, area, start, levels, json, csv;
  std::optional<char> separator;
  std::vector<TPictureRequest> pictures;
  std::map<std::string, std::string> named;  // the options that take one word
  bool help = false;
};

constexpr std::string_view kWordOptions[] = {
    "background", "weights",          "sigma-column",  "kinetics", "units",
    "rate-unit",  "temperature-unit", "current-scale", "columns",  "order",
    "mixing",     "heating",          "retrapping",    "filling"};

constexpr std::string_view kValueOptions[] = {"rate",
                                              "area",
                                              "start",
                                              "levels",
                                              "csv",
                                              "json",
                                              "decimal-separator",
                                              "background",
                                              "weights",
                                              "sigma-column",
                                              "kinetics",
                                              "units",
                                              "rate-unit",
                                              "temperature-unit",
                                              "current-scale",
                                              "columns",
                                              "order",
                                              "mixing",
                                              "retrapping",
                                              "filling",
                                              "heating",
                                              "png",
                                              "svg"};

// --heating FILE: a record of the run's heating, which gives its rate.
bool RecordHeating(const TFitOptions& options) {
  const auto heating = options.named.find("heating");
  return heating != options.named.end() && heating->second != "linear" &&
         heating->second != "hyperbolic";
}

TFitOptions ParseFitOptions(const std::vector<std::string>& arguments) {
  const TCommandLine line = ReadCommandLine(arguments, kValueOptions);
  TFitOptions options;
  options.help = line.Help;
  options.data = line.Words;
  options.rate = line.Last("rate");
  options.area = line.Last("area");
  options.start = line.Last("start");
  options.levels = line.Last("levels");
  options.csv = line.Last("csv");
  options.json = line.Last("json");
  if (const auto separator = line.Last("decimal-separator")) {
    options.separator = ReadSeparatorOption(*separator);
  }
  for (const std::string_view name : kWordOptions) {
    if (const auto value = line.Last(name)) options.named[std::string(name)] = *value;
  }
  options.pictures = PictureRequests(line);
  if (!options.help) {
    if (options.data.empty()) throw TUsageError("fit needs a data file");
    if (RecordHeating(options) && options.rate) {
      throw TUsageError("a heating record gives the rate; --rate cannot be added");
    }
    if (!options.rate && !RecordHeating(options)) {
      throw TUsageError("fit needs --rate (the heating rate in K/min) or --heating FILE");
    }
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
  std::vector<TKinetics> kinds;
  for (const std::string& name : SplitList(text)) {
    const std::optional<TKinetics> kind = KineticsNamed(name);
    if (!kind) {
      throw TUsageError(
          "--kinetics takes first|second|general|mixed|gaussian|otor|exponential, not " + name);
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

bool UsesKinetics(const TFitSettings& settings, TKinetics kind) {
  const std::vector<TKinetics>& list = settings.KineticsPerLevel;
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
    if (!UsesKinetics(settings, TKinetics::General)) {
      throw TUsageError("--order needs --kinetics general");
    }
  }
  if (named.count("mixing")) {
    settings.Mixing = ReadNumberOption("mixing", named["mixing"]);
    if (!(*settings.Mixing >= 0 && *settings.Mixing <= 1)) {
      throw TUsageError("--mixing must lie in [0, 1], not " + named["mixing"]);
    }
    if (!UsesKinetics(settings, TKinetics::Mixed)) {
      throw TUsageError("--mixing needs --kinetics mixed");
    }
  }
  if (named.count("retrapping")) {
    settings.Retrapping = ReadNumberOption("retrapping", named["retrapping"]);
    if (!(*settings.Retrapping > 0 && std::isfinite(*settings.Retrapping))) {
      throw TUsageError("--retrapping must be above 0, not " + named["retrapping"]);
    }
    if (!UsesKinetics(settings, TKinetics::Otor)) {
      throw TUsageError("--retrapping needs --kinetics otor");
    }
  }
  if (named.count("filling")) {
    settings.Filling = ReadNumberOption("filling", named["filling"]);
    if (!(*settings.Filling > 0 && *settings.Filling <= 1)) {
      throw TUsageError("--filling must lie in (0, 1], not " + named["filling"]);
    }
    if (!UsesKinetics(settings, TKinetics::Otor)) {
      throw TUsageError("--filling needs --kinetics otor");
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
  if (options.rate) {
    for (const std::string& rate : SplitList(*options.rate)) {
      request.Rates.push_back(ReadNumberOption("rate", rate) * perMinute);
    }
    settings.HeatingRate = request.Rates.front();
  }
  if (named.count("heating")) request.Heating = named["heating"];
  request.Data = options.data;
  return request;
}

}  // namespace

TFitRequest ReadFitRequest(const std::vector<std::string>& arguments, char localeSeparator) {
  TFitOptions options = ParseFitOptions(arguments);
  if (options.help) throw TUsageError("--help is not an option of a fit here");
  if (options.json || options.csv || !options.pictures.empty()) {
    throw TUsageError("--json, --csv, --png and --svg are options of a single fit");
  }
  return ReadRequest(options, options.separator.value_or(localeSeparator));
}

TFitCommandLine ReadFitCommandLine(const std::vector<std::string>& arguments,
                                   char localeSeparator) {
  TFitOptions options = ParseFitOptions(arguments);
  TFitCommandLine line;
  if (options.help) {
    line.Help = true;
    return line;
  }
  line.Separator = options.separator.value_or(localeSeparator);
  line.Request = ReadRequest(options, line.Separator);
  if (RecordHeating(options)) {
    if (options.data.size() != 1) {
      throw TUsageError("a heating record is of one run: fit one data file with it");
    }
  } else if (line.Request.Rates.size() != options.data.size()) {
    throw TUsageError(
        "--rate needs one heating rate per data file: " + std::to_string(options.data.size()) +
        " file(s), " + std::to_string(line.Request.Rates.size()) + " rate(s)");
  }
  line.Json = std::move(options.json);
  line.Csv = std::move(options.csv);
  line.Pictures = std::move(options.pictures);
  return line;
}

}  // namespace tscsim
