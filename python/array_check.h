// Curves handed over as arrays, held to the rules the data-file reader holds
// a file to: finite numbers, temperatures above 0 K and at most
// MaxDataTemperature, currents at most MaxDataCurrent in size, sigmas above
// zero, temperatures strictly rising, at most MaxDataPoints points. A row
// whose temperature or current is NaN is skipped, as a file's "nan" row is,
// with a note; anything else bad throws EDataError naming the 0-based index
// (the Python index of the point).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/measured_curve.h"

namespace tscsim::python {

// Bad data in an array: tscsim.DataError with .index (from 0) and .curve
// (from 0) in place of a file's .line.
class EArrayDataError : public EDataError {
 public:
  EArrayDataError(const std::string& message, EDataFault fault, std::size_t index,
                  std::size_t curve)
      : EDataError(message), Index(index), Curve(curve) {
    Fault = fault;
  }
  std::size_t Index = 0, Curve = 0;
};

struct TCurveArrayView {
  const double* Temperatures = nullptr;  // K
  const double* Currents = nullptr;      // A (or a.u.)
  const double* Sigmas = nullptr;        // A, or nullptr
  std::size_t Size = 0;
};

// A curve of arrays and the notes of the rows it skipped:
//   "indices 30, 200: NaN points skipped".
struct TCheckedCurve : TMeasuredCurve {
  std::vector<std::string> Notes;
};

// The checked curve number `curve` (from 0) of `curves`; messages of a
// curve among several begin "curve N: " (from 1).
//   T = {300, 301, inf} -> "index 2: the temperature must be a finite number"
TCheckedCurve CheckedCurve(const TCurveArrayView& arrays, std::size_t curve = 0,
                           std::size_t curves = 1);

}  // namespace tscsim::python
