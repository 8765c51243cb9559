#include "core/exp.h"

#include <cmath>

namespace tscsim {

long double ExpExtended(double x) { return ExpExtendedMpfr(x); }

long double exp(double x, const TMathErrorReport& reportMathError) {
  if (x >= ExpOverflowArgument) {
    reportMathError(ExpOverflowReport);
    return INFINITY;
  }
  if (x <= ExpUnderflowArgument) return 0;
  return ExpExtended(x);
}

}  // namespace tscsim
