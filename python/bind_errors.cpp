// The program's exceptions as Python exceptions with the program's messages:
//   EDataError "line 7: ..."  -> tscsim.DataError, .line == 7
//   EModelInput               -> tscsim.ModelError (also a ValueError)
//   EFitError                 -> tscsim.FitError
//   EOptionError              -> tscsim.OptionError (also a ValueError)
//   any other tscsim error    -> tscsim.Error
#include <cstdlib>
#include <string>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "core/errors.h"
#include "model/model_input.h"
#include "python/bindings.h"
#include "python/option_error.h"

namespace py = pybind11;

namespace tscsim::python {

namespace {

// The line a reader's message names: "line 7: ..." -> 7; None otherwise.
py::object LineOf(const std::string& message) {
  const std::string prefix = "line ";
  if (message.rfind(prefix, 0) != 0) return py::none();
  char* end = nullptr;
  const long line = std::strtol(message.c_str() + prefix.size(), &end, 10);
  if (end == message.c_str() + prefix.size() || line <= 0) return py::none();
  return py::int_(line);
}

}  // namespace

void BindErrors(py::module_& module) {
  // Static storage: the translator below lives as long as the interpreter.
  static py::exception<Exception> error(module, "Error");
  static py::exception<EDataError> dataError(module, "DataError", error.ptr());
  static py::exception<EFitError> fitError(module, "FitError", error.ptr());
  const py::tuple valueErrors = py::make_tuple(error, py::handle(PyExc_ValueError));
  static py::exception<EModelInput> modelError(module, "ModelError", valueErrors.ptr());
  static py::exception<EOptionError> optionError(module, "OptionError", valueErrors.ptr());
  dataError.attr("line") = py::none();

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const EDataError& e) {
      py::object raised = py::handle(dataError.ptr())(e.what());
      raised.attr("line") = LineOf(e.what());
      PyErr_SetObject(dataError.ptr(), raised.ptr());
    } catch (const EModelInput& e) {
      modelError(e.what());
    } catch (const EFitError& e) {
      fitError(e.what());
    } catch (const EOptionError& e) {
      optionError(e.what());
    } catch (const Exception& e) {
      error(e.what());
    }
  });
}

}  // namespace tscsim::python
