// The program's exceptions as Python exceptions with the program's messages:
//   EDataError "line 7: ..."  -> tscsim.DataError, .line == 7
//   EModelInput               -> tscsim.ModelError (also a ValueError)
//   EFitError                 -> tscsim.FitError
//   EOptionError              -> tscsim.OptionError (also a ValueError)
//   any other tscsim error    -> tscsim.Error
// Bad arrays are DataErrors with .index and .curve (from 0). Every message
// names the keywords that set options ("rate_unit="), never a flag.
#include <cstdlib>
#include <string>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "core/errors.h"
#include "model/model_input.h"
#include "presentation/analysis_words.h"
#include "python/array_check.h"
#include "python/bindings.h"
#include "python/keyword_message.h"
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
  const py::tuple dataErrors = py::make_tuple(error, py::handle(PyExc_ValueError));
  static py::exception<EDataError> dataError(module, "DataError", dataErrors.ptr());
  static py::exception<EFitError> fitError(module, "FitError", error.ptr());
  const py::tuple valueErrors = py::make_tuple(error, py::handle(PyExc_ValueError));
  static py::exception<EModelInput> modelError(module, "ModelError", valueErrors.ptr());
  static py::exception<EOptionError> optionError(module, "OptionError", valueErrors.ptr());
  dataError.attr("line") = py::none();
  dataError.attr("index") = py::none();
  dataError.attr("curve") = py::none();

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const EArrayDataError& e) {
      py::object raised = py::handle(dataError.ptr())(e.what());
      raised.attr("index") = e.Index;
      raised.attr("curve") = e.Curve;
      PyErr_SetObject(dataError.ptr(), raised.ptr());
    } catch (const EDataError& e) {
      py::object raised =
          py::handle(dataError.ptr())(DataErrorWords(e, ELanguage::English, EAdvice::Python));
      raised.attr("line") = LineOf(e.what());
      PyErr_SetObject(dataError.ptr(), raised.ptr());
    } catch (const EModelInput& e) {
      modelError(e.what());
    } catch (const EFitError& e) {
      fitError(e.what());
    } catch (const EOptionError& e) {
      optionError(OptionMessage(e, KeywordSpelling).c_str());
    } catch (const Exception& e) {
      error(e.what());
    }
  });
}

}  // namespace tscsim::python
