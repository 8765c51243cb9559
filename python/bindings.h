// The parts of the extension module tscsim._tscsim, each bound in its own
// file (the model's and the fit's trap levels are different types of the
// same name, so they never meet in one file).
#pragma once

#include <pybind11/pybind11.h>

namespace tscsim::python {

// Error, DataError (with .line), ModelError, FitError, OptionError.
void BindErrors(pybind11::module_& module);
// _simulate
void BindModel(pybind11::module_& module);
// _read_curve, _fit, _fit_file, _fit_file_line
void BindAnalysis(pybind11::module_& module);
// _analyze
void BindClassicAnalyses(pybind11::module_& module);
// _simulate_band_model
void BindBandModel(pybind11::module_& module);

}  // namespace tscsim::python
