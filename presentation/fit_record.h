// A fit's result as the command line reports it, kept as typed values: what
// an analysis saves of a fit so that its result can be written again, byte
// for byte as the command line writes it, without the curves' arrays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "presentation/analysis_words.h"
#include "presentation/fit_report.h"
#include "presentation/json_text.h"

namespace tscsim {

struct TRecordedValue {
  double Value = 0, Error = 0;
  bool operator==(const TRecordedValue&) const = default;
};

struct TRecordedLevel {
  TKinetics Kinetics = TKinetics::First;
  TRecordedValue Energy, Frequency, Density;  // eV, Hz, cm-2 (a.u. s in arbitrary units)
  // As the kinetics has them: order (all but mixed and OTOR), mixing, sigma
  // (Gaussian, exponential), retrapping and filling (OTOR).
  TRecordedValue Order{1, 0}, Mixing, Sigma, Retrapping, Filling;
  std::vector<double> Densities;  // per curve
  double PeakTemperature = 0, MaximumCurrent = 0;
  bool Undetermined = false;
  bool operator==(const TRecordedLevel&) const = default;
};

struct TFitRecord {
  std::vector<TRecordedLevel> Levels;
  EUnits Units = EUnits::SI;
  EBackground Background = EBackground::None;
  std::vector<double> BackgroundParameters, BackgroundErrors;
  double FigureOfMerit = 0;
  std::vector<double> CurveFiguresOfMerit;
  double ChiSquare = 0;
  int Dof = 0;
  double ReducedChiSquare = 0, Aic = 0, Bic = 0, ConditionNumber = 0;
  std::vector<TModelTried> Models;
  std::vector<TFitParameterId> Parameters;  // in the order of Correlation
  std::vector<std::vector<double>> Correlation;
  std::vector<TFitWarning> Warnings;
  // A file of an earlier version kept the command line's English in place of
  // the ids and kinds: those words stand as they were, after any of these.
  std::vector<std::string> OlderParameterNames, OlderWarnings;
  // The same when written the same and with the same warnings: a statistic
  // that is not finite (written as null) equals itself.
  friend bool operator==(const TFitRecord& a, const TFitRecord& b);
};

TFitRecord RecordOfFit(const TFitResult& fit);
// The fit again as far as the record keeps it: levels, background,
// statistics, parameters and warnings (without the older words); of the
// curves only their figures of merit.
TFitResult FitOfRecord(const TFitRecord& record);

// The names of the record's parameters and its warnings in the language, the
// older words as they were.
TFitWords FitRecordWords(const TFitRecord& record, ELanguage language, EAdvice advice);

// The record as the command line writes it (FormatFitJson), as a JSON value.
TJsonValue FitRecordJson(const TFitRecord& record);

}  // namespace tscsim
