/*
 * Turns a fit's options, given as names and texts, into settings, file-reading options, rates and
 * a heating, and throws an EOptionError at the first one it cannot accept. ReadFitOptions gathers
 * the texts in a map, checks which options are present, then reads the settings, the file options
 * and the rates. The order matters: kinetics and starts are checked against the level count set
 * before them, a parameter such as order needs the kinetics already known, and a sigma column sets
 * the weights last.
 */
#include "presentation/fit_options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "model/kinetics.h"

namespace tscsim {

namespace {

using TNamed = std::map<std::string, std::string>;

// Marked noreturn because callers carry on as if the check had passed: ReadKinetics dereferences
// kind right after the branch that refuses an empty one.
[[noreturn]] void Refuse(EOptionFault fault, const std::string& option,
                         std::vector<TOptionWord> words) {
  throw EOptionError(fault, option, std::move(words));
}

// A rate or an area: NaN, infinities and values not above zero are refused
// alike, as options, before any fit starts.
double ReadPositive(const std::string& option, const std::string& text) {
  const double value = ReadOptionNumber(option, text);
  // The comparison is negated so that NaN, for which every comparison is false, is refused too;
  // infinity passes it and needs its own test.
  if (!(value > 0) || !std::isfinite(value)) {
    Refuse(EOptionFault::OutOfRange, option, {Named(option), " must be above 0, not " + text});
  }
  return value;
}

// What the fit needs before any option is read: a rate or a heating record
// (not both), an area unless in arbitrary units, and no output of a single fit.
void CheckNeeded(const TNamed& named) {
  const auto heating = named.find("heating");
  // Without heating there is no record, so a rate is needed. A heating of "hyperbolic" alone is
  // refused for the missing rate, while a file name alone is enough.
  const bool record = heating != named.end() && IsHeatingRecord(heating->second);
  const bool rate = named.count("rate") > 0;
  if (record && rate) {
    Refuse(EOptionFault::Excluded, "rate",
           {"a heating record gives the rate; ", Named("rate"), " cannot be added"});
  }
  if (!rate && !record) {
    Refuse(EOptionFault::Missing, "rate",
           {"fit needs ", Named("rate"), " (the heating rate in K/min) or ", Named("heating"),
            " FILE"});
  }
  const auto units = named.find("units");
  // The units text is compared as given, before ReadSettings checks that it is a valid choice, so
  // anything but "arbitrary" still demands an area.
  if (!named.count("area") && !(units != named.end() && units->second == "arbitrary")) {
    Refuse(EOptionFault::Missing, "area",
           {"fit needs ", Named("area"), " (the electrode area in mm2) or ", Named("units"),
            " arbitrary"});
  }
  // The exception's option is the first of these found, in this order, while its message names all
  // four.
  for (const char* output : {"json", "csv", "png", "svg"}) {
    if (named.count(output)) {
      Refuse(EOptionFault::Misplaced, output,
             {Named("json"), ", ", Named("csv"), ", ", Named("png"), " and ", Named("svg"),
              " are options of a single fit"});
    }
  }
}

// kinetics first (every level) or first,second (one per level; without
// levels the list sets their number).
void ReadKinetics(const std::string& text, bool levelsGiven, TFitSettings& settings) {
  std::vector<TKinetics> kinds;
  for (const std::string& name : SplitOptionList(text)) {
    const std::optional<TKinetics> kind = KineticsNamed(std::string_view(name));
    if (!kind) {
      Refuse(EOptionFault::NotAChoice, "kinetics",
             {Named("kinetics"),
              " takes first|second|general|mixed|gaussian|otor|exponential, not " + name});
    }
    kinds.push_back(*kind);
  }
  // A single name leaves KineticsPerLevel empty, which UsesKinetics takes to mean one kinetics for
  // every level. The level count is not touched, so a single name also works with levels auto.
  if (kinds.size() == 1) {
    settings.Kinetics = kinds[0];
    return;
  }
  if (!levelsGiven) settings.Levels = static_cast<int>(kinds.size());
  // A levels text of auto is stored as 0. The number of levels is then open, so a list with one
  // kinetics per level has nothing to be matched against.
  if (settings.Levels == 0) {
    Refuse(EOptionFault::NeedsOther, "kinetics",
           {Named("kinetics"), " with one kinetics per level needs ", Named("levels"),
            " N, not auto"});
  }
  // For example, "first,second" with levels 3 is refused as 2 kinetics for 3 levels. Without
  // levels the count was just taken from the list and agrees.
  if (kinds.size() != static_cast<std::size_t>(settings.Levels)) {
    Refuse(EOptionFault::Malformed, "kinetics",
           {Named("kinetics"), " names " + std::to_string(kinds.size()) + " kinetics for " +
                                   std::to_string(settings.Levels) + " levels"});
  }
  // A levels option was already held to MaxLevels when it was read, so this catches a long list
  // given without it.
  if (settings.Levels > MaxLevels) {
    Refuse(EOptionFault::OutOfRange, "kinetics",
           {Named("kinetics"), " names more than " + std::to_string(MaxLevels) + " levels"});
  }
  settings.KineticsPerLevel = std::move(kinds);
}

// Once there is a list for the levels, it alone decides; settings.Kinetics was not set from the
// option in that case and must not be consulted.
bool UsesKinetics(const TFitSettings& settings, TKinetics kind) {
  const std::vector<TKinetics>& list = settings.KineticsPerLevel;
  return list.empty() ? settings.Kinetics == kind
                      : std::find(list.begin(), list.end(), kind) != list.end();
}

// starts "E:Tm:share;E:Tm:share": where each level's search starts, energy
// in eV, peak temperature in K, share of the curve's amount; the number of
// levels unless levels or a kinetics list gives it (then as many).
void ReadStarts(const std::string& text, bool levelsGiven, TFitSettings& settings) {
  std::size_t from = 0;
  // The test is <= so that the text after a last ';' counts as an entry: "0.5:300:1;" has an empty
  // second one and is refused, as is an empty text. After the final entry, from is one past the
  // size and the loop ends.
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find(';', from), text.size());
    std::vector<std::string> values;
    // In "0.5:300:1" the colons at 3 and 7 and the end at 9 close the three values; at then
    // becomes 10, past end, and the loop stops.
    for (std::size_t at = from; at <= end;) {
      const std::size_t colon = std::min(text.find(':', at), end);
      values.push_back(text.substr(at, colon - at));
      at = colon + 1;
    }
    if (values.size() != 3) {
      Refuse(EOptionFault::Malformed, "starts",
             {Named("starts"), " takes E:Tm:share for each level"});
    }
    const TLevelStart start{ReadOptionNumber("starts", values[0]),
                            ReadOptionNumber("starts", values[1]),
                            ReadOptionNumber("starts", values[2])};
    // Negated as a whole so that a NaN in any of the three is refused. The message spells out its
    // temperature limit, so it must be changed together with MaxDataTemperature.
    if (!(start.Energy > 0 && start.Energy < 100 && start.PeakTemperature > 0 &&
          start.PeakTemperature <= MaxDataTemperature && start.Share > 0 && start.Share <= 1)) {
      Refuse(EOptionFault::OutOfRange, "starts",
             {Named("starts"),
              " needs an energy above 0 eV, a peak temperature within (0, 5000] K and a "
              "share within (0, 1], not " +
                  text.substr(from, end - from)});
    }
    settings.StartFrom.push_back(start);
    from = end + 1;
  }
  if (settings.StartFrom.size() > static_cast<std::size_t>(MaxLevels)) {
    Refuse(EOptionFault::OutOfRange, "starts",
           {Named("starts"), " names more than " + std::to_string(MaxLevels) + " levels"});
  }
  if (!levelsGiven) settings.Levels = static_cast<int>(settings.StartFrom.size());
  // Two starts with levels 3 are refused. The loop above has read at least one start, so levels
  // auto, stored as 0, matches no list.
  if (settings.StartFrom.size() != static_cast<std::size_t>(settings.Levels)) {
    Refuse(EOptionFault::Malformed, "starts",
           {Named("starts"), " gives " + std::to_string(settings.StartFrom.size()) +
                                 " starts for " + std::to_string(settings.Levels) + " levels"});
  }
}

// A parameter of one kinetics: within its range and given with that kinetics.
double ReadKineticsParameter(const TNamed& named, const std::string& option,
                             const TFitSettings& settings, TKinetics kind, bool inRange(double),
                             const std::string& range, const char* kinetics) {
  const std::string& text = named.at(option);
  const double value = ReadOptionNumber(option, text);
  // The range is tested before the kinetics, so a value out of range is reported even when the
  // chosen kinetics would not use it. The caller must have found the option first, since named.at
  // throws on a missing key.
  if (!inRange(value)) {
    Refuse(EOptionFault::OutOfRange, option, {Named(option), " must " + range + ", not " + text});
  }
  if (!UsesKinetics(settings, kind)) {
    Refuse(EOptionFault::NeedsOther, option,
           {Named(option), " needs ", Named("kinetics"), std::string(" ") + kinetics});
  }
  return value;
}

// Options that are absent are skipped, so their settings keep the defaults of TFitSettings.
void ReadSettings(const TNamed& named, TFitSettings& settings) {
  const auto has = [&](const char* name) { return named.count(name) > 0; };
  if (has("units")) {
    settings.Units = ReadOptionChoice<EUnits>(
        "units", named.at("units"), {{"si", EUnits::SI}, {"arbitrary", EUnits::Arbitrary}});
  }
  if (has("area")) settings.ElectrodeArea = ReadPositive("area", named.at("area"));
  if (has("start")) settings.StartTemperature = ReadOptionNumber("start", named.at("start"));
  if (has("levels")) {
    const std::string& levels = named.at("levels");
    // The 0 for auto lies outside the 1 to MaxLevels allowed for a number, so the two cannot be
    // confused.
    settings.Levels = levels == "auto" ? 0 : ReadOptionWhole("levels", levels, 1, MaxLevels);
  }
  if (has("kinetics")) ReadKinetics(named.at("kinetics"), has("levels"), settings);
  if (has("starts")) ReadStarts(named.at("starts"), has("levels") || has("kinetics"), settings);
  if (has("order")) {
    settings.Order = ReadKineticsParameter(
        named, "order", settings, TKinetics::General, [](double b) { return b > 1 && b <= 3; },
        "lie in (1, 3]", "general");
  }
  if (has("mixing")) {
    settings.Mixing = ReadKineticsParameter(
        named, "mixing", settings, TKinetics::Mixed, [](double a) { return a >= 0 && a <= 1; },
        "lie in [0, 1]", "mixed");
  }
  if (has("retrapping")) {
    // Retrapping has no upper limit, so infinity would pass r > 0 and is excluded by isfinite.
    settings.Retrapping = ReadKineticsParameter(
        named, "retrapping", settings, TKinetics::Otor,
        [](double r) { return r > 0 && std::isfinite(r); }, "be above 0", "otor");
  }
  if (has("filling")) {
    settings.Filling = ReadKineticsParameter(
        named, "filling", settings, TKinetics::Otor, [](double f) { return f > 0 && f <= 1; },
        "lie in (0, 1]", "otor");
  }
  if (has("background")) {
    settings.Background = ReadOptionChoice<EBackground>("background", named.at("background"),
                                                        {{"none", EBackground::None},
                                                         {"constant", EBackground::Constant},
                                                         {"linear", EBackground::Linear},
                                                         {"exponential", EBackground::Exponential},
                                                         {"auto", EBackground::Auto}});
  }
  if (has("weights")) {
    settings.Weights = ReadOptionChoice<EWeights>("weights", named.at("weights"),
                                                  {{"none", EWeights::None},
                                                   {"poisson", EWeights::Poisson},
                                                   {"relative", EWeights::Relative}});
  }
}

void ReadFileOptions(const TNamed& named, TFitSettings& settings, TReadOptions& read) {
  const auto has = [&](const char* name) { return named.count(name) > 0; };
  if (has("sigma-column")) {
    if (has("weights")) {
      Refuse(EOptionFault::Excluded, "sigma-column",
             {Named("sigma-column"), " and ", Named("weights"), " exclude each other"});
    }
    // Columns count from 1, which leaves 0 to mean that no sigma column was asked for in the tests
    // below.
    read.SigmaColumn = ReadOptionWhole("sigma-column", named.at("sigma-column"), 1, 1000);
    // Sigma is not among the texts that weights accepts; here, naming the column is what selects
    // it.
    settings.Weights = EWeights::Sigma;
  }
  if (has("temperature-unit")) {
    read.TemperatureUnit = ReadOptionChoice<ETemperatureUnit>(
        "temperature-unit", named.at("temperature-unit"),
        {{"K", ETemperatureUnit::Kelvin}, {"C", ETemperatureUnit::Celsius}});
  }
  if (has("current-scale")) {
    read.CurrentScale = ReadOptionNumber("current-scale", named.at("current-scale"));
    if (!(read.CurrentScale > 0)) {
      Refuse(EOptionFault::OutOfRange, "current-scale",
             {Named("current-scale"), " must be above 0"});
    }
  }
  if (has("columns")) {
    const std::string& text = named.at("columns");
    const std::vector<std::string> columns = SplitOptionList(text);
    if (columns.size() != 2) {
      Refuse(EOptionFault::Malformed, "columns",
             {Named("columns"), " takes two columns, T,I: " + text});
    }
    read.TemperatureColumn = ReadOptionWhole("columns", columns[0], 1, 1000);
    read.CurrentColumn = ReadOptionWhole("columns", columns[1], 1, 1000);
    if (read.TemperatureColumn == read.CurrentColumn) {
      Refuse(EOptionFault::Malformed, "columns", {Named("columns"), " must differ"});
    }
    read.ExactColumns = false;
  } else if (read.SigmaColumn != 0) {
    read.ExactColumns = false;
  }
  // Tested after columns is read, since that may move the other two: sigma-column 3 is refused
  // with columns 1,3. Without columns it is compared with the defaults of TReadOptions.
  if (read.SigmaColumn != 0 &&
      (read.SigmaColumn == read.TemperatureColumn || read.SigmaColumn == read.CurrentColumn)) {
    Refuse(EOptionFault::Malformed, "sigma-column",
           {Named("sigma-column"), " must differ from the temperature and current columns"});
  }
}

}  // namespace

// Any other text counts as a record's file name, including "Linear" with a capital, as the
// comparison is exact.
bool IsHeatingRecord(const std::string& heating) {
  return heating != "linear" && heating != "hyperbolic";
}

TFitOptions ReadFitOptions(const TOptionTexts& texts, char separator) {
  CheckKnownOptions(FitOptionTable(), texts);
  TNamed named;
  for (const auto& [name, text] : texts) named[name] = text;  // the last given counts
  TFitOptions fit;
  fit.Read.DecimalSeparator = separator;
  if (named.count("decimal-separator")) {
    fit.Read.DecimalSeparator = ReadDecimalSeparatorOption(named["decimal-separator"]);
  }
  // Runs before the settings are read, so a missing rate or area is reported ahead of a bad value
  // in, say, levels.
  CheckNeeded(named);
  ReadSettings(named, fit.Settings);
  ReadFileOptions(named, fit.Settings, fit.Read);
  // Factor from the given unit to K/min, in which Rates are kept: a rate of 0.5 with K/s is stored
  // as 0.5 x 60 = 30.
  double perMinute = 1;
  if (named.count("rate-unit")) {
    perMinute =
        ReadOptionChoice<double>("rate-unit", named["rate-unit"], {{"K/min", 1}, {"K/s", 60}});
  }
  // With a heating record this is skipped, as CheckNeeded refuses a rate beside one: Rates stays
  // empty and HeatingRate keeps its default.
  if (named.count("rate")) {
    for (const std::string& rate : SplitOptionList(named["rate"])) {
      fit.Rates.push_back(ReadPositive("rate", rate) * perMinute);
    }
    fit.Settings.HeatingRate = fit.Rates.front();
  }
  if (named.count("heating")) fit.Heating = named["heating"];
  return fit;
}

}  // namespace tscsim
