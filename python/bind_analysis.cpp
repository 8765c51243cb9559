// _read_curve, _fit and _run_cli: the reader of data files, the fit with the
// command line's options and JSON, and the command line itself (for the
// analyses). The GIL is released while a fit or a command runs.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/fit_command.h"
#include "cli/fit_request.h"
#include "presentation/fit_report.h"
#include "python/bindings.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

py::array_t<double> Array(const std::vector<double>& values) {
  return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// The messages a refused file left in err, without the last line break.
std::string Said(const std::ostringstream& err) {
  std::string text = err.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// (T [K], I [A], sigmas [A] or None, warnings) of a data file.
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
  std::ostringstream err;
  std::optional<TUnread> unread;
  {
    py::gil_scoped_release released;
    try {
      curve = ReadMeasuredCurve(ReadFitDataFile(path, err), options);
    } catch (const TUnread& refused) {
      unread = refused;
    }
  }
  if (unread && unread->Status == ExitDataError) throw EDataError(Said(err));
  if (unread) {
    PyErr_SetString(PyExc_OSError, Said(err).c_str());
    throw py::error_already_set();
  }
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

// (the result as the command line's JSON, the fitted model on each curve).
// arguments are the fit's command-line options with one placeholder data
// name per curve, so that every option of the command line is one here.
std::pair<std::string, std::vector<py::array_t<double>>> Fit(
    const std::vector<TCurveArrays>& arrays, const std::vector<std::string>& arguments) {
  const TFitRequest request = ReadFitRequest(arguments, '.');
  const bool record = request.Heating != "linear" && request.Heating != "hyperbolic";
  if (record && arrays.size() != 1) {
    throw TUsageError("a heating record is of one run: fit one curve with it");
  }
  if (!record && request.Rates.size() != arrays.size()) {
    throw TUsageError("rates: one heating rate per curve: " + std::to_string(arrays.size()) +
                      " curve(s), " + std::to_string(request.Rates.size()) + " rate(s)");
  }
  TFitSettings settings = request.Settings;
  std::vector<TFitData> curves;
  for (std::size_t c = 0; c < arrays.size(); ++c) {
    const auto& [temperatures, currents, sigmas] = arrays[c];
    if (temperatures.size() != currents.size()) {
      throw TUsageError("curve " + std::to_string(c + 1) + ": " +
                        std::to_string(temperatures.size()) + " temperatures but " +
                        std::to_string(currents.size()) + " currents");
    }
    TMeasuredCurve measured;
    measured.Sigmas = sigmas.value_or(std::vector<double>{});
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      measured.Points.push_back({temperatures[i], currents[i]});
    }
    // The heating --heating names, as the command line fits it.
    std::ostringstream err;
    TFitData curve;
    try {
      curve = FitDataOf(std::move(measured), request, c, err);
    } catch (const TUnread&) {
      PyErr_SetString(PyExc_OSError, Said(err).c_str());
      throw py::error_already_set();
    }
    if (sigmas) {
      if (sigmas->size() != temperatures.size()) {
        throw TUsageError("curve " + std::to_string(c + 1) + ": one sigma per point is needed");
      }
      if (settings.Weights != EWeights::Sigma && settings.Weights != EWeights::None) {
        throw TUsageError("sigmas and weights exclude each other");
      }
      settings.Weights = EWeights::Sigma;
    }
    curves.push_back(std::move(curve));
  }
  std::string json;
  TFitResult fit;
  {
    py::gil_scoped_release released;
    fit = FitCurves(curves, settings);
    // The arrays' reader said its notes when it read them: none here.
    const std::vector<std::string> dataWarnings;
    json = FormatFitJson(fit, &dataWarnings);
  }
  std::vector<py::array_t<double>> fitted;
  for (const TCurveFit& curve : fit.Curves) fitted.push_back(Array(curve.Fitted));
  return {json, fitted};
}

// The line of fit-batch for one file (the fit's option words with no data
// file among them), and whether it was fitted.
std::pair<std::string, bool> FitFile(const std::string& path,
                                     const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const TFitRequest request = ReadFitRequest(words, '.');
  if (request.Data.size() != 1 || request.Rates.size() != 1) {
    throw TUsageError("one file and one rate are fitted at a time");
  }
  py::gil_scoped_release released;
  bool fitted = false;
  std::string line = FitFileLine(path, request, fitted);
  return {std::move(line), fitted};
}

// (exit status, standard output, standard error) of tscsim-cli ARGUMENTS,
// run in this process with '.' as the decimal separator.
std::tuple<int, std::string, std::string> RunCommandLine(
    const std::vector<std::string>& arguments) {
  py::gil_scoped_release released;
  std::ostringstream out, err;
  const int status = RunCli(arguments, '.', out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

void BindAnalysis(py::module_& module) {
  module.def("_read_curve", &ReadCurve, py::arg("path"), py::arg("separator"), py::arg("celsius"),
             py::arg("current_scale"), py::arg("temperature_column"), py::arg("current_column"),
             py::arg("sigma_column"), py::arg("exact_columns"),
             "(T, I, sigmas or None, warnings) of a data file.");
  module.def("_fit", &Fit, py::arg("curves"), py::arg("arguments"),
             "(JSON text, fitted currents per curve) of a fit with the command line's options.");
  module.def("_fit_file", &FitFile, py::arg("path"), py::arg("arguments"),
             "(the line of fit-batch for the file, whether it was fitted).");
  module.def("_run_cli", &RunCommandLine, py::arg("arguments"),
             "(status, stdout, stderr) of tscsim-cli with these arguments.");
}

}  // namespace tscsim::python
