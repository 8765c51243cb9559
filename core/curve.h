// The thermally stimulated current of one first-order trap level, point by
// point from the start to the end temperature.
#pragma once

#include <functional>

#include "core/exp.h"
#include "core/run_parameters.h"

namespace tscsim {

struct TCurvePoint {
  double Temperature = 0;  // K
  double Current = 0;      // A
};

// The running maximum of a run: replaced only by a strictly greater current.
struct TCurvePeak {
  double PeakTemperature = 0;  // K
  double PeakCurrent = 0;      // A
};

// Called once per point, in the order of rising temperature, with the peak
// already updated by that point.
using TPointHandler = std::function<void(const TCurvePoint&, const TCurvePeak&)>;

// The peak rule: a point replaces the peak only with a strictly greater
// current, so of equal currents the first keeps the peak.
void UpdatePeak(TCurvePeak& peak, const TCurvePoint& point);

// Wraps a report so that only its first call within one computation reaches
// the user: an overflowing sum would otherwise report once per grid term.
TMathErrorReport FirstReportOnly(TMathErrorReport report);

// Computes the curve of a run whose parameters passed CheckTemperatures and
// CheckSettings. Every operation is done in extended precision and rounded to
// double where a working value (T, T', sum, integral, current) is stored.
// Throws EOverflow, EZeroDivide or EInvalidOp at the operation that faults;
// the point being computed is then not handed over. An overflowing exponential
// is reported through reportMathError, once per call, and the computation goes
// on with +inf. The caller's floating-point environment is restored on return.
//
// The integral's sum and grid temperature are carried from one point to the
// next: every point adds the same grid terms in the same order as a sum
// restarted from the start temperature, so the sums are the same bit for bit.
void ComputeCurve(const TRunParameters& params, const TPointHandler& onPoint,
                  const TMathErrorReport& reportMathError);

// The same curve, integrating again from the start temperature for every
// point. Its work grows with the square of the number of points; it is kept to
// show that carrying the sum changes nothing.
void ComputeCurveRestarting(const TRunParameters& params, const TPointHandler& onPoint,
                            const TMathErrorReport& reportMathError);

// The same curve with another exponential in place of exp: a hook for
// proving the run on the very arguments it hands to exp.
void ComputeCurveWithExp(const TRunParameters& params, const TPointHandler& onPoint,
                         const TMathErrorReport& reportMathError, const TRunExp& runExp);

// The heating rate beta in K/s: MinuteFactor x HeatingRate, rounded to extended.
long double HeatingRateSI(const TRunParameters& params);

// The prefactor q Nt nu S of the current in A, each product rounded to
// extended in the order the listing's digits depend on:
// ((Nt x 1e4) x 1.602e-19) x nu) x (S x 1e-6). Throws EOverflow.
long double CurrentPrefactor(const TRunParameters& params);

}  // namespace tscsim
