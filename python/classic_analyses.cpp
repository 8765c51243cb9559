/*
 * Runs one classic analysis, chosen by its name, on curves given as arrays or files, and returns a
 * JSON object together with its list of warnings. The options are read first, because they fix the
 * units in which the curves, a measured background and a heating record are then read. The branch
 * for the method fills a report with fields and warnings. The warnings are written into the JSON
 * only at the end, when each step has added its own, and a listing is saved last of all.
 */
#include "python/classic_analyses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "analysis/baseline.h"
#include "analysis/bucci_fieschi.h"
#include "analysis/data_file.h"
#include "analysis/heating_rate_method.h"
#include "analysis/initial_rise.h"
#include "analysis/measured_curve.h"
#include "analysis/peak_shape.h"
#include "analysis/peak_top.h"
#include "analysis/released_charge.h"
#include "analysis/simulation_input.h"
#include "analysis/thermal_sampling.h"
#include "model/constants.h"
#include "model/heating.h"
#include "presentation/analysis_words.h"
#include "presentation/classic_options.h"
#include "presentation/listing_file.h"
#include "python/option_error.h"

namespace tscsim::python {

namespace {

constexpr double KelvinAtZeroCelsius = 273.15;

// The text of a file read by the one policy of data files; bad data or a
// file that cannot be read said after its name.
std::string FileText(const std::string& path) {
  try {
    return ReadDataFileText(path, MaxDataBytes);
  } catch (const EDataFileError& unread) {
    // Only a file over the size limit counts as bad data; any other reading fault becomes a plain
    // Exception.
    if (unread.Fault == EFileFault::TooLarge) throw EDataError(unread.what());
    throw Exception(unread.what());
  }
}

// Hands the whole text of the file to read and returns whatever read returns. Only EDataError is
// caught and given the path; other exceptions pass through unchanged.
template <class TRead>
auto ReadFile(const std::string& path, TRead read) {
  // Read outside the try, so that an EDataError for the file's size does not get the path put
  // before it by the handler below.
  const std::string text = FileText(path);
  try {
    return read(text);
  } catch (const EDataError& bad) {
    throw EDataError(path + ": ", bad);
  }
}

// A JSON object field by field, and the warnings beside it.
struct TReport {
  TJsonValue fields = TJsonValue::Object();
  // Kept apart from fields until the analysis is over: AnalyzeCurves then writes them into the
  // JSON and also returns them as a list.
  std::vector<std::string> warnings;
  // Static, so that nested objects, such as the energies of one peak, get the same value and error
  // pair as the fields at the top.
  static TJsonValue ValueOf(double value, double error) {
    TJsonValue pair = TJsonValue::Object();
    pair.Set("value", TJsonValue::Number(value));
    pair.Set("error", TJsonValue::Number(error));
    return pair;
  }
  void Value(const std::string& name, double value, double error) {
    fields.Set(name, ValueOf(value, error));
  }
  void Plain(const std::string& name, double value) { fields.Set(name, TJsonValue::Number(value)); }
};

void ReportBucci(TReport& report, const TBucciFieschi& bucci) {
  report.Value("energy", bucci.Energy, bucci.EnergyError);
  report.Value("frequency", bucci.Frequency, bucci.FrequencyError);
  report.Value("tau0", bucci.Tau0, bucci.Tau0Error);
  report.Plain("low", bucci.Low);
  report.Plain("high", bucci.High);
  report.Plain("points", bucci.Points);
  report.Plain("noise", bucci.Noise);
  for (const std::string& warning : ClassicNoteWords(bucci.Notes, ELanguage::English)) {
    report.warnings.push_back(warning);
  }
}

// A number for the text of a warning, to eight significant digits: 378.123456 gives "378.12346".
// The longest results, such as "-1.2345678e-308", are well within the 32 characters.
std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

void ReportPeakShapes(TReport& report, const TPeakShapes& found) {
  // This assigns, so it must come before the warnings of the single peaks are appended; placed
  // after the loop it would drop them.
  report.warnings = ClassicNoteWords(found.Notes, ELanguage::English);
  report.Plain("noise", found.Noise);
  TJsonValue peaks = TJsonValue::Array();
  // A missing width is stored as NaN rather than left out, so each peak has the same keys; on the
  // way to Python a number that is not finite becomes None.
  const auto optional = [](const std::optional<double>& v) { return v ? *v : NAN; };
  for (const TPeakShape& shape : found.Peaks) {
    const TChenEnergies none{NAN, NAN, NAN};
    const TChenEnergies e = shape.Energies.value_or(none);
    const TChenEnergies de = shape.EnergyErrors.value_or(none);
    const std::string at = "the peak at " + Text(shape.Peak.PeakTemperature) + " K";
    // The gap only adds a warning. The peak itself is listed in each case, with NaN for what could
    // not be found.
    switch (shape.Gap) {
      case EPeakShapeGap::None:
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
    TJsonValue peak = TJsonValue::Object();
    peak.Set("temperature", TJsonValue::Number(shape.Peak.PeakTemperature));
    peak.Set("temperature_error", TJsonValue::Number(shape.PeakError));
    peak.Set("current", TJsonValue::Number(shape.Peak.PeakCurrent));
    peak.Set("tau", TJsonValue::Number(optional(shape.Tau)));
    peak.Set("delta", TJsonValue::Number(optional(shape.Delta)));
    peak.Set("omega", TJsonValue::Number(optional(shape.Omega)));
    peak.Set("symmetry_factor", TJsonValue::Number(optional(shape.SymmetryFactor)));
    TJsonValue energy = TJsonValue::Object();
    energy.Set("tau", TReport::ValueOf(e.Tau, de.Tau));
    energy.Set("delta", TReport::ValueOf(e.Delta, de.Delta));
    energy.Set("omega", TReport::ValueOf(e.Omega, de.Omega));
    peak.Set("energy", std::move(energy));
    // Unlike the energies, the frequencies have no placeholder: without them the key "frequency"
    // is absent from the peak.
    if (shape.Frequencies) {
      const TChenFrequencies& nu = *shape.Frequencies;
      TJsonValue frequency = TJsonValue::Object();
      frequency.Set("tau", TReport::ValueOf(nu.Tau.Value, nu.Tau.Error));
      frequency.Set("delta", TReport::ValueOf(nu.Delta.Value, nu.Delta.Error));
      frequency.Set("omega", TReport::ValueOf(nu.Omega.Value, nu.Omega.Error));
      peak.Set("frequency", std::move(frequency));
    }
    peaks.Append(std::move(peak));
  }
  report.fields.Set("peaks", std::move(peaks));
}

// The windows are listed in the order of the sampling, and a warning counts them from 1: the notes
// of the entry at index 0 begin with "window 1: ". Notes on the sampling as a whole follow those
// of the windows and carry no number.
void ReportThermalSampling(TReport& report, const TThermalSampling& sampling) {
  TJsonValue windows = TJsonValue::Array();
  for (std::size_t w = 0; w < sampling.Windows.size(); ++w) {
    const TWindow& window = sampling.Windows[w];
    TJsonValue item = TJsonValue::Object();
    item.Set("energy", TReport::ValueOf(window.Energy, window.EnergyError));
    item.Set("tau0", TReport::ValueOf(window.Tau0, window.Tau0Error));
    windows.Append(std::move(item));
    for (const std::string& warning : ClassicNoteWords(window.Notes, ELanguage::English)) {
      report.warnings.push_back("window " + std::to_string(w + 1) + ": " + warning);
    }
  }
  report.fields.Set("windows", std::move(windows));
  // Both compensation fields are present or absent together.
  if (sampling.Compensation) {
    report.Value("compensation_temperature", sampling.Compensation->Temperature,
                 sampling.Compensation->TemperatureError);
    report.Value("compensation_time", sampling.Compensation->Time,
                 sampling.Compensation->TimeError);
  }
  for (const std::string& warning : ClassicNoteWords(sampling.Notes, ELanguage::English)) {
    report.warnings.push_back(warning);
  }
}

void ReportCharge(TReport& report, const std::vector<TCurvePoint>& curve,
                  const TClassicOptions& options, double rate, const TBaselineSettings& baseline,
                  const std::optional<THeating>& heating) {
  const std::optional<double>& area = options.Area;
  const std::optional<double>& field = options.Field;
  // The area option is in square millimetres and the analysis takes square metres: 100 becomes
  // 1e-4. Without an area the analysis gets nullopt, not zero.
  const TReleasedCharge charge = ReleasedCharge(
      curve,
      {rate, area ? std::optional<double>(*area * SquareMetresPerSquareMillimetre) : std::nullopt,
       field, baseline, heating});
  report.Value("charge", charge.Charge, charge.ChargeError);
  // One check covers the density and its error, which are expected to be set together; the same
  // holds for the dielectric strength below.
  if (charge.ChargeDensity) {
    report.Value("polarisation", *charge.ChargeDensity, *charge.ChargeDensityError);
  }
  if (charge.DielectricStrength) {
    report.Value("dielectric_strength", *charge.DielectricStrength,
                 *charge.DielectricStrengthError);
  }
  report.warnings = ClassicNoteWords(charge.Notes, ELanguage::English);
}

}  // namespace

// The curves are taken by value, so their points can be converted in place and moved out without
// touching the caller's data.
TAnalysisOutcome AnalyzeCurves(const std::string& method, std::vector<TAnalysisCurve> curves,
                               const TKeywordTexts& keywords, const std::atomic<bool>* cancel) {
  const TClassicOptions options =
      ReadClassicOptions(method, curves.size(), OptionTextsOf(keywords), '.');
  const std::vector<double>& rates = options.Rates;
  const bool celsius = options.Read.TemperatureUnit == ETemperatureUnit::Celsius;

  // The curves in K and A; the reader's notes, each after its file's name.
  std::vector<std::vector<TCurvePoint>> points;
  std::vector<std::string> dataWarnings;
  for (TAnalysisCurve& curve : curves) {
    // Points given as arrays have passed no reader, so the units are applied here: 25 degrees
    // Celsius becomes 298.15 K, and with a scale of 1e-9 a current of 3 becomes 3e-9 A. Curves
    // from files get the same options through ReadMeasuredCurve and must not be converted again.
    if (!curve.Path) {
      for (TCurvePoint& point : curve.Points) {
        if (celsius) point.Temperature += KelvinAtZeroCelsius;
        point.Current *= options.Read.CurrentScale;
      }
      // Each curve adds exactly one entry, here or at the end of the loop, in the order given. The
      // heating-rate branch relies on this to pair points[c] with rates[c].
      points.push_back(std::move(curve.Points));
      continue;
    }
    const std::string& path = *curve.Path;
    TMeasuredCurve read = ReadFile(
        path, [&](const std::string& text) { return ReadMeasuredCurve(text, options.Read); });
    for (const std::string& repair : DataRepairWords(read.Repairs, ELanguage::English)) {
      dataWarnings.push_back(path + ": " + repair);
    }
    points.push_back(std::move(read.Points));
  }

  TBaselineSettings baseline;
  // The flag travels inside the baseline settings because these are handed to each analysis that
  // works on the points. A null pointer means that nobody can cancel.
  baseline.Cancel = cancel;
  // No background and "none" both leave the default kind. Any word other than "constant" and
  // "linear" is taken as a path, so a file named linear has to be given as "./linear". It is read
  // with the same options as the curves and so in the same units.
  if (options.Background && *options.Background != "none") {
    if (*options.Background == "constant" || *options.Background == "linear") {
      baseline.Kind = *options.Background == "constant" ? EBaseline::Constant : EBaseline::Linear;
    } else {
      baseline.Kind = EBaseline::Measured;
      baseline.Measured = ReadFile(*options.Background, [&](const std::string& text) {
                            return ReadMeasuredCurve(text, options.Read);
                          }).Points;
    }
  }
  std::optional<THeating> heating;
  if (options.Heating && *options.Heating == "hyperbolic") {
    // The programme starts at the first point of the first curve, which must already be in K here.
    // An empty curve passes 0, since front() of an empty vector is undefined.
    heating = HyperbolicHeating(points[0].empty() ? 0 : points[0].front().Temperature, rates[0]);
  } else if (options.Heating && *options.Heating != "linear") {
    // Any other word is the path of a heating record, read in the temperature unit of the data. An
    // absent option and "linear" leave heating empty.
    heating = ReadFile(*options.Heating,
                       [&](const std::string& text) { return ReadHeatingRecord(text, celsius); });
  }

  TReport report;
  report.fields.Set("method", TJsonValue::String(method));
  TJsonValue notes = TJsonValue::Array();
  for (const std::string& warning : dataWarnings) notes.Append(TJsonValue::String(warning));
  report.fields.Set("data_warnings", std::move(notes));
  std::string csv;
  try {
    const std::optional<double>& from = options.From;
    const std::optional<double>& to = options.To;
    const std::optional<double>& fraction = options.Fraction;
    const double rate = rates.empty() ? 0 : rates[0];
    // The default fraction is taken from a default-constructed settings object, so it is defined
    // in one place only; initial-rise does the same with its own settings type, whose default may
    // differ.
    const TBucciSettings bucciSettings{
        rate, from, to, fraction.value_or(TBucciSettings{}.Fraction), baseline, heating};
    if (method == "initial-rise") {
      const TInitialRise rise = InitialRise(
          points[0], {from, to, fraction.value_or(TInitialRiseSettings{}.Fraction), baseline});
      report.Value("energy", rise.Energy, rise.EnergyError);
      report.Plain("statistical_error", rise.StatisticalError);
      report.Plain("depletion_error", rise.DepletionError);
      report.Plain("low", rise.Low);
      report.Plain("high", rise.High);
      report.Plain("points", rise.Points);
      report.Plain("noise", rise.Noise);
      report.warnings = ClassicNoteWords(rise.Notes, ELanguage::English);
    } else if (method == "bucci") {
      const TBucciFieschi bucci = BucciFieschi(points[0], bucciSettings);
      ReportBucci(report, bucci);
      csv = "temperature,tau,used\n";
      // One row for each relaxation time, those not used included: the last column is 1 for a used
      // point and 0 for the others.
      for (const TRelaxationPoint& p : bucci.RelaxationTimes) {
        csv += JsonNumberText(p.Temperature) + "," + JsonNumberText(p.Time) + "," +
               (p.Used ? "1" : "0") + "\n";
      }
    } else if (method == "peak-shape") {
      // A missing rate stays missing here; the shared rate above would pass it on as 0.
      const std::optional<double> peakRate =
          rates.empty() ? std::nullopt : std::optional<double>(rates[0]);
      ReportPeakShapes(report,
                       FindPeakShapes(points[0], SIConstants.BoltzmannEv(), peakRate, baseline));
    } else if (method == "heating-rate") {
      // Each curve is reduced to its rate and the temperature and error of its highest top, and
      // the fit sees only these. Notes on a single top are prefixed with the rate to tell the
      // curves apart.
      std::vector<TRatePeak> peaks;
      for (std::size_t c = 0; c < points.size(); ++c) {
        const TMeasuredTop peak = HighestPeakTop(points[c], baseline);
        peaks.push_back({rates[c], peak.Temperature, peak.Error});
        for (const std::string& warning : ClassicNoteWords(peak.Notes, ELanguage::English)) {
          report.warnings.push_back("rate " + Text(rates[c]) + " K/s: " + warning);
        }
      }
      const THeatingRateMethod fitted = HeatingRateMethod(peaks);
      report.Value("energy", fitted.Energy, fitted.EnergyError);
      report.Value("frequency", fitted.Frequency, fitted.FrequencyError);
      for (const std::string& warning : ClassicNoteWords(fitted.Notes, ELanguage::English)) {
        report.warnings.push_back(warning);
      }
    } else if (method == "thermal-sampling") {
      ReportThermalSampling(report, ThermalSampling(points, bucciSettings, options.Windows));
    } else {
      // The name is not compared here: any method that the options' reader accepts and no branch
      // above takes ends up as released charge, so a new method needs its own branch before this
      // one.
      ReportCharge(report, points[0], options, rate, baseline, heating);
    }
  } catch (const Exception& failure) {
    // The analysis failed: tscsim.Error with its message, whatever its kind.
    throw Exception(failure.what());
  }
  TJsonValue warnings = TJsonValue::Array();
  // The texts are copied, because the list itself is still needed for the outcome returned below.
  for (const std::string& warning : report.warnings) warnings.Append(TJsonValue::String(warning));
  report.fields.Set("warnings", std::move(warnings));
  // Only the bucci branch fills csv, so for other methods the option writes no file. Saving comes
  // after the analysis, so one that throws leaves an existing listing untouched.
  if (options.Csv && !csv.empty()) SaveListingFile(*options.Csv, csv);
  return {std::move(report.fields), std::move(report.warnings)};
}

}  // namespace tscsim::python
