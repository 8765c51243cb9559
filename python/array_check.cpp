/*
 * Checks one curve's arrays point by point and copies the good points into a curve of its own. NaN
 * rows are left out and gathered into a single note, while the first other fault ends the check
 * with an exception that carries the point's index and the curve's number. The order of the tests
 * decides which fault is reported when a point has several.
 */
#include "python/array_check.h"

#include <cmath>
#include <cstdio>

namespace tscsim::python {

namespace {

struct TPlace {
  std::string Label;  // "curve 2: ", or empty for a curve alone
  std::size_t Curve = 0;
};

// The text counts curves from 1 through the label, but the exception's Curve field counts from 0.
[[noreturn]] void Refuse(const TPlace& place, std::size_t index, EDataFault fault,
                         const std::string& english) {
  throw EArrayDataError(place.Label + "index " + std::to_string(index) + ": " + english, fault,
                        index, place.Curve);
}

std::string Kelvin(double t) {
  char text[32];
  // Ten significant digits without trailing zeros: 300.5 prints as "300.5".
  std::snprintf(text, sizeof text, "%.10g", t);
  return text;
}

// The notes of skipped rows: the first few indices named, the rest counted.
std::string SkippedNote(const std::vector<std::size_t>& skipped) {
  constexpr std::size_t Named = 5;
  std::string note = skipped.size() == 1 ? "index " : "indices ";
  for (std::size_t k = 0; k < skipped.size() && k < Named; ++k) {
    note += (k ? ", " : "") + std::to_string(skipped[k]);
  }
  // Seven skipped rows from index 1 on read "indices 1, 2, 3, 4, 5 and 2 more: NaN points
  // skipped".
  if (skipped.size() > Named) note += " and " + std::to_string(skipped.size() - Named) + " more";
  return note + ": NaN " + (skipped.size() == 1 ? "point" : "points") + " skipped";
}

}  // namespace

TCheckedCurve CheckedCurve(const TCurveArrayView& arrays, std::size_t curveIndex,
                           std::size_t curves) {
  const TPlace label{curves > 1 ? "curve " + std::to_string(curveIndex + 1) + ": " : "",
                     curveIndex};
  // Tested before any memory is reserved; counting from 0, index MaxDataPoints is the first point
  // too many.
  if (arrays.Size > MaxDataPoints) {
    Refuse(
        label, MaxDataPoints, EDataFault::TooManyPoints,
        "more than " + std::to_string(MaxDataPoints) + " points; bin the curve before fitting it");
  }
  TCheckedCurve curve;
  curve.Points.reserve(arrays.Size);
  if (arrays.Sigmas) curve.Sigmas.reserve(arrays.Size);
  std::vector<std::size_t> skipped;
  for (std::size_t i = 0; i < arrays.Size; ++i) {
    const double t = arrays.Temperatures[i], current = arrays.Currents[i];
    // Without sigmas, 1 stands in so that the tests below pass; it is not stored.
    const double sigma = arrays.Sigmas ? arrays.Sigmas[i] : 1;
    // This comes first because comparisons with NaN are false, and a NaN would otherwise be
    // refused below instead of skipped. A NaN sigma skips the row too.
    if (std::isnan(t) || std::isnan(current) || std::isnan(sigma)) {
      skipped.push_back(i);
      continue;
    }
    if (!std::isfinite(t)) {
      Refuse(label, i, EDataFault::TemperatureNotPositive,
             "the temperature must be a finite number");
    }
    if (!(t > 0))
      Refuse(label, i, EDataFault::TemperatureNotPositive, "the temperature must be above 0 K");
    if (t > MaxDataTemperature) {
      Refuse(label, i, EDataFault::TemperatureTooHigh,
             "the temperature must be at most 5000 K: no sample stays solid above it");
    }
    if (!std::isfinite(current)) {
      Refuse(label, i, EDataFault::CurrentNotFinite, "the current must be a finite number");
    }
    if (std::fabs(current) > MaxDataCurrent || sigma > MaxDataCurrent) {
      Refuse(label, i, EDataFault::CurrentTooLarge,
             "the current must be at most 1e30 in size: beyond what any instrument records");
    }
    if (!(sigma > 0) || !std::isfinite(sigma)) {
      Refuse(label, i, EDataFault::SigmaNotPositive, "the standard deviation must be above 0");
    }
    // Compared with the last point kept, not the previous row: 300, NaN, 300 is refused at index
    // 2. Equal temperatures do not pass.
    if (!curve.Points.empty() && !(t > curve.Points.back().Temperature)) {
      Refuse(label, i, EDataFault::NotRising,
             "the temperature " + Kelvin(t) + " K does not rise above the one before, " +
                 Kelvin(curve.Points.back().Temperature) + " K");
    }
    curve.Points.push_back({t, current});
    // Pushed together with the point, so Sigmas[k] belongs to Points[k] even after skipped rows.
    if (arrays.Sigmas) curve.Sigmas.push_back(sigma);
  }
  // Notes stays empty unless a row was skipped; Fit relies on this to decide whether to return the
  // points it used.
  if (!skipped.empty()) curve.Notes.push_back(label.Label + SkippedNote(skipped));
  return curve;
}

}  // namespace tscsim::python
