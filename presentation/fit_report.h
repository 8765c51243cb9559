// The text of a fit's result: each parameter with its error, the level's
// peak, the statistics of the fit and its warnings; and the same as JSON.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "presentation/analysis_words.h"

namespace tscsim {

// value and error as text: the error to two significant digits, the value to
// the same decimal place (at least two significant digits, at most 15), in the
// listing's number style ("1.23E-12") with the given decimal separator.
struct TValueText {
  std::string Value, Error;
};
TValueText FormatWithError(double value, double error, char decimalSeparator);

// "energy = V ± E eV", "frequency = V ± E Hz", "density = V ± E cm-2" (or
// "scale = V ± E a.u. s"), "peak temperature = T K", "maximum current = I A"
// per level (with several levels each line begins with the level's number),
// the background, then "FOM = V %", chi2, dof, reduced chi2, AIC, BIC and the
// condition number.
std::vector<std::string> FormatFitReport(const TFitResult& fit, char decimalSeparator);

// The result as a JSON object (numbers always with a point):
//   {"levels": [{"energy": {"value": v, "error": e}, "frequency": {...},
//   "density": {...}, "order": {...}, "peak_temperature": v, ...}], "background":
//   {"kind": "...", "parameters": [...]}, "fom": v, "chi2": v, "dof": n, ...,
//   "warnings": [...]}, with "data_warnings": [...] (the reader's notes)
//   before the warnings when dataWarnings is given. The warnings are in
//   English, their advice phrased as advice says.
std::string FormatFitJson(const TFitResult& fit,
                          const std::vector<std::string>* dataWarnings = nullptr,
                          EAdvice advice = EAdvice::CommandLine);
// The English names of the fit's parameters and its warnings, as "parameters"
// and "warnings" write them.
struct TFitWords {
  std::vector<std::string> Parameters, Warnings;
};
// The same with the words given (those a record keeps or makes).
std::string FormatFitJson(const TFitResult& fit, const std::vector<std::string>* dataWarnings,
                          const TFitWords& words);

// {"value": v, "error": e}, as every fitted or analysed quantity is written.
std::string FormatValueJson(double value, double error);

}  // namespace tscsim
