// tscsim._tscsim: the compiled half of the Python package; python/tscsim/
// gives it its Python face.
#include "python/bindings.h"

PYBIND11_MODULE(_tscsim, module) {
  module.doc() = "tscsim's model, reader, fit and analyses (use the package tscsim)";
  tscsim::python::BindErrors(module);
  tscsim::python::BindModel(module);
  tscsim::python::BindAnalysis(module);
  tscsim::python::BindClassicAnalyses(module);
  tscsim::python::BindBandModel(module);
}
