// The exponential of the calculation: e^x correctly rounded to a 64-bit
// significand, with the range rules of the C run-time's exp.
#pragma once

#include <cmath>
#include <functional>
#include <string>

namespace tscsim {

// At or above this argument exp reports an overflow and yields +inf.
inline constexpr double ExpOverflowArgument = 709.7822265625;
// At or below this argument exp yields exactly 0 (never a subnormal).
inline constexpr double ExpUnderflowArgument = -708.39599609375;
// The overflow report, "%s: %s error" filled with "exp" and "OVERFLOW".
inline constexpr const char* ExpOverflowReport = "exp: OVERFLOW error";

// Shows a math-error report to the user; returns when it has been closed.
using TMathErrorReport = std::function<void(const std::string&)>;

// e^x for ExpUnderflowArgument < x < ExpOverflowArgument, rounded to nearest
// extended (ties to even).
long double ExpExtended(double x);

// The same, computed by MPFR at 64-bit precision: the reference that
// ExpExtended is proven against, and its fallback when its error bound cannot
// decide the rounding.
long double ExpExtendedMpfr(double x);

// Frees what MPFR keeps for the calling thread (its cached constants). A
// thread that ran a calculation calls it before it ends; the main thread's
// caches live as long as the program.
void ReleaseExpThreadCache();

// The range rules of exp around an exponential inRange(x) for the arguments
// inside them: x >= ExpOverflowArgument calls reportMathError with
// ExpOverflowReport and returns +inf; x <= ExpUnderflowArgument returns 0.
template <class TInRange>
long double ExpWithRangeRules(long double x, const TMathErrorReport& reportMathError,
                              const TInRange& inRange) {
  if (x >= ExpOverflowArgument) {
    reportMathError(ExpOverflowReport);
    return HUGE_VALL;
  }
  if (x <= ExpUnderflowArgument) return 0;
  return inRange(x);
}

// e^x with the range rules, ExpExtended(x) inside them.
long double exp(double x, const TMathErrorReport& reportMathError);

// An exponential with the range rules, as a run uses it.
using TRunExp = std::function<long double(double, const TMathErrorReport&)>;

}  // namespace tscsim
