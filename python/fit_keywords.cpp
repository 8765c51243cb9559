#include "python/fit_keywords.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "analysis/data_file.h"
#include "analysis/level_kinetics.h"
#include "analysis/simulation_input.h"
#include "core/parse_real.h"
#include "model/constants.h"
#include "model/heating.h"
#include "python/option_error.h"

namespace tscsim::python {

namespace {

constexpr std::string_view kFitOptions[] = {"rate",
                                            "area",
                                            "start",
                                            "levels",
                                            "csv",
                                            "json",
                                            "png",
                                            "svg",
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
                                            "starts"};

// The options by their command-line names: rate_unit -> rate-unit. Unknown
// names are refused as the command line refuses them.
std::map<std::string, std::string> NamedOptions(const TKeywordTexts& keywords) {
  std::map<std::string, std::string> named;
  for (const auto& [keyword, text] : keywords) {
    std::string name = keyword;
    std::replace(name.begin(), name.end(), '_', '-');
    if (std::find(std::begin(kFitOptions), std::end(kFitOptions), name) == std::end(kFitOptions)) {
      throw EOptionError("unknown option: --" + name);
    }
    named[name] = text;
  }
  return named;
}

double ReadNumber(const std::string& name, const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const Exception&) {
    throw EOptionError("--" + name + " is not a number: " + text);
  }
}

// A rate or an area: NaN, infinities and values not above zero are refused
// alike, as options, before any fit starts.
double ReadPositive(const std::string& name, const std::string& text) {
  const double value = ReadNumber(name, text);
  if (!(value > 0) || !std::isfinite(value)) {
    throw EOptionError("--" + name + " must be above 0, not " + text);
  }
  return value;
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
    throw EOptionError("--" + name + " needs a whole number from " + std::to_string(low) + " to " +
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
  throw EOptionError("--" + name + " takes " + words + ", not " + text);
}

// kinetics="first" (every level) or "first,second" (one per level; without
// levels the list sets their number).
void ReadKinetics(const std::string& text, bool levelsGiven, TFitSettings& settings) {
  std::vector<TKinetics> kinds;
  for (const std::string& name : SplitList(text)) {
    const std::optional<TKinetics> kind = KineticsNamed(std::string_view(name));
    if (!kind) {
      throw EOptionError(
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
    throw EOptionError("--kinetics with one kinetics per level needs --levels N, not auto");
  }
  if (kinds.size() != static_cast<std::size_t>(settings.Levels)) {
    throw EOptionError("--kinetics names " + std::to_string(kinds.size()) + " kinetics for " +
                       std::to_string(settings.Levels) + " levels");
  }
  if (settings.Levels > MaxLevels) {
    throw EOptionError("--kinetics names more than " + std::to_string(MaxLevels) + " levels");
  }
  settings.KineticsPerLevel = std::move(kinds);
}

bool UsesKinetics(const TFitSettings& settings, TKinetics kind) {
  const std::vector<TKinetics>& list = settings.KineticsPerLevel;
  return list.empty() ? settings.Kinetics == kind
                      : std::find(list.begin(), list.end(), kind) != list.end();
}

// What the fit needs before any option is read: a rate or a heating record
// (not both), and an area unless in arbitrary units.
void CheckNeeded(const std::map<std::string, std::string>& named) {
  const auto heating = named.find("heating");
  const bool record =
      heating != named.end() && heating->second != "linear" && heating->second != "hyperbolic";
  const bool rate = named.count("rate") > 0;
  if (record && rate) throw EOptionError("a heating record gives the rate; --rate cannot be added");
  if (!rate && !record) {
    throw EOptionError("fit needs --rate (the heating rate in K/min) or --heating FILE");
  }
  const auto units = named.find("units");
  if (!named.count("area") && !(units != named.end() && units->second == "arbitrary")) {
    throw EOptionError("fit needs --area (the electrode area in mm2) or --units arbitrary");
  }
  for (const char* output : {"json", "csv", "png", "svg"}) {
    if (named.count(output)) {
      throw EOptionError("--json, --csv, --png and --svg are options of a single fit");
    }
  }
}

// starts="E:Tm:share;E:Tm:share": where each level's search starts, energy
// in eV, peak temperature in K, share of the curve's amount; the number of
// levels unless levels gives it (then as many).
void ReadStarts(const std::string& text, bool levelsGiven, TFitSettings& settings) {
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find(';', from), text.size());
    std::vector<std::string> values;
    for (std::size_t at = from; at <= end;) {
      const std::size_t colon = std::min(text.find(':', at), end);
      values.push_back(text.substr(at, colon - at));
      at = colon + 1;
    }
    if (values.size() != 3) throw EOptionError("--starts takes E:Tm:share for each level");
    TLevelStart start{ReadNumber("starts", values[0]), ReadNumber("starts", values[1]),
                      ReadNumber("starts", values[2])};
    if (!(start.Energy > 0 && start.Energy < 100 && start.PeakTemperature > 0 &&
          start.PeakTemperature <= MaxDataTemperature && start.Share > 0 && start.Share <= 1)) {
      throw EOptionError(
          "--starts needs an energy above 0 eV, a peak temperature within (0, 5000] K and a "
          "share within (0, 1], not " +
          text.substr(from, end - from));
    }
    settings.StartFrom.push_back(start);
    from = end + 1;
  }
  if (!levelsGiven) settings.Levels = static_cast<int>(settings.StartFrom.size());
  if (settings.StartFrom.size() != static_cast<std::size_t>(settings.Levels)) {
    throw EOptionError("--starts gives " + std::to_string(settings.StartFrom.size()) +
                       " starts for " + std::to_string(settings.Levels) + " levels");
  }
}

void ReadSettings(std::map<std::string, std::string>& named, TFitSettings& settings) {
  if (named.count("units")) {
    settings.Units = ReadChoice<EUnits>("units", named["units"],
                                        {{"si", EUnits::SI}, {"arbitrary", EUnits::Arbitrary}});
  }
  if (named.count("area")) settings.ElectrodeArea = ReadPositive("area", named["area"]);
  if (named.count("start")) settings.StartTemperature = ReadNumber("start", named["start"]);
  if (named.count("levels")) {
    settings.Levels =
        named["levels"] == "auto" ? 0 : ReadWhole("levels", named["levels"], 1, MaxLevels);
  }
  if (named.count("kinetics")) ReadKinetics(named["kinetics"], named.count("levels"), settings);
  if (named.count("starts")) {
    ReadStarts(named["starts"], named.count("levels") || named.count("kinetics"), settings);
  }
  if (named.count("order")) {
    settings.Order = ReadNumber("order", named["order"]);
    if (!(*settings.Order > 1 && *settings.Order <= 3)) {
      throw EOptionError("--order must lie in (1, 3], not " + named["order"]);
    }
    if (!UsesKinetics(settings, TKinetics::General)) {
      throw EOptionError("--order needs --kinetics general");
    }
  }
  if (named.count("mixing")) {
    settings.Mixing = ReadNumber("mixing", named["mixing"]);
    if (!(*settings.Mixing >= 0 && *settings.Mixing <= 1)) {
      throw EOptionError("--mixing must lie in [0, 1], not " + named["mixing"]);
    }
    if (!UsesKinetics(settings, TKinetics::Mixed)) {
      throw EOptionError("--mixing needs --kinetics mixed");
    }
  }
  if (named.count("retrapping")) {
    settings.Retrapping = ReadNumber("retrapping", named["retrapping"]);
    if (!(*settings.Retrapping > 0 && std::isfinite(*settings.Retrapping))) {
      throw EOptionError("--retrapping must be above 0, not " + named["retrapping"]);
    }
    if (!UsesKinetics(settings, TKinetics::Otor)) {
      throw EOptionError("--retrapping needs --kinetics otor");
    }
  }
  if (named.count("filling")) {
    settings.Filling = ReadNumber("filling", named["filling"]);
    if (!(*settings.Filling > 0 && *settings.Filling <= 1)) {
      throw EOptionError("--filling must lie in (0, 1], not " + named["filling"]);
    }
    if (!UsesKinetics(settings, TKinetics::Otor)) {
      throw EOptionError("--filling needs --kinetics otor");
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
}

void ReadFileOptions(std::map<std::string, std::string>& named, TFitSettings& settings,
                     TReadOptions& read) {
  if (named.count("sigma-column")) {
    if (named.count("weights")) {
      throw EOptionError("--sigma-column and --weights exclude each other");
    }
    read.SigmaColumn = ReadWhole("sigma-column", named["sigma-column"], 1, 1000);
    settings.Weights = EWeights::Sigma;
  }
  if (named.count("temperature-unit")) {
    read.TemperatureUnit = ReadChoice<ETemperatureUnit>(
        "temperature-unit", named["temperature-unit"],
        {{"K", ETemperatureUnit::Kelvin}, {"C", ETemperatureUnit::Celsius}});
  }
  if (named.count("current-scale")) {
    read.CurrentScale = ReadNumber("current-scale", named["current-scale"]);
    if (!(read.CurrentScale > 0)) throw EOptionError("--current-scale must be above 0");
  }
  if (named.count("columns")) {
    const std::vector<std::string> columns = SplitList(named["columns"]);
    if (columns.size() != 2) {
      throw EOptionError("--columns takes two columns, T,I: " + named["columns"]);
    }
    read.TemperatureColumn = ReadWhole("columns", columns[0], 1, 1000);
    read.CurrentColumn = ReadWhole("columns", columns[1], 1, 1000);
    if (read.TemperatureColumn == read.CurrentColumn) throw EOptionError("--columns must differ");
    read.ExactColumns = false;
  } else if (read.SigmaColumn != 0) {
    read.ExactColumns = false;
  }
  if (read.SigmaColumn != 0 &&
      (read.SigmaColumn == read.TemperatureColumn || read.SigmaColumn == read.CurrentColumn)) {
    throw EOptionError("--sigma-column must differ from the temperature and current columns");
  }
}

}  // namespace

TFitKeywords ReadFitKeywords(const TKeywordTexts& keywords) {
  std::map<std::string, std::string> named = NamedOptions(keywords);
  TFitKeywords fit;
  fit.Read.DecimalSeparator = '.';
  if (named.count("decimal-separator")) {
    const std::string& separator = named["decimal-separator"];
    if (separator.size() != 1) {
      throw EOptionError("--decimal-separator needs a single one-byte character");
    }
    fit.Read.DecimalSeparator = separator[0];
  }
  CheckNeeded(named);
  ReadSettings(named, fit.Settings);
  ReadFileOptions(named, fit.Settings, fit.Read);
  double perMinute = 1;
  if (named.count("rate-unit")) {
    perMinute = ReadChoice<double>("rate-unit", named["rate-unit"], {{"K/min", 1}, {"K/s", 60}});
  }
  if (named.count("rate")) {
    for (const std::string& rate : SplitList(named["rate"])) {
      fit.Rates.push_back(ReadPositive("rate", rate) * perMinute);
    }
    fit.Settings.HeatingRate = fit.Rates.front();
  }
  if (named.count("heating")) fit.Heating = named["heating"];
  return fit;
}

TFitData FitDataOf(TMeasuredCurve curve, const TFitKeywords& keywords, std::size_t c) {
  TFitData data{std::move(curve.Points), std::move(curve.Sigmas),
                c < keywords.Rates.size() ? keywords.Rates[c] : 0};
  if (keywords.Heating == "linear" || data.Points.empty()) return data;
  if (keywords.Heating == "hyperbolic") {
    const double start =
        keywords.Settings.StartTemperature.value_or(data.Points.front().Temperature);
    data.Heating = HyperbolicHeating(start, static_cast<double>(KelvinPerSecond(data.HeatingRate)));
    return data;
  }
  const std::string text = ReadDataFileText(keywords.Heating, MaxDataBytes);
  try {
    data.Heating =
        ReadHeatingRecord(text, keywords.Read.TemperatureUnit == ETemperatureUnit::Celsius);
  } catch (const EDataError& bad) {
    throw EDataError(keywords.Heating + ": ", bad);
  }
  const THeating& record = *data.Heating;
  data.HeatingRate = 60 * (record.Temperatures.back() - record.Temperatures.front()) /
                     (record.Times.back() - record.Times.front());
  return data;
}

}  // namespace tscsim::python
