// _read_curve, _fit, _fit_file and _fit_file_line: the reader of data files
// and the fit, with the fit's settings read from the keywords and the results
// given as Python values. The GIL is released while a file is read or a fit
// runs.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "presentation/fit_batch_line.h"
#include "python/bindings.h"
#include "python/fit_keywords.h"
#include "python/option_error.h"
#include "python/result_dicts.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// The statuses of fit-batch's error lines.
constexpr int StatusFailed = 2;
constexpr int StatusDataError = 65;
constexpr int StatusNoInput = 66;

py::array_t<double> Array(const std::vector<double>& values) {
  return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

[[noreturn]] void RaiseOSError(const std::string& message) {
  PyErr_SetString(PyExc_OSError, message.c_str());
  throw py::error_already_set();
}

// (T [K], I [A], sigmas [A] or None, warnings) of a data file; a file too
// large is bad data, one that cannot be read an OSError.
py::tuple ReadCurve(const std::string& path, char separator, bool celsius, double currentScale,
                    int temperatureColumn, int currentColumn, int sigmaColumn, bool exactColumns) {
  TReadOptions options;
  options.DecimalSeparator = separator;
  options.TemperatureUnit = celsius ? ETemperatureUnit::Celsius : ETemperatureUnit::Kelvin;
  options.CurrentScale = currentScale;
  options.TemperatureColumn = temperatureColumn;
  options.CurrentColumn = currentColumn;
  options.SigmaColumn = sigmaColumn;
  options.ExactColumns = exactColumns;
  TMeasuredCurve curve;
  std::optional<EDataFileError> unread;
  {
    py::gil_scoped_release released;
    try {
      curve = ReadMeasuredCurve(ReadDataFileText(path, MaxDataBytes), options);
    } catch (const EDataFileError& refused) {
      unread = refused;
    }
  }
  if (unread && unread->Fault == EFileFault::TooLarge) throw EDataError(unread->what());
  if (unread) RaiseOSError(unread->what());
  std::vector<double> temperatures, currents;
  for (const TCurvePoint& point : curve.Points) {
    temperatures.push_back(point.Temperature);
    currents.push_back(point.Current);
  }
  py::object sigmas = py::none();
  if (!curve.Sigmas.empty()) sigmas = Array(curve.Sigmas);
  return py::make_tuple(Array(temperatures), Array(currents), sigmas, curve.Warnings);
}

// One curve of a fit from Python: temperatures, currents, sigmas (or None).
using TCurveArrays =
    std::tuple<std::vector<double>, std::vector<double>, std::optional<std::vector<double>>>;

// (the result's fields, the fitted model on each curve).
std::pair<py::dict, std::vector<py::array_t<double>>> Fit(const std::vector<TCurveArrays>& arrays,
                                                          const TKeywordTexts& keywords) {
  const TFitKeywords request = ReadFitKeywords(keywords);
  const bool record = request.Heating != "linear" && request.Heating != "hyperbolic";
  if (record && arrays.size() != 1) {
    throw EOptionError("a heating record is of one run: fit one curve with it");
  }
  if (!record && request.Rates.size() != arrays.size()) {
    throw EOptionError("rates: one heating rate per curve: " + std::to_string(arrays.size()) +
                       " curve(s), " + std::to_string(request.Rates.size()) + " rate(s)");
  }
  TFitSettings settings = request.Settings;
  std::vector<TFitData> curves;
  for (std::size_t c = 0; c < arrays.size(); ++c) {
    const auto& [temperatures, currents, sigmas] = arrays[c];
    if (temperatures.size() != currents.size()) {
      throw EOptionError("curve " + std::to_string(c + 1) + ": " +
                         std::to_string(temperatures.size()) + " temperatures but " +
                         std::to_string(currents.size()) + " currents");
    }
    TMeasuredCurve measured;
    measured.Sigmas = sigmas.value_or(std::vector<double>{});
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      measured.Points.push_back({temperatures[i], currents[i]});
    }
    TFitData curve;
    try {
      curve = FitDataOf(std::move(measured), request, c);
    } catch (const EDataFileError& unread) {
      RaiseOSError(unread.what());
    }
    if (sigmas) {
      if (sigmas->size() != temperatures.size()) {
        throw EOptionError("curve " + std::to_string(c + 1) + ": one sigma per point is needed");
      }
      if (settings.Weights != EWeights::Sigma && settings.Weights != EWeights::None) {
        throw EOptionError("sigmas and weights exclude each other");
      }
      settings.Weights = EWeights::Sigma;
    }
    curves.push_back(std::move(curve));
  }
  TFitResult fit;
  {
    py::gil_scoped_release released;
    fit = FitCurves(curves, settings);
  }
  // The arrays' reader said its notes when it read them: none here.
  const std::vector<std::string> dataWarnings;
  std::vector<py::array_t<double>> fitted;
  for (const TCurveFit& curve : fit.Curves) fitted.push_back(Array(curve.Fitted));
  return {FitDict(fit, &dataWarnings), fitted};
}

// One data file fitted alone, as fit-batch fits it: the fit and the reader's
// notes, or what kept it from being fitted.
struct TFileFit {
  std::optional<TFitResult> Fit;
  std::vector<std::string> Notes;
  std::string Error;
  int Status = 0;
};

TFitKeywords FileKeywords(const TKeywordTexts& keywords) {
  TFitKeywords request = ReadFitKeywords(keywords);
  if (request.Rates.size() != 1) {
    throw EOptionError("one file and one rate are fitted at a time");
  }
  // fit-batch runs its fits in parallel: each on one thread.
  request.Settings.Threads = 1;
  return request;
}

TFileFit FitFile(const std::string& path, const TFitKeywords& request) {
  py::gil_scoped_release released;
  TFileFit result;
  const auto failed = [&](const std::string& message, int status) {
    result.Error = message;
    result.Status = status;
    return result;
  };
  try {
    TMeasuredCurve curve = ReadMeasuredCurve(ReadDataFileText(path, MaxDataBytes), request.Read);
    result.Notes = curve.Warnings;
    result.Fit = FitCurves({FitDataOf(std::move(curve), request, 0)}, request.Settings);
    return result;
  } catch (const EDataFileError& unread) {
    // Said without the data file's own name: "cannot be read: ...".
    std::string message = unread.what();
    if (message.starts_with(path + ": ")) message.erase(0, path.size() + 2);
    return failed(message, unread.Fault == EFileFault::TooLarge ? StatusDataError : StatusNoInput);
  } catch (const EDataError& bad) {
    return failed(bad.what(), StatusDataError);
  } catch (const Exception& failure) {
    return failed(failure.what(), StatusFailed);
  } catch (const std::bad_alloc&) {
    return failed("out of memory", StatusFailed);
  }
}

// The fields of fit-batch's line for the file.
py::dict FitFileDict(const std::string& path, const TKeywordTexts& keywords) {
  const TFileFit done = FitFile(path, FileKeywords(keywords));
  py::dict dict;
  dict["file"] = path;
  if (!done.Fit) {
    dict["error"] = done.Error;
    dict["status"] = done.Status;
    return dict;
  }
  std::vector<std::string> named;
  for (const std::string& note : done.Notes) named.push_back(path + ": " + note);
  dict["result"] = FitDict(*done.Fit, &named);
  dict["data_warnings"] = done.Notes;
  return dict;
}

// (fit-batch's line for the file, whether it was fitted).
std::pair<std::string, bool> FitFileLine(const std::string& path, const TKeywordTexts& keywords) {
  const TFileFit done = FitFile(path, FileKeywords(keywords));
  if (!done.Fit) return {FitBatchErrorLine(path, done.Error, done.Status), false};
  return {FitBatchLine(path, *done.Fit, done.Notes), true};
}

}  // namespace

void BindAnalysis(py::module_& module) {
  module.def("_read_curve", &ReadCurve, py::arg("path"), py::arg("separator"), py::arg("celsius"),
             py::arg("current_scale"), py::arg("temperature_column"), py::arg("current_column"),
             py::arg("sigma_column"), py::arg("exact_columns"),
             "(T, I, sigmas or None, warnings) of a data file.");
  module.def("_fit", &Fit, py::arg("curves"), py::arg("keywords"),
             "(the result's fields, fitted currents per curve) of a fit.");
  module.def("_fit_file", &FitFileDict, py::arg("path"), py::arg("keywords"),
             "The fields of fit-batch's line for the file.");
  module.def("_fit_file_line", &FitFileLine, py::arg("path"), py::arg("keywords"),
             "(the line of fit-batch for the file, whether it was fitted).");
}

}  // namespace tscsim::python
