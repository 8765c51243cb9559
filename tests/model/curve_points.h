// The points of a curve computed with the numerical sum or the exact
// integral, overflow reports ignored.
#pragma once

#include <string>
#include <vector>

#include "core/curve.h"
#include "model/exact_run.h"

namespace tscsim {

inline std::vector<TCurvePoint> CurvePoints(const TRunParameters& params, bool exact) {
  std::vector<TCurvePoint> points;
  const auto collect = [&](const TCurvePoint& point, const TCurvePeak&) {
    points.push_back(point);
  };
  const auto noReport = [](const std::string&) {};
  if (exact) {
    ComputeCurveExact(params, collect, noReport);
  } else {
    ComputeCurve(params, collect, noReport);
  }
  return points;
}

}  // namespace tscsim
