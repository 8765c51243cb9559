// _simulate: the current of trap levels at given temperatures
// (model/simulation.h), with the GIL released while it is computed; Ctrl-C
// stops it.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/simulation_input.h"
#include "model/constants.h"
#include "model/heating.h"
#include "model/model_input.h"
#include "model/simulation.h"
#include "python/bindings.h"
#include "python/cancellable.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// Level-points computed between two looks at the cancel flag: 60 ms or so
// for Gaussian levels, the slowest (16 us a point).
constexpr std::size_t SimulationChunk = 4096;

// kinetics, E [eV], s [Hz], Nt [cm-2 or a.u.], b, alpha, sigma [eV], R, F (OTOR)
using TLevelTuple =
    std::tuple<std::string, double, double, double, double, double, double, double, double>;

TTrapLevel LevelOf(const TLevelTuple& values) {
  const auto& [kinetics, energy, frequency, density, order, mixing, sigma, retrapping, filling] =
      values;
  return {KineticsRequired(kinetics), energy, frequency, density, order, mixing, sigma,
          retrapping, filling};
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
  const TPhysicalConstants& constants = listingConstants ? ListingConstants : SIConstants;
  // Each temperature's current is computed on its own, so chunks of them give
  // the same numbers (a Gaussian level's to within an ulp); between chunks the
  // run looks whether it was cancelled.
  std::atomic<bool> cancel = false;
  const std::size_t chunk =
      std::max<std::size_t>(256, SimulationChunk / std::max<std::size_t>(1, levels.size()));
  std::vector<double> currents = RunCancellable(
      [&] {
        std::vector<double> all;
        all.reserve(temperatures.size());
        for (std::size_t from = 0; from < temperatures.size() || from == 0; from += chunk) {
          if (cancel) throw EModelInput("the simulation was cancelled");
          const std::size_t to = std::min(temperatures.size(), from + chunk);
          const std::vector<double> some(temperatures.begin() + static_cast<std::ptrdiff_t>(from),
                                         temperatures.begin() + static_cast<std::ptrdiff_t>(to));
          const std::vector<double> part = CurveCurrents(levels, heating, some, units, constants);
          all.insert(all.end(), part.begin(), part.end());
          if (to == temperatures.size()) break;
        }
        return all;
      },
      cancel);
  return py::array_t<double>(static_cast<py::ssize_t>(currents.size()), currents.data());
}

}  // namespace

void BindModel(py::module_& module) {
  module.def(
      "_constants",
      [] {
        py::dict constants;
        for (const auto& [name, value] :
             {std::pair{"si", SIConstants}, {"listing", ListingConstants}}) {
          constants[name] = py::make_tuple(static_cast<double>(value.ElementaryCharge),
                                           static_cast<double>(value.Boltzmann));
        }
        return constants;
      },
      "{name: (q in C, k in J/K)} of the constants a run may use.");
  module.def("_simulate", &Simulate, py::arg("levels"), py::arg("temperatures"), py::arg("heating"),
             py::arg("start"), py::arg("rate"), py::arg("times"), py::arg("record_temperatures"),
             py::arg("arbitrary"), py::arg("area"), py::arg("listing_constants"),
             "The current (A, or a.u.) of the levels (kinetics, E, s, Nt, b, alpha, sigma) at "
             "each temperature; rate in K/s.");
}

}  // namespace tscsim::python
