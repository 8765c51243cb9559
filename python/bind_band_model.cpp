// _simulate_band_model: a band model (model/band_run.h) from its file or its
// JSON text, run with the GIL released, its points as numpy arrays by column:
// time, temperature, n_c, n1.., m1.., d1.., current, tl_intensity,
// released_charge_rate. A bad file raises DataError with the line it names.
#include <pybind11/numpy.h>

#include <string>
#include <vector>

#include "analysis/measured_curve.h"
#include "model/band_run.h"
#include "presentation/band_model_file.h"
#include "python/bindings.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

py::array_t<double> Column(const std::vector<TBandPoint>& points,
                           double (*value)(const TBandPoint&, std::size_t), std::size_t index) {
  py::array_t<double> column(static_cast<py::ssize_t>(points.size()));
  auto out = column.mutable_unchecked<1>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    out(static_cast<py::ssize_t>(i)) = value(points[i], index);
  }
  return column;
}

py::dict SimulateBandModel(const std::string& source, bool isPath) {
  TBandModel model;
  std::vector<TBandPoint> points;
  try {
    py::gil_scoped_release released;
    model = isPath ? ReadBandModelFile(source) : ReadBandModelText(source);
    points = RunBandModel(model);
  } catch (const EBandModelFileError& fault) {
    // "line 11, steps[3].heat.rate: ..." as the readers' DataError with its line.
    throw EDataError(fault.what());
  }
  py::dict columns;
  const auto state = [](const TBandPoint& p, std::size_t k) { return p.State[k]; };
  columns["time"] = Column(
      points, [](const TBandPoint& p, std::size_t) { return p.Time; }, 0);
  columns["temperature"] = Column(
      points, [](const TBandPoint& p, std::size_t) { return p.Temperature; }, 0);
  columns["n_c"] = Column(points, state, 0);
  std::size_t k = 1;
  for (std::size_t i = 0; i < model.Traps.size(); ++i) {
    columns[py::str("n" + std::to_string(i + 1))] = Column(points, state, k++);
  }
  for (std::size_t i = 0; i < model.Centres.size(); ++i) {
    columns[py::str("m" + std::to_string(i + 1))] = Column(points, state, k++);
  }
  for (std::size_t i = 0; i < model.DeepTraps.size(); ++i) {
    columns[py::str("d" + std::to_string(i + 1))] = Column(points, state, k++);
  }
  columns["current"] = Column(
      points, [](const TBandPoint& p, std::size_t) { return p.Current; }, 0);
  columns["tl_intensity"] = Column(
      points, [](const TBandPoint& p, std::size_t) { return p.Luminescence; }, 0);
  columns["released_charge_rate"] = Column(
      points, [](const TBandPoint& p, std::size_t) { return p.ReleaseRate; }, 0);
  return columns;
}

}  // namespace

void BindBandModel(py::module_& module) {
  module.def("_simulate_band_model", &SimulateBandModel, py::arg("source"), py::arg("is_path"));
}

}  // namespace tscsim::python
