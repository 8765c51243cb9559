/*
 * Takes an analyze call from its typed arguments to an exit status. The arguments become a method
 * name, data paths and checked options; the data files are read first, then a baseline file and a
 * heating record if asked for, and a branch chosen by the method name runs the analysis. The
 * branches share one TReport, which gathers text lines, JSON fields and warnings side by side.
 * Results are written after the analysis has succeeded, so apart from the help text a failed call
 * leaves standard output empty. The first failure ends the run with its own status.
 */
#include "cli/analyze_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>

#include "analysis/baseline.h"
#include "analysis/bucci_fieschi.h"
#include "analysis/heating_rate_method.h"
#include "analysis/initial_rise.h"
#include "analysis/measured_curve.h"
#include "analysis/peak_shape.h"
#include "analysis/released_charge.h"
#include "analysis/simulation_input.h"
#include "analysis/thermal_sampling.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/fit_command.h"
#include "cli/fit_request.h"
#include "model/constants.h"
#include "presentation/analysis_words.h"
#include "presentation/classic_options.h"
#include "presentation/fit_report.h"
#include "presentation/json_text.h"
#include "presentation/listing_file.h"
#include "presentation/option_error.h"
#include "presentation/option_table.h"

namespace tscsim {

namespace {

// Goes to standard output when help is asked for and to the error stream after a usage error. The
// default fractions 0.1 and 0.05 are plain text here, while the code takes them from the settings
// types, so a changed default has to be changed in this text too.
constexpr std::string_view kAnalyzeUsage =
    "usage: tscsim-cli analyze METHOD DATA... [--rate R[,R...]] [options]\n"
    "METHOD: initial-rise, bucci, peak-shape, heating-rate (one DATA per rate),\n"
    "        thermal-sampling (one DATA per window), charge\n"
    "  --rate R            heating rate (K/min); heating-rate takes one per DATA, R1,R2,...;\n"
    "                      peak-shape gives nu with it\n"
    "  --rate-unit U       K/min (default) or K/s\n"
    "  --temperature-unit  K (default) or C\n"
    "  --current-scale F   multiply the file's currents by F to get A\n"
    "  --decimal-separator C   of the data files (default: the locale's); numbers\n"
    "                      on the command line and in the output always use '.'\n"
    "  --from T, --to T    the temperatures fitted (initial-rise, bucci, thermal-sampling)\n"
    "  --fraction F        initial-rise: below F of the peak (0.1); bucci: above F (0.05)\n"
    "  --background B      subtracted first: none (default), constant (the low flank's\n"
    "                      mean), linear (the line through both flanks), or a FILE of\n"
    "                      the baseline read as DATA is\n"
    "  --heating H         bucci and charge: linear (default), hyperbolic (--rate at the\n"
    "                      first data temperature), or a FILE recording the run's time\n"
    "                      [s] and temperature, which gives the rate (no --rate then)\n"
    "  --by M              thermal-sampling: each window by bucci (default) or initial-rise\n"
    "  --area S            electrode area [mm2] (charge density, polarisation)\n"
    "  --field E           polarising field [V/m] (dielectric strength), or\n"
    "  --voltage U --thickness D   polarising voltage [V] across a sample D [m] thick\n"
    "  --json FILE|-       the result as JSON    --csv FILE   bucci: T, tau, used\n"
    "Exit status: 0 done, 2 the analysis failed, 64 usage error, 65 bad data,\n"
    "66 DATA cannot be read, 74 an output file could not be written.\n";

// When help is asked for, asked keeps its default values, because parsing stops before the options
// are read. method stays empty when no word was typed.
struct TAnalyzeOptions {
  std::string method;
  std::vector<std::string> data;
  TClassicOptions asked;
  bool help = false;
};

// The options that take a value: every option of the classic analyses.
std::vector<std::string_view> ValueOptions() {
  // The views refer to the text of the option table instead of copying it, so that text has to
  // outlive the list. Taking the names from the table lets an option added there be accepted here
  // without a second list.
  std::vector<std::string_view> names;
  for (const TOptionEntry& entry : ClassicOptionTable()) names.push_back(entry.Name);
  return names;
}

// The data files' decimal separator is the locale's unless --decimal-separator says.
TAnalyzeOptions ParseAnalyzeOptions(const std::vector<std::string>& arguments,
                                    char localeSeparator) {
  const TCommandLine line = ReadCommandLine(arguments, ValueOptions());
  TAnalyzeOptions options;
  options.help = line.Help;
  if (!line.Words.empty()) {
    // The first word is the method and the others are data paths in typed order: "heating-rate
    // a.txt b.txt" gives the method heating-rate and two files. The order matters later, where a
    // file is matched to its rate by position.
    options.method = line.Words.front();
    options.data.assign(line.Words.begin() + 1, line.Words.end());
  }
  // Leaving before the options are checked lets --help succeed in a call that is otherwise
  // incomplete, such as one without a method.
  if (options.help) return options;
  try {
    // RunAnalyzeCommand uses curves[0], and rates[c] for heating-rate, without checking the sizes
    // itself. It therefore depends on this call to refuse an unknown method, missing data files or
    // too few rates.
    options.asked =
        ReadClassicOptions(options.method, options.data.size(), line.Values, localeSeparator);
  } catch (const EOptionError& fault) {
    // Turned into TUsageError, the one type the caller catches around parsing, with the options
    // named in their command-line spelling.
    throw TUsageError(OptionMessage(fault, FlagSpelling));
  }
  return options;
}

std::string Text(double value) {
  // Eight significant digits: 0.123456789 becomes 0.12345679. With sign, point and exponent such a
  // number stays well below 32 characters. snprintf takes its decimal point from the C locale in
  // force, so the '.' promised by the usage text needs LC_NUMERIC to be "C".
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

// A JSON object written field by field, and the text lines beside it.
struct TReport {
  // Each element of fields is a complete JSON member, name and value, so arrays and nested objects
  // can be pushed as ready text. Warnings are kept apart from lines because they go to the error
  // stream as well as into the JSON.
  std::vector<std::string> fields, lines, warnings;
  // Adds the same quantity to both outputs: Value("energy", 0.5, 0.01, "eV") gives the line
  // "energy = 0.5 ± 0.01 eV" and a JSON member holding value and error. The unit appears in the
  // text line only.
  void Value(const std::string& name, double value, double error, const std::string& unit) {
    fields.push_back(JsonStringText(name) + ": " + FormatValueJson(value, error));
    lines.push_back(name + " = " + Text(value) + " ± " + Text(error) + " " + unit);
  }
  void Plain(const std::string& name, double value, const std::string& unit) {
    fields.push_back(JsonStringText(name) + ": " + JsonNumberText(value));
    lines.push_back(name + " = " + Text(value) + " " + unit);
  }
  // The method is written first, so every field can be preceded by a comma without a special case
  // for the first one. The warnings array is present even when empty, and the object ends with a
  // line break.
  std::string Json(const std::string& method) const {
    std::string json = "{\"method\": " + JsonStringText(method);
    for (const std::string& field : fields) json += ", " + field;
    json += ", \"warnings\": [";
    for (std::size_t w = 0; w < warnings.size(); ++w)
      json += (w ? ", " : "") + JsonStringText(warnings[w]);
    return json + "]}\n";
  }
};

// Runs read on the file at path: empty when it went well, else the exit
// status, a bad file's fault said after its name.
template <class TRead>
std::optional<int> ReadFile(const std::string& path, std::ostream& err, TRead read) {
  // Only these two exception types become an exit status; others pass through to the caller. For
  // TUnread nothing is printed here, just its status handed on, while a data fault is printed
  // after the path.
  try {
    read();
    return std::nullopt;
  } catch (const EDataError& bad) {
    err << path << ": " << DataErrorWords(bad, ELanguage::English, EAdvice::CommandLine) << '\n';
    return ExitDataError;
  } catch (const TUnread& unread) {
    return unread.Status;
  }
}

// Appends its notes to the report's warnings, so any already there are kept.
void ReportBucci(TReport& report, const TBucciFieschi& bucci) {
  report.Value("energy", bucci.Energy, bucci.EnergyError, "eV");
  report.Value("frequency", bucci.Frequency, bucci.FrequencyError, "Hz");
  report.Value("tau0", bucci.Tau0, bucci.Tau0Error, "s");
  report.Plain("low", bucci.Low, "K");
  report.Plain("high", bucci.High, "K");
  report.Plain("points", bucci.Points, "");
  report.Plain("noise", bucci.Noise, "A");
  const std::vector<std::string> notes = ClassicNoteWords(bucci.Notes, ELanguage::English);
  report.warnings.insert(report.warnings.end(), notes.begin(), notes.end());
}

}  // namespace

int RunAnalyzeCommand(const std::vector<std::string>& arguments, char localeSeparator,
                      std::ostream& out, std::ostream& err) {
  TAnalyzeOptions options;
  try {
    options = ParseAnalyzeOptions(arguments, localeSeparator);
    if (options.help) {
      out << kAnalyzeUsage;
      return ExitCompleted;
    }
  } catch (const TUsageError& usage) {
    err << "tscsim-cli analyze: " << usage.what() << '\n' << kAnalyzeUsage;
    return ExitUsage;
  }
  const TClassicOptions& asked = options.asked;
  const std::vector<double>& rates = asked.Rates;

  // Curves are stored in the order of the data paths, so curves[c] belongs to options.data[c] and,
  // for heating-rate, to rates[c]. The first file that fails ends the command, so no gap can shift
  // this pairing.
  std::vector<std::vector<TCurvePoint>> curves;
  std::vector<std::string> dataWarnings;  // the reader's notes, each after its file's name
  for (const std::string& path : options.data) {
    const std::optional<int> failed = ReadFile(path, err, [&] {
      TMeasuredCurve curve = ReadCurveFile(path, asked.Read, err);
      curves.push_back(std::move(curve.Points));
      const std::vector<std::string> notes = RepairNotes(path, curve);
      dataWarnings.insert(dataWarnings.end(), notes.begin(), notes.end());
    });
    if (failed) return *failed;
  }

  TBaselineSettings baseline;
  // Without the option, or with "none", the baseline settings keep their defaults.
  if (asked.Background && *asked.Background != "none") {
    if (*asked.Background == "constant" || *asked.Background == "linear") {
      baseline.Kind = *asked.Background == "constant" ? EBaseline::Constant : EBaseline::Linear;
    } else {
      // Any other word is a path. A file that is itself called linear has to be typed as ./linear,
      // since the bare word chooses the fitted line.
      const std::string& path = *asked.Background;
      baseline.Kind = EBaseline::Measured;
      // Read with the same options as the data, so that its temperatures and currents are in the
      // same units as those it is subtracted from. Only the points are kept: notes on this file's
      // repairs do not appear among the data warnings.
      const std::optional<int> failed = ReadFile(
          path, err, [&] { baseline.Measured = ReadCurveFile(path, asked.Read, err).Points; });
      if (failed) return *failed;
    }
  }

  // The heating, other than linear at --rate.
  std::optional<THeating> heating;
  if (asked.Heating && *asked.Heating == "hyperbolic") {
    // The first curve's first temperature is the start of the hyperbolic heating; 0 stands in for
    // an empty curve, because front() on an empty vector is undefined. rates[0] needs a rate to
    // have been given.
    heating = HyperbolicHeating(curves[0].empty() ? 0 : curves[0].front().Temperature, rates[0]);
  } else if (asked.Heating && *asked.Heating != "linear") {
    const std::string& path = *asked.Heating;
    const std::optional<int> failed = ReadFile(path, err, [&] {
      // This reader is not given the data files' read options, so the temperature unit is passed
      // on separately as a flag.
      heating = ReadHeatingRecord(ReadFitDataFile(path, err),
                                  asked.Read.TemperatureUnit == ETemperatureUnit::Celsius);
    });
    if (failed) return *failed;
  }

  TReport report;
  // The reader's notes lead the text output as "data: ..." lines and get their own JSON field.
  // They stay out of report.warnings, which several branches below assign anew and would thereby
  // erase. The data_warnings field is written as [] when there are none.
  for (const std::string& warning : dataWarnings) report.lines.push_back("data: " + warning);
  std::string dataJson;
  for (const std::string& warning : dataWarnings)
    dataJson += (dataJson.empty() ? "" : ", ") + JsonStringText(warning);
  report.fields.push_back("\"data_warnings\": [" + dataJson + "]");
  std::string csv;
  try {
    const std::optional<double>& from = asked.From;
    const std::optional<double>& to = asked.To;
    const std::optional<double>& fraction = asked.Fraction;
    // The values are given by position, so their order must follow the members of TBucciSettings.
    // A rate of 0 stands for none given, as when a heating record supplies it. An absent fraction
    // takes the default of a freshly made TBucciSettings. The bucci and thermal-sampling branches
    // share this object.
    TBucciSettings bucciSettings{rates.empty() ? 0 : rates[0],
                                 from,
                                 to,
                                 fraction.value_or(TBucciSettings{}.Fraction),
                                 baseline,
                                 heating};
    if (options.method == "initial-rise") {
      // The default fraction comes from this method's own settings type, not from the one used for
      // bucci, because the two fractions mean different things: below a part of the peak here,
      // above it there.
      const TInitialRise rise = InitialRise(
          curves[0], {from, to, fraction.value_or(TInitialRiseSettings{}.Fraction), baseline});
      report.Value("energy", rise.Energy, rise.EnergyError, "eV");
      report.Plain("statistical_error", rise.StatisticalError, "eV");
      report.Plain("depletion_error", rise.DepletionError, "eV");
      report.Plain("low", rise.Low, "K");
      report.Plain("high", rise.High, "K");
      report.Plain("points", rise.Points, "");
      report.Plain("noise", rise.Noise, "A");
      report.warnings = ClassicNoteWords(rise.Notes, ELanguage::English);
    } else if (options.method == "bucci") {
      const TBucciFieschi bucci = BucciFieschi(curves[0], bucciSettings);
      ReportBucci(report, bucci);
      // One row per relaxation point, including those the fit left out, which have 0 in the last
      // column. The numbers use JSON's '.' form, so a comma can only be a column separator.
      csv = "temperature,tau,used\n";
      for (const TRelaxationPoint& p : bucci.RelaxationTimes) {
        csv += JsonNumberText(p.Temperature) + "," + JsonNumberText(p.Time) + "," +
               (p.Used ? "1" : "0") + "\n";
      }
    } else if (options.method == "peak-shape") {
      std::string peaks;
      // A missing rate is passed on as no value rather than as 0, because this analysis can do
      // without one and then gives no frequencies.
      const std::optional<double> rate =
          rates.empty() ? std::nullopt : std::optional<double>(rates[0]);
      const TPeakShapes found =
          FindPeakShapes(curves[0], SIConstants.BoltzmannEv(), rate, baseline);
      report.warnings = ClassicNoteWords(found.Notes, ELanguage::English);
      report.Plain("noise", found.Noise, "A");
      for (const TPeakShape& shape : found.Peaks) {
        // NaN marks a width or energy that could not be found, so a peak with missing values still
        // goes through the same formatting as a complete one.
        const auto optional = [](const std::optional<double>& v) { return v ? *v : NAN; };
        const TChenEnergies none{NAN, NAN, NAN};
        const TChenEnergies e = shape.Energies.value_or(none);
        const TChenEnergies de = shape.EnergyErrors.value_or(none);
        const std::string at = "the peak at " + Text(shape.Peak.PeakTemperature) + " K";
        report.lines.push_back("peak " + Text(shape.Peak.PeakTemperature) + " ± " +
                               Text(shape.PeakError) + " K: tau " + Text(optional(shape.Tau)) +
                               " K, delta " + Text(optional(shape.Delta)) + " K, omega " +
                               Text(optional(shape.Omega)) + " K, mu_g " +
                               Text(optional(shape.SymmetryFactor)));
        // Energies only where the widths are those of one level.
        switch (shape.Gap) {
          // Each peak yields either its energies line or one warning saying why there is none.
          // There is no default case, so a new EPeakShapeGap value needs its own case here or its
          // peaks would lack both.
          case EPeakShapeGap::None:
            report.lines.push_back("  E_tau = " + Text(e.Tau) + " ± " + Text(de.Tau) +
                                   " eV, E_delta = " + Text(e.Delta) + " ± " + Text(de.Delta) +
                                   " eV, E_omega = " + Text(e.Omega) + " ± " + Text(de.Omega) +
                                   " eV");
            break;
          case EPeakShapeGap::BeyondData:
            report.warnings.push_back(at + " does not fall to half its height within the data");
            break;
          case EPeakShapeGap::Overlapped:
            report.warnings.push_back(
                at + " overlaps another: its half-height points are not those of one level");
            break;
          case EPeakShapeGap::Unphysical:
            report.warnings.push_back(
                at + " is too noisy or too distorted for its widths to give a physical energy");
            break;
        }
        std::string frequencies;
        // Depends on whether frequencies are present, not on the gap. Without them the peak's JSON
        // has no "frequency" key at all, unlike the widths and energies, whose keys are always
        // written.
        if (shape.Frequencies) {
          const TChenFrequencies& nu = *shape.Frequencies;
          report.lines.push_back("  nu_tau = " + Text(nu.Tau.Value) + " ± " + Text(nu.Tau.Error) +
                                 " Hz, nu_delta = " + Text(nu.Delta.Value) + " ± " +
                                 Text(nu.Delta.Error) + " Hz, nu_omega = " + Text(nu.Omega.Value) +
                                 " ± " + Text(nu.Omega.Error) + " Hz");
          frequencies =
              ", \"frequency\": {\"tau\": " + FormatValueJson(nu.Tau.Value, nu.Tau.Error) +
              ", \"delta\": " + FormatValueJson(nu.Delta.Value, nu.Delta.Error) +
              ", \"omega\": " + FormatValueJson(nu.Omega.Value, nu.Omega.Error) + "}";
        }
        // Every peak found gets an entry, whatever its gap, so the JSON also holds those for which
        // the text shows a warning in place of energies.
        peaks += std::string(peaks.empty() ? "" : ", ") +
                 "{\"temperature\": " + JsonNumberText(shape.Peak.PeakTemperature) +
                 ", \"temperature_error\": " + JsonNumberText(shape.PeakError) +
                 ", \"current\": " + JsonNumberText(shape.Peak.PeakCurrent) +
                 ", \"tau\": " + JsonNumberText(optional(shape.Tau)) +
                 ", \"delta\": " + JsonNumberText(optional(shape.Delta)) +
                 ", \"omega\": " + JsonNumberText(optional(shape.Omega)) +
                 ", \"symmetry_factor\": " + JsonNumberText(optional(shape.SymmetryFactor)) +
                 ", \"energy\": {\"tau\": " + FormatValueJson(e.Tau, de.Tau) +
                 ", \"delta\": " + FormatValueJson(e.Delta, de.Delta) +
                 ", \"omega\": " + FormatValueJson(e.Omega, de.Omega) + "}" + frequencies + "}";
      }
      report.fields.push_back("\"peaks\": [" + peaks + "]");
    } else if (options.method == "heating-rate") {
      std::vector<TRatePeak> peaks;
      std::vector<std::string> curveWarnings;
      for (std::size_t c = 0; c < curves.size(); ++c) {
        // Each curve is reduced to its highest peak's temperature and error, paired with the rate
        // at the same position; the fit afterwards sees only these triples, not the curves.
        const TMeasuredTop peak = HighestPeakTop(curves[c], baseline);
        peaks.push_back({rates[c], peak.Temperature, peak.Error});
        report.lines.push_back("rate " + Text(rates[c]) + " K/s: Tm = " + Text(peak.Temperature) +
                               " ± " + Text(peak.Error) + " K");
        for (const std::string& warning : ClassicNoteWords(peak.Notes, ELanguage::English)) {
          curveWarnings.push_back("rate " + Text(rates[c]) + " K/s: " + warning);
        }
      }
      const THeatingRateMethod method = HeatingRateMethod(peaks);
      report.Value("energy", method.Energy, method.EnergyError, "eV");
      report.Value("frequency", method.Frequency, method.FrequencyError, "Hz");
      report.warnings = ClassicNoteWords(method.Notes, ELanguage::English);
      // The assignment just before replaces the whole list, so the curves' warnings are collected
      // separately and put in front afterwards. Swapping the two steps would lose them.
      report.warnings.insert(report.warnings.begin(), curveWarnings.begin(), curveWarnings.end());
    } else if (options.method == "thermal-sampling") {
      const TThermalSampling sampling = ThermalSampling(curves, bucciSettings, asked.Windows);
      std::string windows;
      for (std::size_t w = 0; w < sampling.Windows.size(); ++w) {
        const TWindow& window = sampling.Windows[w];
        // Windows are counted from 1 in the text, so index 0 is "window 1". The JSON entries carry
        // no number and are told apart by their place in the array.
        const std::string name = "window " + std::to_string(w + 1);
        report.lines.push_back(name + ": E = " + Text(window.Energy) + " ± " +
                               Text(window.EnergyError) + " eV, tau0 = " + Text(window.Tau0) +
                               " ± " + Text(window.Tau0Error) + " s");
        windows += std::string(w ? ", " : "") +
                   "{\"energy\": " + FormatValueJson(window.Energy, window.EnergyError) +
                   ", \"tau0\": " + FormatValueJson(window.Tau0, window.Tau0Error) + "}";
        for (const std::string& warning : ClassicNoteWords(window.Notes, ELanguage::English)) {
          report.warnings.push_back(name + ": " + warning);
        }
      }
      report.fields.push_back("\"windows\": [" + windows + "]");
      // The compensation point is optional; without one both of its values are left out of text
      // and JSON alike.
      if (sampling.Compensation) {
        report.Value("compensation_temperature", sampling.Compensation->Temperature,
                     sampling.Compensation->TemperatureError, "K");
        report.Value("compensation_time", sampling.Compensation->Time,
                     sampling.Compensation->TimeError, "s");
      }
      for (const std::string& warning : ClassicNoteWords(sampling.Notes, ELanguage::English)) {
        report.warnings.push_back(warning);
      }
    } else {
      // Takes whatever method name the branches above did not match, which is meant to be charge.
      // A new method needs its own branch before this one, or it would be computed as a released
      // charge.
      const std::optional<double>& area = asked.Area;
      const std::optional<double>& field = asked.Field;
      // The area is typed in mm2 and handed over in m2: 100 mm2 becomes 1e-4 m2. An area that was
      // not given stays absent instead of becoming zero.
      const TReleasedCharge charge = ReleasedCharge(
          curves[0],
          {rates.empty() ? 0 : rates[0],
           area ? std::optional<double>(*area * SquareMetresPerSquareMillimetre) : std::nullopt,
           field, baseline, heating});
      report.Value("charge", charge.Charge, charge.ChargeError, "C");
      // Splits the charge's error into its parts, in the text output only. The baseline's share is
      // named just when it is above zero; either ending closes the bracket.
      report.lines.push_back("  (error: quadrature " + Text(charge.QuadratureError) +
                             " C + tail beyond the last point " + Text(charge.Tail) +
                             " C, with the currents' noise " + Text(charge.NoiseError) + " C" +
                             (charge.BaselineError > 0 ? " and the subtracted baseline's " +
                                                             Text(charge.BaselineError) + " C)"
                                                       : ")"));
      if (charge.ChargeDensity) {
        // Checks the density alone and then reads its error too, so ReleasedCharge has to set the
        // two together; the same holds for the dielectric strength below.
        report.Value("polarisation", *charge.ChargeDensity, *charge.ChargeDensityError, "C/m2");
      }
      if (charge.DielectricStrength) {
        report.Value("dielectric_strength", *charge.DielectricStrength,
                     *charge.DielectricStrengthError, "");
      }
      report.warnings = ClassicNoteWords(charge.Notes, ELanguage::English);
    }
  } catch (const Exception& failure) {
    // The lines gathered so far are dropped with the report, so no partial result is printed.
    err << "tscsim-cli analyze: " << failure.what() << '\n';
    return ExitFailed;
  }
  for (const std::string& line : report.lines) out << line << '\n';
  for (const std::string& warning : report.warnings) err << "warning: " << warning << '\n';
  try {
    // With "-" the JSON follows the text lines on the same stream, as its last line. A file is
    // written after the text is already out, so status 74 can come with a complete result on
    // standard output.
    if (asked.Json) {
      if (*asked.Json == "-") {
        out << report.Json(options.method);
      } else {
        SaveListingFile(*asked.Json, report.Json(options.method));
      }
    }
    // csv is filled by the bucci branch alone, so with another method --csv writes no file. When
    // this save fails, a JSON file requested in the same call has already been written.
    if (asked.Csv && !csv.empty()) SaveListingFile(*asked.Csv, csv);
  } catch (const Exception& failure) {
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim
