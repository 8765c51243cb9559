/*
 * Reads the nested Python value of params= into one set of constraints per level, then lets the
 * fit judge whether they can be met. Reading goes from the list to a level's dict to a single
 * parameter, and each step adds its index or key to a path that the error messages quote. Reading
 * checks names and types only; contradictions between values show up in the later check, which
 * needs the complete settings because the kinetics to be tried come from them.
 */
#include "python/level_parameters.h"

#include <cmath>
#include <optional>
#include <string>

#include "analysis/fit/fit_settings_check.h"
#include "analysis/fit/level_constraints.h"
#include "python/option_error.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

constexpr const char* ParameterNames =
    "energy, peak_temperature, density, order, mixing, sigma and retrapping";

// Returns a pointer into the caller's level, so that the value read can be stored straight in the
// right field; null means the name is unknown. A name added here belongs in ParameterNames too,
// which the error message lists.
TParameterConstraint* Named(TLevelConstraints& level, const std::string& name) {
  if (name == "energy") return &level.Energy;
  if (name == "peak_temperature") return &level.PeakTemperature;
  if (name == "density") return &level.Density;
  if (name == "order") return &level.Order;
  if (name == "mixing") return &level.Mixing;
  if (name == "sigma") return &level.Sigma;
  if (name == "retrapping") return &level.Retrapping;
  return nullptr;
}

std::string Quoted(const std::string& text) {
  return "[\"" + text + "\"]";
}

bool IsBool(const py::handle& value) {
  // numpy's bool is not a subclass of Python's, so the first test alone would miss it.
  return py::isinstance<py::bool_>(value) ||
         py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

// Python's and numpy's numbers; never a bool or a string.
bool IsNumber(const py::handle& value) {
  // Python's bool is an int and converts to float, so without the first test True would be read as
  // 1.
  return !IsBool(value) && !py::isinstance<py::str>(value) && py::hasattr(value, "__float__");
}

// A number, or nothing for None and, as lmfit's unbounded min and max, for
// an infinite bound.
std::optional<double> Number(const py::handle& value, const std::string& where, bool bound) {
  if (value.is_none()) return std::nullopt;
  if (!IsNumber(value)) {
    throw EOptionError(where + " needs a number, not " + py::repr(value).cast<std::string>());
  }
  const double number = value.cast<double>();
  // Only bounds lose their infinity here: a min of -inf means no minimum, while a starting value
  // is returned as it came.
  if (bound && std::isinf(number)) return std::nullopt;
  return number;
}

// A number (the start); a dict of value, min, max and vary; or an object with
// those four attributes, as lmfit's Parameter.
TParameterConstraint ReadConstraint(const py::handle& given, const std::string& where) {
  TParameterConstraint constraint;
  const bool dict = py::isinstance<py::dict>(given);
  // Tested before the plain number, because lmfit's Parameter converts to float as well and would
  // otherwise be cut down to its value, losing its bounds and vary.
  const bool object = !dict && py::hasattr(given, "value") && py::hasattr(given, "min") &&
                      py::hasattr(given, "max") && py::hasattr(given, "vary");
  if (!dict && !object) {
    if (!IsNumber(given)) {
      throw EOptionError(where +
                         " needs a number, a dict of value, min, max and vary, or a parameter "
                         "with those, not " +
                         py::repr(given).cast<std::string>());
    }
    constraint.Value = Number(given, where, false);
    return constraint;
  }
  py::dict fields;
  if (dict) {
    fields = py::reinterpret_borrow<py::dict>(given);
    // Unknown keys are refused, so that a misspelt "mx" raises an error and does not silently
    // leave the parameter unbounded.
    for (const auto& [key, value] : fields) {
      const std::string name = py::str(key);
      if (name != "value" && name != "min" && name != "max" && name != "vary") {
        throw EOptionError(where + " has no field " + py::repr(key).cast<std::string>() +
                           "; a parameter has value, min, max and vary");
      }
    }
  } else {
    // Copying the attributes into a dict lets both forms share the reading below.
    for (const char* name : {"value", "min", "max", "vary"}) fields[name] = given.attr(name);
  }
  // A field left out and a field set to None both give no value.
  const auto field = [&](const char* name, bool bound) -> std::optional<double> {
    return fields.contains(name) ? Number(fields[name], where + Quoted(name), bound) : std::nullopt;
  };
  constraint.Value = field("value", false);
  constraint.Min = field("min", true);
  constraint.Max = field("max", true);
  // Without this key Vary keeps the default of TParameterConstraint. A number is refused, so
  // "vary": 0 is an error and not False.
  if (fields.contains("vary")) {
    const py::object vary = fields["vary"];
    if (!IsBool(vary)) {
      throw EOptionError(where + Quoted("vary") + " needs True or False, not " +
                         py::repr(vary).cast<std::string>());
    }
    constraint.Vary = vary.cast<bool>();
  }
  return constraint;
}

}  // namespace

std::vector<TLevelConstraints> ReadLevelParameters(const py::handle& params) {
  std::vector<TLevelConstraints> levels;
  if (params.is_none()) return levels;
  // A string is a sequence in Python too, so it has to be ruled out by name.
  if (py::isinstance<py::str>(params) || py::isinstance<py::dict>(params) ||
      !py::isinstance<py::sequence>(params)) {
    throw EOptionError("params= needs a list with a dict of parameters for each level");
  }
  const py::sequence entries = py::reinterpret_borrow<py::sequence>(params);
  for (std::size_t l = 0; l < entries.size(); ++l) {
    const py::object entry = entries[l];
    // Counted from 0, as Python indexes the list, so the second level's errors begin with
    // params[1].
    const std::string where = "params[" + std::to_string(l) + "]";
    TLevelConstraints level;
    // None still adds an unconstrained level, which keeps the later entries in place: [None,
    // {"energy": 0.9}] constrains the second level only.
    if (!entry.is_none()) {
      if (!py::isinstance<py::dict>(entry)) {
        throw EOptionError(where + " needs a dict of the level's parameters, not " +
                           py::repr(entry).cast<std::string>());
      }
      for (const auto& [key, given] : py::reinterpret_borrow<py::dict>(entry)) {
        const std::string name = py::str(key);
        TParameterConstraint* constraint = Named(level, name);
        if (constraint == nullptr) {
          throw EOptionError(where + " has no parameter " + py::repr(key).cast<std::string>() +
                             "; a level has " + ParameterNames);
        }
        *constraint = ReadConstraint(given, where + Quoted(name));
      }
    }
    levels.push_back(level);
  }
  return levels;
}

// Call it once the settings hold both the levels' constraints and the kinetics. The fit's own
// error is rethrown as an option error, so the caller sees a bad keyword and not a failed fit.
void CheckLevelParameters(const TFitSettings& settings) {
  try {
    fit::CheckLevelConstraints(settings, fit::KineticsChoices(settings));
  } catch (const EFitError& wrong) {
    throw EOptionError(std::string("params: ") + wrong.what());
  }
}

}  // namespace tscsim::python
