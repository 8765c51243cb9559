#include <mpfr.h>

#include "core/exp.h"

namespace tscsim {

namespace {

// One pair of MPFR numbers per thread, set up once.
struct TMpfrExp {
  mpfr_t argument, result;
  TMpfrExp() {
    mpfr_init2(argument, 53);
    mpfr_init2(result, 64);
  }
  ~TMpfrExp() {
    mpfr_clear(argument);
    mpfr_clear(result);
  }
  TMpfrExp(const TMpfrExp&) = delete;
  TMpfrExp& operator=(const TMpfrExp&) = delete;
};

}  // namespace

long double ExpExtendedMpfr(double x) {
  thread_local TMpfrExp mpfr;
  mpfr_set_d(mpfr.argument, x, MPFR_RNDN);  // exact
  mpfr_exp(mpfr.result, mpfr.argument, MPFR_RNDN);
  return mpfr_get_ld(mpfr.result, MPFR_RNDN);  // exact: 64 bits fit
}

void ReleaseExpThreadCache() {
  mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
}

}  // namespace tscsim
