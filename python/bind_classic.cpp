// _analyze: the classic analyses of curves given as arrays or data files.
// The GIL is released while the files are read and the analysis runs, which
// Ctrl-C cancels.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "python/bindings.h"
#include "python/cancellable.h"
#include "python/classic_analyses.h"
#include "python/option_error.h"
#include "python/result_dicts.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// Each curve a file name (str) or (T, I) arrays.
TAnalysisCurve CurveOf(const py::handle& item, std::size_t number) {
  TAnalysisCurve curve;
  if (py::isinstance<py::str>(item)) {
    curve.Path = item.cast<std::string>();
    return curve;
  }
  const auto [temperatures, currents] =
      item.cast<std::pair<std::vector<double>, std::vector<double>>>();
  if (temperatures.size() != currents.size()) {
    throw EOptionError("curve " + std::to_string(number) + ": " +
                       std::to_string(temperatures.size()) + " temperatures but " +
                       std::to_string(currents.size()) + " currents");
  }
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    curve.Points.push_back({temperatures[i], currents[i]});
  }
  return curve;
}

// (the result's fields, its warnings).
std::pair<py::object, std::vector<std::string>> Analyze(const std::string& method,
                                                        const py::list& items,
                                                        const TKeywordTexts& keywords) {
  std::vector<TAnalysisCurve> curves;
  for (const py::handle& item : items) curves.push_back(CurveOf(item, curves.size() + 1));
  // Ctrl-C sets the flag that the curve's smoothing looks at: on a long curve
  // the smoothing's cost grows with the square of its points.
  std::atomic<bool> cancel = false;
  TAnalysisOutcome outcome = RunCancellable(
      [&] { return AnalyzeCurves(method, std::move(curves), keywords, &cancel); }, cancel);
  return {ToPython(outcome.Fields), std::move(outcome.Warnings)};
}

}  // namespace

void BindClassicAnalyses(py::module_& module) {
  module.def("_analyze", &Analyze, py::arg("method"), py::arg("curves"), py::arg("keywords"),
             "(the result's fields, its warnings) of a classic analysis.");
}

}  // namespace tscsim::python
