// The exponential of the calculation: e^x correctly rounded to a 64-bit
// significand, with the range rules of the C run-time's exp.
#pragma once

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

// e^x with the range rules: x >= ExpOverflowArgument calls reportMathError
// with ExpOverflowReport and returns +inf; x <= ExpUnderflowArgument returns 0;
// otherwise ExpExtended(x).
long double exp(double x, const TMathErrorReport& reportMathError);

}  // namespace tscsim
