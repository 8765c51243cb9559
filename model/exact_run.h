// The curve of a run with the temperature integral in closed form instead of
// the numerical sum: the same points, the same peak rule, the currents from
// the exact integral.
#pragma once

#include <optional>
#include <string>

#include "core/curve.h"
#include "core/run_calculation.h"

namespace tscsim {

// The message when a run cannot use the exact integral, or nothing. The closed
// form needs a trap energy above zero.
std::optional<std::string> CheckExactIntegral(const TRunParameters& params);

// The exact current at temperature t (K), in A, evaluated in extended
// precision. Throws EZeroDivide, EInvalidOp or EOverflow for the faults of the
// numerical run (a heating rate of 0, an overflowing current).
long double ExactCurrent(const TRunParameters& params, double t);

// Computes the points To, To + dT, ... up to Te as ComputeCurve does, each
// current from ExactCurrent. An exponent at or above the overflow bound of
// exp is reported once and gives +inf, one at or below its underflow bound
// gives 0, as in the numerical run.
void ComputeCurveExact(const TRunParameters& params, const TPointHandler& onPoint,
                       const TMathErrorReport& reportMathError);

// The curve method of a run with the exact integral: the same listing head,
// checks and rows as the numerical run; a parameter set refused by
// CheckExactIntegral is refused like a failed temperature check.
TCurveMethod ExactCurveMethod();

}  // namespace tscsim
