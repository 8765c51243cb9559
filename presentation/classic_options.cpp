/*
 * Turns the option texts into a TClassicOptions in stages, because the meaning of one option can
 * depend on another that is typed after it. Names are checked first, then ReadValues settles the
 * choices and sets the numbers aside as text, CheckMethod tests whether method, curves and options
 * fit together, and only then are rates, temperatures and field converted. Faults found here leave
 * through Refuse as an exception, so the caller never receives half-read options.
 */
#include "presentation/classic_options.h"

#include <algorithm>
#include <sstream>

#include "model/constants.h"

namespace tscsim {

namespace {

// Added to temperatures typed in Celsius: 25 becomes 298.15 K.
constexpr double KelvinAtZeroCelsius = 273.15;

// Never returns, so the code after a check may rely on the condition having held. The words are
// the pieces of the message, plain text or an option's Named form.
[[noreturn]] void Refuse(EOptionFault fault, const std::string& option,
                         std::vector<TOptionWord> words) {
  throw EOptionError(fault, option, std::move(words));
}

// The words that say how the data are read and analysed, each checked in the
// order given; the others are kept as typed (the last given counts).
// The numbers as typed, read once the method is known.
struct TNumberTexts {
  // An unset text means the option was not typed, which differs from one typed empty. Structured
  // bindings unpack this struct by position, so a changed order or a new member must be followed
  // in ReadValues and ReadClassicOptions.
  std::optional<std::string> rate, from, to, fraction, area, field, voltage, thickness;
  // False, the default, means the rates are in K/min.
  bool perSecond = false;  // rate-unit K/s
};

// Writes the choices straight into options and returns the numbers unread. A name that no branch
// handles is passed over, so an option added to the table needs a branch here too.
TNumberTexts ReadValues(const TOptionTexts& texts, TClassicOptions& options) {
  TNumberTexts typed;
  // The names refer to the members of typed, so assigning through them fills the struct that is
  // returned.
  auto& [rate, from, to, fraction, area, field, voltage, thickness, ratePerSecond] = typed;
  for (const auto& [name, value] : texts) {
    // Finds where the text of a plain option is kept; nullptr sends the name on to the options
    // whose value is checked at once.
    std::optional<std::string>* text = name == "rate"         ? &rate
                                       : name == "from"       ? &from
                                       : name == "to"         ? &to
                                       : name == "fraction"   ? &fraction
                                       : name == "area"       ? &area
                                       : name == "field"      ? &field
                                       : name == "voltage"    ? &voltage
                                       : name == "thickness"  ? &thickness
                                       : name == "json"       ? &options.Json
                                       : name == "csv"        ? &options.Csv
                                       : name == "background" ? &options.Background
                                       : name == "heating"    ? &options.Heating
                                                              : nullptr;
    if (text) {
      *text = value;
    } else if (name == "rate-unit") {
      if (value != "K/min" && value != "K/s") {
        Refuse(EOptionFault::NotAChoice, name, {Named(name), " is K/min or K/s"});
      }
      ratePerSecond = value == "K/s";
    } else if (name == "by") {
      if (value != "bucci" && value != "initial-rise") {
        Refuse(EOptionFault::NotAChoice, name, {Named(name), " is bucci or initial-rise"});
      }
      options.Windows = value == "bucci" ? TWindowMethod::BucciFieschi : TWindowMethod::InitialRise;
    } else if (name == "temperature-unit") {
      if (value != "K" && value != "C") {
        Refuse(EOptionFault::NotAChoice, name, {Named(name), " is K or C"});
      }
      options.Read.TemperatureUnit =
          value == "C" ? ETemperatureUnit::Celsius : ETemperatureUnit::Kelvin;
    } else if (name == "current-scale") {
      options.Read.CurrentScale = ReadOptionNumber(name, value);
      // Written as a negation so that NaN, which compares false with everything, is refused along
      // with zero and negative numbers.
      if (!(options.Read.CurrentScale > 0)) {
        Refuse(EOptionFault::OutOfRange, name, {Named(name), " must be above zero"});
      }
    } else if (name == "decimal-separator") {
      // Replaces the caller's separator, which was set before this loop.
      options.Read.DecimalSeparator = ReadDecimalSeparatorOption(value);
    }
  }
  return typed;
}

// The flag rate tells only whether the option was typed; its text is read later. The order of the
// checks decides which fault is reported when several apply.
void CheckMethod(const std::string& method, std::size_t curves, const TClassicOptions& options,
                 bool rate) {
  static const std::vector<std::string> methods = {"initial-rise", "bucci",  "peak-shape",
                                                   "heating-rate", "charge", "thermal-sampling"};
  if (method.empty()) Refuse(EOptionFault::Method, "", {"analyze needs a METHOD"});
  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
    Refuse(EOptionFault::Method, "", {"unknown METHOD: " + method});
  }
  if (curves == 0) Refuse(EOptionFault::Method, "", {"analyze needs a data file"});
  const bool many = method == "heating-rate" || method == "thermal-sampling";
  if (!many && curves > 1) Refuse(EOptionFault::Method, "", {method + " takes one data file"});
  // A heating word other than linear and hyperbolic counts as the file of a heating record.
  const bool record =
      options.Heating && *options.Heating != "linear" && *options.Heating != "hyperbolic";
  if (options.Heating && method != "bucci" && method != "charge") {
    Refuse(EOptionFault::Misplaced, "heating", {Named("heating"), " is for bucci and charge"});
  }
  // The record already holds temperature against time, so a typed rate could contradict it.
  if (record && rate) {
    Refuse(EOptionFault::Excluded, "rate",
           {"a heating record gives the rate; ", Named("rate"), " cannot be added"});
  }
  // Left with a need for a rate are bucci, charge, heating-rate and thermal-sampling; a record
  // stands in for it in the first two.
  const bool needsRate = method != "initial-rise" && method != "peak-shape";
  if (needsRate && !record && !rate) {
    Refuse(EOptionFault::Missing, "rate", {method + " needs ", Named("rate")});
  }
  if (options.Csv && method != "bucci") {
    Refuse(EOptionFault::Misplaced, "csv", {Named("csv"), " is for bucci only"});
  }
}

// The rates in K/s, one per curve for heating-rate, else one.
std::vector<double> ReadRates(const std::string& method, std::size_t curves,
                              const std::string& text, bool perSecond) {
  std::vector<double> rates;
  std::stringstream list(text);
  // The comma always parts two rates, so "2,4" gives 2 and 4. An empty text gives no items and is
  // caught by the count below.
  for (std::string item; std::getline(list, item, ',');) {
    const double rate = ReadOptionNumber("rate", item);
    if (!(rate > 0)) {
      Refuse(EOptionFault::OutOfRange, "rate", {Named("rate"), " must be above zero, not " + item});
    }
    // Typed in K/min, 2 and 4 are stored as 2/60 and 4/60 K/s; with K/s they are kept as they are.
    rates.push_back(perSecond ? rate : static_cast<double>(KelvinPerSecond(rate)));
  }
  // Only heating-rate varies the rate from curve to curve; thermal-sampling takes several curves
  // but one rate for all of them.
  const std::size_t wanted = method == "heating-rate" ? curves : 1;
  if (rates.size() != wanted) {
    Refuse(EOptionFault::Malformed, "rate",
           {Named("rate"), " needs " + std::to_string(wanted) + " rate(s), one per data file"});
  }
  return rates;
}

// An option that was not typed stays unset instead of turning into zero, so later code can tell
// the two apart.
std::optional<double> OptionalNumber(const std::string& option,
                                     const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return ReadOptionNumber(option, *text);
}

}  // namespace

TClassicOptions ReadClassicOptions(const std::string& method, std::size_t curves,
                                   const TOptionTexts& texts, char separator) {
  // Comes first, so that an unknown name is refused before a value is looked at.
  CheckKnownOptions(ClassicOptionTable(), texts);
  TClassicOptions options;
  options.Read.DecimalSeparator = separator;
  const auto [rate, from, to, fraction, area, field, voltage, thickness, perSecond] =
      ReadValues(texts, options);
  // Must precede ReadRates, which counts the rates against a method and a number of curves already
  // accepted.
  CheckMethod(method, curves, options, rate.has_value());
  if (rate) options.Rates = ReadRates(method, curves, *rate, perSecond);
  // Taken only after ReadValues has seen all the texts, so temperature-unit may stand before or
  // after from and to. With C, a from of -10 becomes 263.15 K.
  const double offset =
      options.Read.TemperatureUnit == ETemperatureUnit::Celsius ? KelvinAtZeroCelsius : 0;
  if (from) options.From = ReadOptionNumber("from", *from) + offset;
  if (to) options.To = ReadOptionNumber("to", *to) + offset;
  options.Fraction = OptionalNumber("fraction", fraction);
  if (method != "charge") return options;
  options.Area = OptionalNumber("area", area);
  options.Field = OptionalNumber("field", field);
  // Voltage and thickness are of use only as a pair and replace field; one alone, or either beside
  // field, is refused.
  if (voltage || thickness) {
    if (options.Field || !voltage || !thickness) {
      Refuse(EOptionFault::Excluded, "field",
             {"give either ", Named("field"), " or both ", Named("voltage"), " and ",
              Named("thickness")});
    }
    // Checked before it divides, so the field cannot become infinite through a zero thickness: 100
    // V over 0.001 m gives 100000 V/m. The voltage may have either sign.
    const double depth = ReadOptionNumber("thickness", *thickness);
    if (!(depth > 0)) {
      Refuse(EOptionFault::OutOfRange, "thickness", {Named("thickness"), " must be above zero"});
    }
    options.Field = ReadOptionNumber("voltage", *voltage) / depth;
  }
  // Stands after the division so that it covers a field given directly and one derived from the
  // voltage. It asks whether a field is set, so a field of 0 needs the area as well.
  if (options.Field && !options.Area) {
    Refuse(EOptionFault::NeedsOther, "area", {"the dielectric strength needs ", Named("area")});
  }
  return options;
}

}  // namespace tscsim
