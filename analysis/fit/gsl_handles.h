// GSL's vectors, matrices and solver workspace owned by unique_ptr, and its
// errors returned as codes rather than aborting the program.
#pragma once

#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <memory>

namespace tscsim::fit {

struct TGslDeleter {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
  void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
using TGslVector = std::unique_ptr<gsl_vector, TGslDeleter>;
using TGslMatrix = std::unique_ptr<gsl_matrix, TGslDeleter>;
using TGslWorkspace = std::unique_ptr<gsl_multifit_nlinear_workspace, TGslDeleter>;

// Switches GSL's abort-on-error handler off for the lifetime of the object.
class TGslErrorsReturned {
 public:
  TGslErrorsReturned() : previous_(gsl_set_error_handler_off()) {}
  ~TGslErrorsReturned() { gsl_set_error_handler(previous_); }
  TGslErrorsReturned(const TGslErrorsReturned&) = delete;
  TGslErrorsReturned& operator=(const TGslErrorsReturned&) = delete;

 private:
  gsl_error_handler_t* previous_;
};

}  // namespace tscsim::fit
