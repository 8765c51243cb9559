/*
 * Turns numbers, JSON values and a finished fit into Python objects. Number decides between int,
 * float and None, and the other builders rest on it: pairs, lists, nested JSON and finally the
 * dictionary of a whole fit. All of them create Python objects, so the caller must hold the GIL.
 */
#include "python/result_dicts.h"

#include <pybind11/stl.h>

#include "analysis/level_kinetics.h"
#include "presentation/analysis_words.h"
#include "presentation/json_text.h"

namespace py = pybind11;

namespace tscsim::python {

py::object Number(double value) {
  // The text the command line writes decides the type json.loads would give.
  const std::string text = JsonNumberText(value);
  if (text == "null") return py::none();
  // Text such as "300" becomes the int 300, while "378.15" and "1e+20" become floats. The text
  // only picks the type; the result is made from the value itself, so no digits are lost to the
  // formatting.
  if (text.find_first_of(".eE") == std::string::npos) {
    return py::int_(static_cast<long long>(value));
  }
  return py::float_(value);
}

// The two are converted separately: an error that is not finite becomes None while the value stays
// a number.
py::dict ValueDict(double value, double error) {
  py::dict dict;
  dict["value"] = Number(value);
  dict["error"] = Number(error);
  return dict;
}

py::list NumberList(const std::vector<double>& values) {
  py::list list;
  for (const double value : values) list.append(Number(value));
  return list;
}

// Calls itself for the items of arrays and the members of objects, so any nesting is copied in
// full and the result shares nothing with the JSON value.
py::object ToPython(const TJsonValue& value) {
  switch (value.Kind()) {
    case TJsonValue::TKind::Null:
      return py::none();
    case TJsonValue::TKind::Bool:
      return py::bool_(value.BoolValue());
    case TJsonValue::TKind::Number:
      return Number(value.NumberValue());
    case TJsonValue::TKind::String:
      return py::str(value.StringValue());
    case TJsonValue::TKind::Array: {
      py::list list;
      for (const TJsonValue& item : value.Items()) list.append(ToPython(item));
      return list;
    }
    case TJsonValue::TKind::Object: {
      py::dict dict;
      for (const auto& [name, member] : value.Members()) dict[py::str(name)] = ToPython(member);
      return dict;
    }
  }
  // Reached only by a kind that has no case above, which comes out as None instead of running off
  // the end of the function.
  return py::none();
}

namespace {

py::dict LevelDict(const TLevelFit& level, bool si) {
  py::dict dict;
  dict["kinetics"] = KineticsName(level.Kinetics);
  dict["energy"] = ValueDict(level.Level.ActivationEnergy, level.Error.ActivationEnergy);
  dict["frequency"] = ValueDict(level.Level.EscapeFrequency, level.Error.EscapeFrequency);
  // The same field goes out under two names: outside SI it is only a scale factor, so a script
  // that looks for "density" finds no key instead of a number in the wrong unit. The lists below
  // are named in the same way.
  dict[si ? "density" : "scale"] = ValueDict(level.Level.TrapDensity, level.Error.TrapDensity);
  // "order" of first, second, general and Gaussian levels, "mixing" of mixed
  // order, "sigma" [eV] of Gaussian and exponential.
  if (level.Kinetics == TKinetics::Mixed) {
    dict["mixing"] = ValueDict(level.Shape.Mixing, level.ShapeError.Mixing);
  } else {
    dict["order"] = ValueDict(level.Shape.Order, level.ShapeError.Order);
    if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential) {
      dict["sigma"] = ValueDict(level.Shape.Sigma, level.ShapeError.Sigma);
    }
  }
  dict[si ? "densities" : "scales"] = NumberList(level.Densities);
  dict["peak_temperature"] = Number(level.PeakTemperature);
  dict["maximum_current"] = Number(level.MaximumCurrent);
  dict["undetermined"] = level.Undetermined;
  return dict;
}

}  // namespace

// A null dataWarnings leaves the key "data_warnings" out, while an empty list keeps it with an
// empty value.
py::dict FitDict(const TFitResult& fit, const std::vector<std::string>* dataWarnings) {
  const bool si = fit.Units == EUnits::SI;
  py::dict dict;
  py::list levels;
  for (const TLevelFit& level : fit.Levels) levels.append(LevelDict(level, si));
  dict["levels"] = levels;
  dict["units"] = si ? "SI" : "arbitrary";
  py::dict background;
  background["kind"] = BackgroundName(fit.Background);
  background["parameters"] = NumberList(fit.BackgroundParameters);
  background["errors"] = NumberList(fit.BackgroundErrors);
  dict["background"] = background;
  dict["fom"] = Number(fit.FigureOfMerit);
  py::list curves;
  for (const TCurveFit& curve : fit.Curves) curves.append(Number(curve.FigureOfMerit));
  dict["curves_fom"] = curves;
  dict["chi2"] = Number(fit.ChiSquare);
  dict["dof"] = fit.Dof;
  dict["reduced_chi2"] = Number(fit.ReducedChiSquare);
  dict["aic"] = Number(fit.Aic);
  dict["bic"] = Number(fit.Bic);
  dict["condition_number"] = Number(fit.ConditionNumber);
  py::list models;
  // Models that were not determined are listed too, so "determined" has to be looked at before
  // their bic values are compared.
  for (const TModelTried& tried : fit.Models) {
    py::dict model;
    model["levels"] = tried.Levels;
    model["background"] = BackgroundName(tried.Background);
    model["bic"] = Number(tried.Bic);
    model["fom"] = Number(tried.FigureOfMerit);
    model["determined"] = tried.Determined;
    models.append(model);
  }
  dict["models"] = models;
  // The cast copies the strings into a Python list by way of pybind11/stl.h; without that header
  // it would fail when called.
  dict["parameters"] = py::cast(FitParameterWords(fit.Parameters, ELanguage::English));
  py::list correlation;
  for (const std::vector<double>& row : fit.Correlation) correlation.append(NumberList(row));
  dict["correlation"] = correlation;
  if (dataWarnings) dict["data_warnings"] = py::cast(*dataWarnings);
  dict["warnings"] =
      py::cast(FitWarningWords(fit.WarningKinds, ELanguage::English, EAdvice::Python));
  return dict;
}

}  // namespace tscsim::python
