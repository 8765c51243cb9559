/*
 * Turns a fit's result into a record of plain values and back, and compares two records.
 * RecordOfFit pairs each value with its error, and FitOfRecord undoes that so the JSON writer for
 * fits can serve records too. Both the JSON value and the comparison start from the English text
 * that writer gives, with the record's older words added to the words made from its ids and kinds.
 * A field added to the record must therefore be copied in both directions, or it is lost on the
 * way to the text.
 */
#include "presentation/fit_record.h"

#include <algorithm>
#include <cmath>

namespace tscsim {

// Copies level by level and takes only the figure of merit from each curve. DensityErrors is not
// carried over; FormatFitJson does not read it.
TFitRecord RecordOfFit(const TFitResult& fit) {
  TFitRecord r;
  for (const TLevelFit& level : fit.Levels) {
    TRecordedLevel l;
    l.Kinetics = level.Kinetics;
    l.Energy = {level.Level.ActivationEnergy, level.Error.ActivationEnergy};
    l.Frequency = {level.Level.EscapeFrequency, level.Error.EscapeFrequency};
    l.Density = {level.Level.TrapDensity, level.Error.TrapDensity};
    l.Order = {level.Shape.Order, level.ShapeError.Order};
    l.Mixing = {level.Shape.Mixing, level.ShapeError.Mixing};
    l.Sigma = {level.Shape.Sigma, level.ShapeError.Sigma};
    l.Retrapping = {level.Shape.Retrapping, level.ShapeError.Retrapping};
    // The filling is recorded with error 0, the same error the report and the JSON give it.
    l.Filling = {level.Shape.Filling, 0};
    l.Densities = level.Densities;
    l.PeakTemperature = level.PeakTemperature;
    l.MaximumCurrent = level.MaximumCurrent;
    l.Undetermined = level.Undetermined;
    r.Levels.push_back(std::move(l));
  }
  r.Units = fit.Units;
  r.Background = fit.Background;
  r.BackgroundParameters = fit.BackgroundParameters;
  r.BackgroundErrors = fit.BackgroundErrors;
  r.FigureOfMerit = fit.FigureOfMerit;
  for (const TCurveFit& curve : fit.Curves) r.CurveFiguresOfMerit.push_back(curve.FigureOfMerit);
  r.ChiSquare = fit.ChiSquare;
  r.Dof = fit.Dof;
  r.ReducedChiSquare = fit.ReducedChiSquare;
  r.Aic = fit.Aic;
  r.Bic = fit.Bic;
  r.ConditionNumber = fit.ConditionNumber;
  r.Models = fit.Models;
  r.Parameters = fit.Parameters;
  r.Correlation = fit.Correlation;
  r.Warnings = fit.WarningKinds;
  return r;
}

// The inverse of RecordOfFit. The braced lists below go by position, so their order must match the
// order of the fields in the level and shape types.
TFitResult FitOfRecord(const TFitRecord& r) {
  TFitResult fit;
  for (const TRecordedLevel& l : r.Levels) {
    TLevelFit level;
    level.Kinetics = l.Kinetics;
    level.Level = {l.Energy.Value, l.Frequency.Value, l.Density.Value};
    level.Error = {l.Energy.Error, l.Frequency.Error, l.Density.Error};
    level.Shape = {l.Order.Value, l.Mixing.Value, l.Sigma.Value, l.Retrapping.Value,
                   l.Filling.Value};
    level.ShapeError = {l.Order.Error, l.Mixing.Error, l.Sigma.Error, l.Retrapping.Error, 0};
    level.Densities = l.Densities;
    level.PeakTemperature = l.PeakTemperature;
    level.MaximumCurrent = l.MaximumCurrent;
    level.Undetermined = l.Undetermined;
    fit.Levels.push_back(std::move(level));
  }
  fit.Units = r.Units;
  fit.Background = r.Background;
  fit.BackgroundParameters = r.BackgroundParameters;
  fit.BackgroundErrors = r.BackgroundErrors;
  fit.FigureOfMerit = r.FigureOfMerit;
  // Each figure becomes a curve holding nothing else, which is enough for the "curves_fom" array.
  for (const double fom : r.CurveFiguresOfMerit) {
    TCurveFit curve;
    curve.FigureOfMerit = fom;
    fit.Curves.push_back(std::move(curve));
  }
  fit.ChiSquare = r.ChiSquare;
  fit.Dof = r.Dof;
  fit.ReducedChiSquare = r.ReducedChiSquare;
  fit.Aic = r.Aic;
  fit.Bic = r.Bic;
  fit.ConditionNumber = r.ConditionNumber;
  fit.Models = r.Models;
  fit.Parameters = r.Parameters;
  fit.Correlation = r.Correlation;
  fit.WarningKinds = r.Warnings;
  return fit;
}

// For a record made by RecordOfFit both older lists are empty, and the words equal those
// FormatFitJson makes from the fit itself.
TFitWords FitRecordWords(const TFitRecord& record, ELanguage language, EAdvice advice) {
  TFitWords words{FitParameterWords(record.Parameters, language),
                  FitWarningWords(record.Warnings, language, advice)};
  words.Parameters.insert(words.Parameters.end(), record.OlderParameterNames.begin(),
                          record.OlderParameterNames.end());
  words.Warnings.insert(words.Warnings.end(), record.OlderWarnings.begin(),
                        record.OlderWarnings.end());
  return words;
}

namespace {

// The null pointer leaves out "data_warnings": a record holds no notes of the reader.
std::string CommandLineJson(const TFitRecord& record) {
  return FormatFitJson(FitOfRecord(record), nullptr,
                       FitRecordWords(record, ELanguage::English, EAdvice::CommandLine));
}

// Equal values, or both not a number (a value not finite is kept as null).
bool Same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Sets the two numbers that may be NaN to 0 in copies, so that == judges the other fields, then
// compares the originals with Same. Two warnings whose Value is NaN come out equal this way, which
// a plain == on the numbers would deny.
bool SameWarning(const TFitWarning& a, const TFitWarning& b) {
  TFitWarning x = a, y = b;
  x.Value = y.Value = x.Frequency = y.Frequency = 0;
  return x == y && Same(a.Value, b.Value) && Same(a.Frequency, b.Frequency);
}

}  // namespace

// Parses the written text instead of building a second form, so keys and their contents have one
// source.
TJsonValue FitRecordJson(const TFitRecord& record) {
  return ParseJson(CommandLineJson(record));
}

// The text alone is not enough. It merges made words with older ones, so the ids are compared as
// well, and it rounds warnings to four digits: 0.81234 and 0.81233 both read 0.8123. Shape values
// that the level's kinetics does not write, such as sigma of a first-order level, do not count.
// The four-iterator std::equal gives false for lists of different length.
bool operator==(const TFitRecord& a, const TFitRecord& b) {
  return CommandLineJson(a) == CommandLineJson(b) && a.Parameters == b.Parameters &&
         std::equal(a.Warnings.begin(), a.Warnings.end(), b.Warnings.begin(), b.Warnings.end(),
                    SameWarning);
}

}  // namespace tscsim
