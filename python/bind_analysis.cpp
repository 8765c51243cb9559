// _read_curve, _fit, _fit_file and _fit_file_line: the reader of data files
// and the fit, with the fit's settings read from the keywords and the results
// given as Python values. The GIL is released while a file is read or a fit
// runs; a fit of arrays stops on Ctrl-C.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "presentation/analysis_words.h"
#include "presentation/fit_batch_line.h"
#include "presentation/fit_report.h"
#include "python/array_check.h"
#include "python/bindings.h"
#include "python/cancellable.h"
#include "python/fit_constants.h"
#include "python/fit_keywords.h"
#include "python/level_parameters.h"
#include "python/option_error.h"
#include "python/result_dicts.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// The fit's last report, kept for the thread that shows it.
class TLatestProgress : public TFitObserver {
 public:
  void Progressed(const TFitProgress& progress) override {
    const std::lock_guard lock(mutex_);
    last_ = progress;
  }
  std::optional<TFitProgress> Last() {
    const std::lock_guard lock(mutex_);
    return last_;
  }

 private:
  std::mutex mutex_;
  std::optional<TFitProgress> last_;
};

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
  return py::make_tuple(Array(temperatures), Array(currents), sigmas,
                        DataRepairWords(curve.Repairs, ELanguage::English));
}

// A curve of a fit from Python: temperatures, currents, sigmas (or None),
// as contiguous arrays of doubles.
using TArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The vector's values as a numpy array that owns them: no copy.
py::array_t<double> Owning(std::vector<double>&& values) {
  auto* held = new std::vector<double>(std::move(values));
  py::capsule owner(held, [](void* p) { delete static_cast<std::vector<double>*>(p); });
  return py::array_t<double>(static_cast<py::ssize_t>(held->size()), held->data(), owner);
}

py::array_t<double> Matrix(const std::vector<std::vector<double>>& rows) {
  const auto n = static_cast<py::ssize_t>(rows.size());
  py::array_t<double> matrix({n, n});
  auto cells = matrix.mutable_unchecked<2>();
  for (py::ssize_t a = 0; a < n; ++a) {
    for (py::ssize_t b = 0; b < n; ++b) {
      cells(a, b) = rows[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }
  }
  return matrix;
}

TCheckedCurve CurveOfArrays(const py::tuple& arrays, std::size_t c, std::size_t curves) {
  const auto temperatures = arrays[0].cast<TArray>();
  const auto currents = arrays[1].cast<TArray>();
  std::optional<TArray> sigmas;
  if (!arrays[2].is_none()) sigmas = arrays[2].cast<TArray>();
  const std::string curve = curves > 1 ? "curve " + std::to_string(c + 1) + ": " : "";
  if (temperatures.ndim() != 1 || currents.ndim() != 1 || (sigmas && sigmas->ndim() != 1)) {
    throw EOptionError(curve + "T, I and sigma are arrays of one dimension");
  }
  if (temperatures.size() != currents.size()) {
    throw EOptionError(curve + std::to_string(temperatures.size()) + " temperatures but " +
                       std::to_string(currents.size()) + " currents");
  }
  if (sigmas && sigmas->size() != temperatures.size()) {
    throw EOptionError(curve + "one sigma per point is needed");
  }
  const TCurveArrayView view{temperatures.data(), currents.data(),
                             sigmas ? sigmas->data() : nullptr,
                             static_cast<std::size_t>(temperatures.size())};
  return CheckedCurve(view, c, curves);
}

// The fit of curves ((T, I, sigma or None) each) with the keywords' settings:
// {"fields": the JSON's fields, "report": the report's lines, "temperatures",
// "currents" (the points fitted where NaN rows were skipped, else None: the
// caller's arrays), "fitted", "level_currents", "background"
// per curve, "names", "covariance", "correlation"}. params: the levels'
// starting values, bounds and fixed parameters (level_parameters.h), or None.
// progress, when not None, is called as progress(stage, done, total, levels)
// whenever the fit has come further (TFitProgress; stage "levels", "advice"
// or "replicas"); what it raises stops the fit. Ctrl-C cancels it.
py::dict Fit(const py::list& arrays, const TKeywordTexts& keywords, bool listingConstants,
             const py::object& params, const py::object& progress) {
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
  settings.LevelConstraints = ReadLevelParameters(params);
  const bool levelsGiven = std::any_of(keywords.begin(), keywords.end(), [](const auto& keyword) {
    return keyword.first == "levels";
  });
  // As starts= does: the count of levels, unless levels= (or a list of
  // kinetics or starts) gives it.
  if (!settings.LevelConstraints.empty() && !levelsGiven && settings.Levels == 1) {
    settings.Levels = static_cast<int>(settings.LevelConstraints.size());
  }
  CheckLevelParameters(settings);
  std::vector<TFitData> curves;
  std::vector<std::string> dataWarnings;
  std::vector<bool> skipped;  // per curve: points were left out
  for (std::size_t c = 0; c < arrays.size(); ++c) {
    const py::tuple curveArrays = arrays[c].cast<py::tuple>();
    TCheckedCurve measured = CurveOfArrays(curveArrays, c, arrays.size());
    if (!measured.Sigmas.empty()) {
      if (settings.Weights != EWeights::Sigma && settings.Weights != EWeights::None) {
        throw EOptionError("sigmas and weights exclude each other");
      }
      settings.Weights = EWeights::Sigma;
    }
    skipped.push_back(!measured.Notes.empty());
    dataWarnings.insert(dataWarnings.end(), measured.Notes.begin(), measured.Notes.end());
    try {
      curves.push_back(FitDataOf(std::move(measured), request, c));
    } catch (const EDataFileError& unread) {
      RaiseOSError(unread.what());
    }
  }
  std::atomic<bool> cancel = false;
  settings.Cancel = &cancel;
  TLatestProgress latest;
  std::function<void()> tick;
  if (!progress.is_none()) {
    settings.Observer = &latest;
    tick = [&latest, &progress, told = std::optional<TFitProgress>()]() mutable {
      const std::optional<TFitProgress> now = latest.Last();
      if (!now || (told && told->Stage == now->Stage && told->Done == now->Done)) return;
      told = now;
      constexpr const char* Stages[] = {"levels", "advice", "replicas"};
      progress(Stages[static_cast<int>(now->Stage)], now->Done, now->Total, now->Levels);
    };
  }
  TFitResult fit = RunCancellable([&] { return FitCurves(curves, settings); }, cancel, tick);
  if (listingConstants) ExpressInConstants(fit, ListingConstants);

  py::dict result;
  result["fields"] = FitDict(fit, &dataWarnings);
  result["report"] = FormatFitReport(fit, '.');
  py::list temperatures, currents, fitted, levelCurrents, background;
  for (std::size_t c = 0; c < fit.Curves.size(); ++c) {
    TCurveFit& curve = fit.Curves[c];
    if (skipped[c]) {
      std::vector<double> t(curves[c].Points.size()), i(curves[c].Points.size());
      for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = curves[c].Points[k].Temperature;
        i[k] = curves[c].Points[k].Current;
      }
      temperatures.append(Owning(std::move(t)));
      currents.append(Owning(std::move(i)));
    } else {
      // The caller's own arrays hold the same points.
      temperatures.append(py::none());
      currents.append(py::none());
    }
    curves[c].Points = {};
    fitted.append(Owning(std::move(curve.Fitted)));
    py::list levels;
    for (std::vector<double>& level : curve.LevelCurrents) levels.append(Owning(std::move(level)));
    levelCurrents.append(levels);
    background.append(Owning(std::move(curve.Background)));
  }
  result["temperatures"] = temperatures;
  result["currents"] = currents;
  result["fitted"] = fitted;
  result["level_currents"] = levelCurrents;
  result["background"] = background;
  result["names"] = FitParameterWords(fit.Parameters, ELanguage::English);
  result["covariance"] = Matrix(fit.Covariance);
  result["correlation"] = Matrix(fit.Correlation);
  return result;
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
    result.Notes = DataRepairWords(curve.Repairs, ELanguage::English);
    result.Fit = FitCurves({FitDataOf(std::move(curve), request, 0)}, request.Settings);
    return result;
  } catch (const EDataFileError& unread) {
    // Said without the data file's own name: "cannot be read: ...".
    std::string message = unread.what();
    if (message.starts_with(path + ": ")) message.erase(0, path.size() + 2);
    return failed(message, unread.Fault == EFileFault::TooLarge ? StatusDataError : StatusNoInput);
  } catch (const EDataError& bad) {
    // As fit-batch's line says it: the command line's words.
    return failed(DataErrorWords(bad, ELanguage::English, EAdvice::CommandLine), StatusDataError);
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

// fit-batch's lines for a chunk of files, the keywords read once.
std::vector<std::string> FitFileLines(const std::vector<std::string>& paths,
                                      const TKeywordTexts& keywords) {
  const TFitKeywords request = FileKeywords(keywords);
  std::vector<std::string> lines;
  for (const std::string& path : paths) {
    const TFileFit done = FitFile(path, request);
    lines.push_back(done.Fit ? FitBatchLine(path, *done.Fit, done.Notes)
                             : FitBatchErrorLine(path, done.Error, done.Status));
  }
  return lines;
}

}  // namespace

void BindAnalysis(py::module_& module) {
  module.def("_read_curve", &ReadCurve, py::arg("path"), py::arg("separator"), py::arg("celsius"),
             py::arg("current_scale"), py::arg("temperature_column"), py::arg("current_column"),
             py::arg("sigma_column"), py::arg("exact_columns"),
             "(T, I, sigmas or None, warnings) of a data file.");
  module.def("_fit", &Fit, py::arg("curves"), py::arg("keywords"), py::arg("listing_constants"),
             py::arg("params") = py::none(), py::arg("progress") = py::none(),
             "The fit of curves (T, I, sigma or None): fields, report, model curves, "
             "covariance.");
  module.def("_fit_file", &FitFileDict, py::arg("path"), py::arg("keywords"),
             "The fields of fit-batch's line for the file.");
  module.def("_fit_file_lines", &FitFileLines, py::arg("paths"), py::arg("keywords"),
             "fit-batch's lines of the files, each fitted alone.");
  module.def(
      "_check_file_keywords", [](const TKeywordTexts& keywords) { FileKeywords(keywords); },
      py::arg("keywords"), "Raises OptionError for keywords fit_file cannot take.");
  module.def("_fit_file_line", &FitFileLine, py::arg("path"), py::arg("keywords"),
             "(the line of fit-batch for the file, whether it was fitted).");
}

}  // namespace tscsim::python
