/*
 * Finds the maximum of one level's current by scanning: two passes over 201 temperatures, the
 * second confined to one step either side of the first pass's best point, then a parabola for the
 * last fraction of a step. Both results come back through the pointers.
 */
#include "analysis/fit/level_peak.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tscsim::fit {

void LevelPeak(const TLevelValues& values, const TCurveData& curve, double* temperature,
               double* current, const TLevelKinetics& kinetics) {
  constexpr std::size_t grid = 201;
  std::vector<double> t(grid);
  std::vector<TLevelPoint> points(grid);
  const double low = curve.First - 0.5 * curve.Span;
  const double high =
      std::min<double>(curve.First + 1.5 * curve.Span, HeatingEndTemperature(curve.Heating));
  double from = low, to = high;
  std::size_t best = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < grid; ++i) {
      // Where the range begins below the curve's start, the leading points all collapse onto the
      // start temperature; the strict comparison below keeps the first of equal currents.
      t[i] = std::max<double>(static_cast<double>(curve.Start),
                              from + (to - from) * static_cast<double>(i) / (grid - 1.0));
    }
    kinetics.Evaluate(values, curve.Heating, t, points, false);
    best = 0;
    for (std::size_t i = 1; i < grid; ++i) {
      if (points[i].Current > points[best].Current) best = i;
    }
    const double step = (to - from) / (grid - 1.0);
    from = std::max(low, t[best] - step);
    to = std::min(high, t[best] + step);
  }
  *temperature = t[best];
  *current = static_cast<double>(points[best].Current);
  if (best > 0 && best + 1 < grid) {
    // The vertex of the parabola through the three highest grid points.
    const double a = static_cast<double>(points[best - 1].Current),
                 b = static_cast<double>(points[best].Current),
                 c = static_cast<double>(points[best + 1].Current);
    const double denominator = a - 2 * b + c;
    // Currents 1, 3, 2 give a denominator of -3 and a shift of +1/6 step. Three level points have
    // no vertex and are left alone. The returned current stays the grid value.
    if (denominator < 0) *temperature += 0.5 * (a - c) / denominator * (t[best + 1] - t[best]);
  }
}

}  // namespace tscsim::fit
