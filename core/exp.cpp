#include "core/exp.h"

#include <cmath>

#include "core/exp_approximation.h"
#include "core/extended_precision.h"

namespace tscsim {

namespace {

// Whether the x87 unit is set as a calculation sets it: all exceptions
// masked, 64-bit precision control, rounding to nearest. The fast path's
// exact products and sums rely on it.
bool InCalculationEnvironment() {
  unsigned short controlWord;
  __asm__ volatile("fnstcw %0" : "=m"(controlWord));
  constexpr unsigned short Relevant = 0x0F3F;  // rounding, precision, exception masks
  constexpr unsigned short Expected = 0x033F;  // nearest, 64 bits, all masked
  return (controlWord & Relevant) == Expected;
}

long double ExpExtendedInRange(double x) {
  const exp_detail::TExpApproximation e = exp_detail::ApproximateExp(x);
  if (exp_detail::RoundsToHead(e)) [[likely]]
    return exp_detail::ScaledHead(e);
  return ExpExtendedMpfr(x);  // too close to a midpoint to decide
}

}  // namespace

long double ExpExtended(double x) {
  if (!(x > ExpUnderflowArgument && x < ExpOverflowArgument)) return ExpExtendedMpfr(x);
  if (InCalculationEnvironment()) [[likely]]
    return ExpExtendedInRange(x);
  TFloatEnvironmentGuard environment;  // a caller with other settings keeps them
  return ExpExtendedInRange(x);
}

long double exp(double x, const TMathErrorReport& reportMathError) {
  return ExpWithRangeRules(x, reportMathError,
                           [](long double v) { return ExpExtended(static_cast<double>(v)); });
}

}  // namespace tscsim
