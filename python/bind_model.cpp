// _simulate: the current of trap levels at given temperatures
// (model/simulation.h), with the GIL released while it is computed.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "analysis/simulation_input.h"
#include "model/constants.h"
#include "model/heating.h"
#include "model/model_input.h"
#include "model/simulation.h"
#include "python/bindings.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// kinetics, E [eV], s [Hz], Nt [cm-2 or a.u.], b, alpha, sigma [eV]
using TLevelTuple = std::tuple<std::string, double, double, double, double, double, double>;

TTrapLevel LevelOf(const TLevelTuple& values) {
  const auto& [kinetics, energy, frequency, density, order, mixing, sigma] = values;
  return {KineticsRequired(kinetics), energy, frequency, density, order, mixing, sigma};
}

// "linear" or "hyperbolic" from start at rate (K/s); or a record of times and
// temperatures when those are given.
THeating HeatingOf(const std::string& kind, double start, double rate,
                   const std::vector<double>& times, const std::vector<double>& temperatures) {
  if (kind == "linear") return LinearHeating(start, rate);
  if (kind == "hyperbolic") return HyperbolicHeating(start, rate);
  if (kind == "record") return RecordedHeating(times, temperatures);
  throw EModelInput("heating takes linear, hyperbolic or a record (times, temperatures), not " +
                    kind);
}

py::array_t<double> Simulate(const std::vector<TLevelTuple>& levelValues,
                             const std::vector<double>& temperatures,
                             const std::string& heatingKind, double start, double rate,
                             const std::vector<double>& times,
                             const std::vector<double>& recordTemperatures, bool arbitrary,
                             double area, bool listingConstants) {
  std::vector<TTrapLevel> levels;
  for (const TLevelTuple& values : levelValues) levels.push_back(LevelOf(values));
  const THeating heating = HeatingOf(heatingKind, start, rate, times, recordTemperatures);
  const TCurveUnits units{arbitrary, area};
  std::vector<double> currents;
  {
    py::gil_scoped_release released;
    currents = CurveCurrents(levels, heating, temperatures, units,
                             listingConstants ? ListingConstants : SIConstants);
  }
  return py::array_t<double>(static_cast<py::ssize_t>(currents.size()), currents.data());
}

}  // namespace

void BindModel(py::module_& module) {
  module.def("_simulate", &Simulate, py::arg("levels"), py::arg("temperatures"), py::arg("heating"),
             py::arg("start"), py::arg("rate"), py::arg("times"), py::arg("record_temperatures"),
             py::arg("arbitrary"), py::arg("area"), py::arg("listing_constants"),
             "The current (A, or a.u.) of the levels (kinetics, E, s, Nt, b, alpha, sigma) at "
             "each temperature; rate in K/s.");
}

}  // namespace tscsim::python
