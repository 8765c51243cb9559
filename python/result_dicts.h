// Results as Python values with the fields and values of tscsim-cli's JSON:
// a number as json.loads reads what the command line writes (float; int
// where it writes no point or exponent; None where not finite).
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "presentation/json_text.h"

namespace tscsim::python {

pybind11::object Number(double value);

// {"value": v, "error": e}
pybind11::dict ValueDict(double value, double error);

pybind11::list NumberList(const std::vector<double>& values);

// A value built as JSON, as Python values: objects as dicts, arrays as lists.
pybind11::object ToPython(const TJsonValue& value);

// The fields of tscsim-cli fit --json, "data_warnings" among them when given.
pybind11::dict FitDict(const TFitResult& fit, const std::vector<std::string>* dataWarnings);

}  // namespace tscsim::python
