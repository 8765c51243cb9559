// The analysis file of the desktop program's analysis window: which measured
// curves were loaded and how, the model of trap levels, the fit's settings and
// the last fit's result, as a small JSON text. A file from elsewhere is
// outside input: the reader checks every type and range and refuses the file
// as a whole with a message that names the member.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "core/errors.h"
#include "model/heating.h"
#include "model/kinetics.h"
#include "presentation/fit_record.h"

namespace tscsim {

class EAnalysisFileError : public Exception {
 public:
  using Exception::Exception;
};

// How a measured curve file is read.
struct TCurveSource {
  std::string Path;
  // Where the file was when the analysis was saved, absolute; tried when Path
  // (relative to the analysis file when read from one) is not there.
  std::string FallbackPath;
  char DecimalSeparator = '.';  // '.' or ','
  bool Celsius = false;         // temperatures in °C rather than K
  double CurrentScale = 1;      // A per unit of the current column
  int TemperatureColumn = 1;    // counted from 1
  int CurrentColumn = 2;
  bool operator==(const TCurveSource&) const = default;
};

struct TLevelParameters {
  TKinetics Kinetics = TKinetics::First;
  double Energy = 0;     // eV
  double Frequency = 0;  // Hz
  double Density = 0;    // cm-2
  double Shape = 0;      // order b, mixing, width sigma (eV) or retrapping R; unused by first order
  bool operator==(const TLevelParameters&) const = default;
};

// How the sample is heated: linear at the model's HeatingRate; hyperbolic,
// 1/T falling linearly in time, at HeatingRate at the start; a record, times
// [s] and temperatures [K, or °C] read from RecordPath. The file keeps the
// path; the rows are read from it as a curve's are.
struct THeatingSetup {
  THeatingKind Kind = THeatingKind::Linear;
  std::string RecordPath;
  std::string RecordFallbackPath;  // as a curve's FallbackPath
  bool RecordCelsius = false;
  std::vector<double> RecordTimes, RecordTemperatures;  // s, K, as read; not written
  bool operator==(const THeatingSetup&) const = default;
};

// The background current (Constant, Linear or Exponential): constant
// Background; linear Background + BackgroundSlope (T - BackgroundReference),
// slope in A/K; exponential Background exp(BackgroundSlope (T -
// BackgroundReference)), rate in 1/K.
struct TModelSetup {
  std::vector<TLevelParameters> Levels;
  double HeatingRate = 2;  // K/min
  THeatingSetup Heating;
  double ElectrodeArea = 1;                // mm2
  std::optional<double> StartTemperature;  // K; the first data temperature when empty
                                           // (a record's first temperature for a record)
  double Background = 0;                   // A
  EBackground BackgroundKind = EBackground::Constant;
  double BackgroundSlope = 0;
  double BackgroundReference = 0;  // K
  // Glow curves: intensities in a.u., each level's Density a scale in a.u. s
  // (the area over beta) and the background in a.u.; no electrode area.
  bool ArbitraryUnits = false;
  bool operator==(const TModelSetup&) const = default;
};

struct TFitSetup {
  int Levels = 1;
  bool AutoLevels = false;                     // the number of levels of lowest BIC
  int Curve = 0;                               // index of the fitted (or, in a series, shown) curve
  EBackground Background = EBackground::None;  // None: the model's, fixed
  EWeights Weights = EWeights::None;           // not Sigma
  bool Series = false;                         // every curve at once, sharing E and nu
  std::vector<double> SeriesRates;             // K/min, one per curve, for a series
  bool operator==(const TFitSetup&) const = default;
};

struct TLevelResult {
  TLevelParameters Value;
  TLevelParameters Error;  // one standard error of energy, frequency and density
  bool Undetermined = false;
  double PeakTemperature = 0;  // K, Tm of the level's own current on the shown curve
  double PeakCurrent = 0;      // A (a.u. for glow curves), Im there
  // Per fitted curve (one, or every curve of a series): the density and its error.
  std::vector<double> Densities, DensityErrors;
  bool operator==(const TLevelResult&) const = default;
};

struct TFitSummary {
  std::vector<TLevelResult> Levels;
  int Curve = 0;        // the curve fitted, or shown of a series
  bool Series = false;  // every curve at once
  // The background fitted (None: the model's, fixed; never Auto); per fitted curve its value [A] at
  // the curve's first temperature, and for linear its slope [A/K], for exponential its rate [1/K],
  // with their errors.
  EBackground BackgroundKind = EBackground::None;
  std::vector<double> BackgroundValues, BackgroundErrors;
  int Points = 0;
  // Unweighted: the sum of squared residuals in A2; weighted: chi2, no unit.
  double ChiSquare = 0;
  bool Weighted = false;
  double ReducedChiSquare = 0;  // A2, per degree of freedom
  double FigureOfMerit = 0;     // %
  double Aic = 0, Bic = 0;
  // The window's own notes in its words (a file of an earlier version holds the
  // fit's warnings here too, as words; now Fit keeps them as kinds).
  std::vector<std::string> Warnings;
  // The fit's, in the order of Correlation, in the words of the window that
  // fitted (Fit keeps their ids).
  std::vector<std::string> ParameterNames;
  std::vector<std::vector<double>> Correlation;  // of those parameters
  std::optional<TFitRecord> Fit;  // the result as the command line reports it (absent in old files)
  bool operator==(const TFitSummary&) const = default;
};

// How many numbers a fitted background of the kind has per curve: none 0,
// constant 1, linear and exponential 2.
inline std::size_t BackgroundTerms(EBackground kind) {
  return kind == EBackground::None ? 0 : kind == EBackground::Constant ? 1 : 2;
}

struct TAnalysisFile {
  std::vector<TCurveSource> Curves;
  TModelSetup Model;
  TFitSetup Fit;
  std::optional<TFitSummary> Result;
  bool operator==(const TAnalysisFile&) const = default;
};

inline constexpr std::size_t AnalysisFileMaxBytes = 4 << 20;
inline constexpr int AnalysisMaxLevels = 12;
inline constexpr int AnalysisMaxCurves = 64;

// Paths are written relative to folder (the analysis file's own, absolute)
// when one is given, each with its absolute path beside it as a fallback: the
// analysis opens again after its folder has moved as a whole.
std::string WriteAnalysisFile(const TAnalysisFile& file, const std::string& folder = {});
// The result of the analysis (file.Result) as JSON for other programs: the
// curves read and how, the model and the fit's settings as in the analysis
// file, and under "result" the fit as the command line writes it (null when
// the result does not keep it, from a file of an older version).
std::string WriteResultJson(const TAnalysisFile& file);
// Relative paths are taken from folder (the analysis file's own); the
// absolute ones saved beside them become the fallbacks. Throws
// EAnalysisFileError (also for a text that is not JSON).
TAnalysisFile ReadAnalysisFile(const std::string& text, const std::string& folder = {});

}  // namespace tscsim
