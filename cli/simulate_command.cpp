/*
 * Simulates a current curve from command-line options and writes it as CSV, or hands a band model
 * file to RunBandModelSimulation. The options pass through stages: texts by name, then a
 * TSimulation with numbers and heating, then temperatures, for which CurveCurrents gives the
 * currents. A stage throws on the first fault, and the class of the exception decides the exit
 * status in RunSimulateCommand. No curve is written until all of it is computed, so a bad value
 * leaves standard output and files untouched. The CSV begins with # lines that record the settings
 * used.
 */
#include "cli/simulate_command.h"

#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "analysis/simulation_input.h"
#include "cli/band_model_command.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "cli/fit_command.h"
#include "core/parse_real.h"
#include "model/model_input.h"
#include "model/simulation.h"
#include "presentation/analysis_words.h"
#include "presentation/listing_file.h"
#include "presentation/number_format.h"

namespace tscsim {

namespace {

constexpr std::string_view kSimulateUsage =
    "usage: tscsim-cli simulate [--kinetics K] [--order b] [--mixing alpha] [--sigma s]\n"
    "         [--retrapping R] [--filling F]\n"
    "         [--energy E] [--frequency s] [--density Nt] [--levels-file FILE]\n"
    "         [--start To] [--end Te] [--interval dT] [--rate beta] [--rate-unit K/min|K/s]\n"
    "         [--heating linear|hyperbolic|FILE] [--temperature-unit K|C] [--area S]\n"
    "         [--units ampere|arbitrary] [--constants si|listing]\n"
    "         [--csv FILE] [--png FILE] [--svg FILE]\n"
    "       tscsim-cli simulate --band-model FILE [--csv FILE]\n"
    "Simulates the current of trap levels emptied by heating and writes it as CSV\n"
    "(to standard output without --csv), from the closed forms of the kinetics.\n"
    "  --band-model  FILE, a band model in JSON: traps, recombination centres, deep\n"
    "                traps and the conduction band taken through a sequence of steps\n"
    "                (irradiate, pause, heat, cool), the rate equations with the free\n"
    "                carriers solved by a stiff integrator (relative tolerance 1e-10,\n"
    "                charge neutrality checked at every point). The CSV has a row per\n"
    "                time point: time [s], temperature [K], n_c, each trap's n, each\n"
    "                centre's m, each deep trap's d [cm-3], the conduction current\n"
    "                q n_c mu F S [A], the TL intensity and the released-charge rate\n"
    "                [cm-3 s-1]. The file's keys:\n"
    "                  traps: [{energy eV, frequency Hz, concentration cm-3, filled cm-3,\n"
    "                           retrapping cm3/s}], centres: [{concentration, filled,\n"
    "                  recombination cm3/s}], deep_traps (optional): [{concentration,\n"
    "                  filled, capture cm3/s}], conduction: {mobility cm2/(V s), field V/m,\n"
    "                  area mm2}, steps: [{irradiate: {temperature K, time s, rate\n"
    "                  pairs/(cm3 s)}}, {pause: {temperature, time}}, {heat: {from K,\n"
    "                  to K, rate K/s, heating linear|hyperbolic}}, {heat: {record:\n"
    "                  [[s, K], ...], to K}}, {cool: {from, to, rate}}]; each step may\n"
    "                  add points (10 for irradiate and pause, one per kelvin otherwise)\n"
    "  --kinetics    first (default), second, general (order b, 1 < b <= 3), mixed\n"
    "                (mixing alpha, 0 <= alpha <= 1), gaussian (first-order levels with\n"
    "                energies spread normally, width sigma > 0 eV), exponential\n"
    "                (first-order levels with energies spread as exp(-(E' - E)/sigma)\n"
    "                above E, width sigma > 0 eV), otor (one trap, one\n"
    "                recombination centre: retrapping ratio R > 0, R = 1 second order;\n"
    "                filling F = n0/N, 0 < F <= 1, default 1)\n"
    "  --energy      activation energy E [eV] (0.8)  --frequency  s [Hz] (1e8); s'' for\n"
    "                general order, s'(n0 + m) for mixed order; the mean of a gaussian\n"
    "                distribution, the threshold of an exponential one\n"
    "  --density     trapped density Nt [cm-2] (1e13); in arbitrary units the amount;\n"
    "                for otor n0, with N = n0/F the trap concentration\n"
    "  --levels-file FILE  several levels, one a line: kinetics E s Nt [b|alpha|sigma],\n"
    "                or otor E s Nt R [F]\n"
    "  --start, --end      To and Te [K] (200, 400; a record's first and last)\n"
    "  --interval    temperature interval [K] (1)\n"
    "  --rate        heating rate beta (2), in --rate-unit K/min (default) or K/s;\n"
    "                for hyperbolic heating the rate at To\n"
    "  --heating     linear (default); hyperbolic (1/T falling linearly in time); or\n"
    "                FILE, a record of time [s] and temperature [K, or C with\n"
    "                --temperature-unit C], two columns as a measured curve\n"
    "  --area        electrode area S [mm2] (1)\n"
    "  --units       ampere (default): current [A] = q Nt S (-du/dt);\n"
    "                arbitrary: intensity [a.u.] = Nt (-du/dt)\n"
    "  --constants   si (default): exact SI values e = 1.602176634e-19 C,\n"
    "                k = 1.380649e-23 J/K; listing: those of the listing program\n"
    "Numbers are read with a decimal point. Exit status: 0 completed, 2 a value is\n"
    "not a number or out of range (or the band model's integration failed), 64 usage\n"
    "error, 65 bad levels file, heating record or band model file, 66 a file cannot\n"
    "be read, 74 an output file could not be written.\n";

// A value that cannot be used; exit 2.
class EBadValue : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be read at all; exit 66.
class EUnreadable : public Exception {
 public:
  using Exception::Exception;
};

struct TSimulateOptions {
  std::map<std::string, std::string> values;  // option name -> text
  std::vector<TPictureRequest> pictures;
  bool help = false;
};

constexpr std::string_view kValueOptions[] = {"kinetics",
                                              "order",
                                              "mixing",
                                              "sigma",
                                              "retrapping",
                                              "filling",
                                              "energy",
                                              "frequency",
                                              "density",
                                              "start",
                                              "end",
                                              "interval",
                                              "rate",
                                              "rate-unit",
                                              "heating",
                                              "area",
                                              "units",
                                              "constants",
                                              "temperature-unit",
                                              "levels-file",
                                              "csv",
                                              "png",
                                              "svg",
                                              "band-model"};

TSimulateOptions ParseSimulateOptions(const std::vector<std::string>& arguments) {
  const TCommandLine line = ReadCommandLine(arguments, kValueOptions);
  if (!line.Words.empty()) throw TUsageError("unexpected argument: " + line.Words.front());
  TSimulateOptions options;
  options.help = line.Help;
  // If line.Values holds a name twice, the later text wins here, while PictureRequests goes
  // through the values themselves and makes a request for each.
  for (const auto& [name, value] : line.Values) options.values[name] = value;
  options.pictures = PictureRequests(line);
  return options;
}

// The settings read from the options.
struct TSimulation {
  std::vector<TTrapLevel> levels;
  THeating heating;
  std::string heatingName;  // linear, hyperbolic or the record's file name
  double rate = 0;          // as given, in rateUnit
  std::string rateUnit;
  std::string temperatureUnit;
  TCurveUnits units;
  bool listingConstants = false;
  double start = 0, end = 0, interval = 0;
};

// Typed access to the option texts, with a fallback for an option not given. It holds a reference,
// so the TSimulateOptions must outlive it.
class TOptionReader {
 public:
  explicit TOptionReader(const TSimulateOptions& options) : options_(options) {}

  bool Has(const std::string& name) const { return options_.values.count(name) > 0; }

  std::string Text(const std::string& name, const std::string& fallback) const {
    const auto found = options_.values.find(name);
    return found == options_.values.end() ? fallback : found->second;
  }

  // The fallback is returned as it is, without parsing. Text is read with a decimal point whatever
  // the locale, and a text that ParseReal refuses becomes EBadValue, status 2, rather than a usage
  // error.
  double Number(const std::string& name, double fallback) const {
    if (!Has(name)) return fallback;
    const std::string& text = options_.values.at(name);
    try {
      return ParseReal(text, '.');
    } catch (const Exception&) {
      throw EBadValue("--" + name + " is not a number: " + text);
    }
  }

  // The value among the allowed words.
  std::string Word(const std::string& name, std::initializer_list<std::string> words) const {
    // The first allowed word doubles as the default, so the order of the list matters and it must
    // not be empty. The comparison is exact: k/min is refused with the list "K/min, K/s".
    const std::string value = Text(name, *words.begin());
    for (const std::string& word : words) {
      if (value == word) return value;
    }
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ", ") + word;
    throw TUsageError("--" + name + " is one of " + list + ", not " + value);
  }

 private:
  const TSimulateOptions& options_;
};

// A levels table or heating record, read by the policy of every data file.
std::string ReadFile(const std::string& name) {
  // An oversized file is passed on as EDataError (65), any other read fault as EUnreadable (66),
  // the same split as ReadFitDataFile makes for a fit.
  try {
    return ReadDataFileText(name, MaxDataBytes);
  } catch (const EDataFileError& unread) {
    if (unread.Fault == EFileFault::TooLarge) throw EDataError(unread.what());
    throw EUnreadable(unread.what());
  }
}

// Builds the one level described by options. Checks go from words to numbers: the kinetics name,
// shape options that do not belong to it, a missing shape option, then the ranges. The first three
// are usage errors (64), the last a bad value (2).
TTrapLevel ReadSingleLevel(const TOptionReader& read) {
  TTrapLevel level;
  try {
    level.Kinetics = KineticsRequired(read.Text("kinetics", "first"));
  } catch (const EModelInput& fault) {
    throw TUsageError(fault.what());
  }
  // Each shape option and the kinetics it belongs to (the width to both
  // distributions of E).
  const struct {
    const char* Option;
    TKinetics Kinetics;
    std::optional<TKinetics> Also;
  } parameters[] = {{"order", TKinetics::General, {}},
                    {"mixing", TKinetics::Mixed, {}},
                    {"sigma", TKinetics::Gaussian, TKinetics::Exponential},
                    {"retrapping", TKinetics::Otor, {}},
                    {"filling", TKinetics::Otor, {}}};
  // An option of another kinetics is refused rather than ignored. An empty Also differs from every
  // kinetics, so it never excuses a mismatch. With --kinetics first, --sigma 0.05 gives "--sigma
  // applies to --kinetics gaussian or exponential".
  for (const auto& parameter : parameters) {
    if (read.Has(parameter.Option) && level.Kinetics != parameter.Kinetics &&
        level.Kinetics != parameter.Also) {
      throw TUsageError(std::string("--") + parameter.Option + " applies to --kinetics " +
                        KineticsName(parameter.Kinetics) +
                        (parameter.Also ? " or " + KineticsName(*parameter.Also) : ""));
    }
  }
  // These three have defaults for every kinetics, unlike the shape options below, which must be
  // given where they apply, filling aside.
  level.Energy = read.Number("energy", 0.8);
  level.Frequency = read.Number("frequency", 1e8);
  level.Density = read.Number("density", 1e13);
  if (level.Kinetics == TKinetics::General) {
    if (!read.Has("order")) throw TUsageError("--kinetics general needs --order b");
    level.Order = read.Number("order", 1);
  }
  if (level.Kinetics == TKinetics::Mixed) {
    if (!read.Has("mixing")) throw TUsageError("--kinetics mixed needs --mixing alpha");
    level.Mixing = read.Number("mixing", 0);
  }
  if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential) {
    if (!read.Has("sigma")) {
      throw TUsageError("--kinetics " + KineticsName(level.Kinetics) + " needs --sigma s");
    }
    level.Sigma = read.Number("sigma", 0);
  }
  if (level.Kinetics == TKinetics::Otor) {
    if (!read.Has("retrapping")) throw TUsageError("--kinetics otor needs --retrapping R");
    level.Retrapping = read.Number("retrapping", 0);
    // Filling may be left out; 1 means that the traps start full, n0 = N.
    level.Filling = read.Number("filling", 1);
  }
  // The check comes last because it takes the complete level. Its fault is about a number, so it
  // ends in status 2 and without the usage text.
  try {
    CheckTrapLevel(level);
  } catch (const EModelInput& fault) {
    throw EBadValue(fault.what());
  }
  return level;
}

// The order of reading decides which fault the user sees: levels first, then the units and
// numbers, then the heating, and the first fault ends it.
TSimulation ReadSimulation(const TSimulateOptions& options) {
  const TOptionReader read(options);
  TSimulation s;
  if (read.Has("levels-file")) {
    // The file gives complete levels, so an option that describes a single level is refused
    // instead of silently losing to the file.
    for (const char* name : {"kinetics", "order", "mixing", "sigma", "retrapping", "filling",
                             "energy", "frequency", "density"}) {
      if (read.Has(name)) {
        throw TUsageError(std::string("--levels-file gives the levels; --") + name +
                          " cannot be added");
      }
    }
    const std::string file = read.Text("levels-file", "");
    const std::string table = ReadFile(file);
    try {
      s.levels = ReadLevelsTable(table);
    } catch (const EDataError& fault) {
      // Names the file, since a levels table and a heating record may both be read in one run.
      throw EDataError(file + ": ", fault);
    }
  } else {
    s.levels.push_back(ReadSingleLevel(read));
  }

  s.rateUnit = read.Word("rate-unit", {"K/min", "K/s"});
  s.temperatureUnit = read.Word("temperature-unit", {"K", "C"});
  s.units.Arbitrary = read.Word("units", {"ampere", "arbitrary"}) == "arbitrary";
  s.listingConstants = read.Word("constants", {"si", "listing"}) == "listing";
  s.units.AreaMm2 = read.Number("area", 1);
  s.rate = read.Number("rate", 2);
  s.interval = read.Number("interval", 1);
  // s.rate stays as typed for the CSV header; only this copy is converted. The default of 2 K/min
  // becomes 2 / 60 = 0.0333 K/s.
  const double rate = s.rateUnit == "K/s" ? s.rate : static_cast<double>(KelvinPerSecond(s.rate));

  // Any word other than linear and hyperbolic counts as a file name, so a misspelt word is
  // normally reported as a file that cannot be read.
  s.heatingName = read.Text("heating", "linear");
  if (s.heatingName == "linear" || s.heatingName == "hyperbolic") {
    // Celsius concerns only the temperatures in a record. --start and --end are in kelvins in
    // every case, so C is refused here rather than taken to change them; an explicit K passes.
    if (s.temperatureUnit == "C") {
      throw TUsageError("--temperature-unit applies to a heating record");
    }
    s.start = read.Number("start", 200);
    s.end = read.Number("end", 400);
    s.heating =
        s.heatingName == "linear" ? LinearHeating(s.start, rate) : HyperbolicHeating(s.start, rate);
  } else {
    // Even --rate-unit alone is refused, since there is no rate for it to apply to.
    if (read.Has("rate") || read.Has("rate-unit")) {
      throw TUsageError("a heating record gives the rate; --rate cannot be added");
    }
    const std::string record = ReadFile(s.heatingName);
    try {
      s.heating = ReadHeatingRecord(record, s.temperatureUnit == "C");
    } catch (const EDataError& fault) {
      throw EDataError(s.heatingName + ": ", fault);
    }
    s.start = read.Number("start", HeatingStartTemperature(s.heating));
    s.end = read.Number("end", HeatingEndTemperature(s.heating));
  }
  return s;
}

// To, To + dT, ... up to Te (and Te itself when the interval does not divide
// the range, so the curve ends where asked).
std::vector<double> CurveTemperatures(const TSimulation& s) {
  // The list holds at least To, which RunSimulateCommand relies on when it looks for the peak.
  // With To = Te it holds that one point.
  constexpr double MaxPoints = 1e7;
  // The negated comparisons here also refuse NaN, which a plain <= would let through.
  if (!(s.interval > 0)) throw EBadValue("the temperature interval must be above 0 K");
  if (!(s.end >= s.start)) throw EBadValue("the end temperature lies below the start");
  // The factor lifts quotients that rounding left just under a whole number: 0.3 / 0.1 is
  // 2.9999999999999996 in doubles, and floor alone would lose an interval.
  const double count = std::floor((s.end - s.start) / s.interval * (1 + 1e-12));
  // Checked before the loop, so a tiny interval cannot fill the memory; an infinite count is
  // refused too.
  if (!(count < MaxPoints)) throw EBadValue("the interval gives more than 10000000 points");
  std::vector<double> temperatures;
  // Each point is computed from To, so rounding errors do not add up along the curve.
  for (double k = 0; k <= count; ++k) temperatures.push_back(s.start + k * s.interval);
  // From 200 to 205 K by 2 K, count is 2 and the loop gives 200, 202, 204; 205 is added here. The
  // tolerance keeps a last point that missed Te by rounding from being followed by nearly the same
  // one.
  if (temperatures.back() < s.end * (1 - 1e-15)) temperatures.push_back(s.end);
  return temperatures;
}

// Writes the settings as # lines, then a header row, then one row per point. Numbers keep a
// decimal point, as the comma parts the columns.
std::string FormatSimulationCsv(const TSimulation& s, const std::vector<TCurvePoint>& points) {
  const auto number = [](double value) { return FormatReal(value, '.'); };
  const TPhysicalConstants constants = s.listingConstants ? ListingConstants : SIConstants;
  std::string text;
  text += std::string("# constants: ") +
          (s.listingConstants ? "those of the listing program" : "exact SI") +
          ", e = " + number(static_cast<double>(constants.ElementaryCharge)) +
          " C, k = " + number(static_cast<double>(constants.Boltzmann)) + " J/K\n";
  // Only the shape parameters that the level's kinetics uses are written, so unused defaults do
  // not look like settings.
  for (std::size_t l = 0; l < s.levels.size(); ++l) {
    const TTrapLevel& level = s.levels[l];
    text +=
        "# level " + std::to_string(l + 1) + ": kinetics " + KineticsName(level.Kinetics) +
        ", energy E = " + number(level.Energy) + " eV, frequency s = " + number(level.Frequency) +
        " Hz, density Nt = " + number(level.Density) + (s.units.Arbitrary ? " (a.u.)" : " cm-2");
    if (level.Kinetics == TKinetics::General) text += ", order b = " + number(level.Order);
    if (level.Kinetics == TKinetics::Mixed) text += ", mixing alpha = " + number(level.Mixing);
    if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential)
      text += ", width sigma = " + number(level.Sigma) + " eV";
    if (level.Kinetics == TKinetics::Otor) {
      text +=
          ", retrapping R = " + number(level.Retrapping) + ", filling F = " + number(level.Filling);
    }
    text += "\n";
  }
  // A record has no single rate, so its name and row count are written instead. Otherwise the rate
  // appears as given with its own unit, marked "at To" for hyperbolic heating because it then
  // changes with temperature.
  if (s.heating.Kind == THeatingKind::Record) {
    text += "# heating: record " + s.heatingName + ", " + std::to_string(s.heating.Times.size()) +
            " rows, temperatures in " + (s.temperatureUnit == "C" ? "C" : "K") + "\n";
  } else {
    text += "# heating: " + s.heatingName + ", rate beta = " + number(s.rate) + " " + s.rateUnit +
            (s.heating.Kind == THeatingKind::Hyperbolic ? " at To" : "") + "\n";
  }
  text += "# start temperature To = " + number(s.start) + " K\n";
  text += "# end temperature Te = " + number(s.end) + " K\n";
  text += "# temperature interval = " + number(s.interval) + " K\n";
  // In arbitrary units the intensity does not depend on the area, so the formula is written in its
  // place.
  if (s.units.Arbitrary) {
    text += "# units: arbitrary, intensity = Nt (-du/dt)\n";
  } else {
    text += "# electrode area S = " + number(s.units.AreaMm2) + " mm2\n";
  }
  text +=
      s.units.Arbitrary ? "temperature [K],intensity [a.u.]\n" : "temperature [K],current [A]\n";
  for (const TCurvePoint& point : points) {
    text += number(point.Temperature) + "," + number(point.Current) + "\n";
  }
  return text;
}

}  // namespace

// Reading and computing sit in one try block, whose handlers turn exceptions into statuses; saving
// has its own, so that a failed write gives 74.
int RunSimulateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err) {
  TSimulateOptions options;
  TSimulation simulation;
  std::vector<TCurvePoint> points;
  try {
    options = ParseSimulateOptions(arguments);
    if (options.help) {
      out << kSimulateUsage;
      return ExitCompleted;
    }
    // Handled before ReadSimulation, which would otherwise fill in a default level. The map is
    // sorted by name, so with several extra options the alphabetically first is named: --area
    // before --rate. Pictures are refused too.
    if (options.values.count("band-model")) {
      for (const auto& [name, value] : options.values) {
        if (name != "band-model" && name != "csv") {
          throw TUsageError("--band-model gives the whole model; --" + name + " cannot be added");
        }
      }
      const auto csv = options.values.find("csv");
      return RunBandModelSimulation(
          options.values.at("band-model"),
          csv == options.values.end() ? std::nullopt : std::optional<std::string>(csv->second), out,
          err);
    }
    simulation = ReadSimulation(options);
    const std::vector<double> temperatures = CurveTemperatures(simulation);
    const std::vector<double> currents =
        CurveCurrents(simulation.levels, simulation.heating, temperatures, simulation.units,
                      simulation.listingConstants ? ListingConstants : SIConstants);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      points.push_back({temperatures[i], currents[i]});
    }
  } catch (const TUsageError& usage) {
    // EUnreadable derives from Exception, so the general handler must stay last; moved up, it
    // would turn status 66 into 2. Only a usage error brings the usage text.
    err << "tscsim-cli simulate: " << usage.what() << '\n' << kSimulateUsage;
    return ExitUsage;
  } catch (const EUnreadable& fault) {
    err << "tscsim-cli simulate: " << fault.what() << '\n';
    return ExitNoInput;
  } catch (const EDataError& fault) {
    err << "tscsim-cli simulate: "
        << DataErrorWords(fault, ELanguage::English, EAdvice::CommandLine) << '\n';
    return ExitDataError;
  } catch (const Exception& fault) {
    err << "tscsim-cli simulate: " << fault.what() << '\n';
    return ExitFailed;
  }

  // The strict comparison keeps the first of equal maxima, so a curve of zeros reports its start
  // temperature.
  TCurvePoint peak = points.front();
  for (const TCurvePoint& point : points) {
    if (point.Current > peak.Current) peak = point;
  }
  const std::string unit = simulation.units.Arbitrary ? " a.u." : " A";
  // Written to err so that a redirected CSV stays free of it.
  err << "peak temperature: " << FormatReal(peak.Temperature, '.') << " K\n";
  err << (simulation.units.Arbitrary ? "peak intensity: " : "peak current: ")
      << FormatReal(peak.Current, '.') << unit << '\n';

  const std::string csv = FormatSimulationCsv(simulation, points);
  try {
    if (options.values.count("csv")) {
      SaveListingFile(options.values.at("csv"), csv);
    } else {
      out << csv;
    }
    // The empty list stands where a fit passes its fitted points: a simulation has just one curve
    // to draw.
    SaveCurvePictures(points, {}, '.', options.pictures);
  } catch (const Exception& failure) {
    // Covers the CSV and the pictures alike; a CSV already written is not taken back when a
    // picture then fails.
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim
