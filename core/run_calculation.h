// One run of the calculation: clear the outputs, read and check the
// parameters, write the listing head, compute the curve point by point and
// fill the progress bars.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/curve.h"
#include "core/exp.h"
#include "core/run_parameters.h"
#include "core/run_view.h"

namespace tscsim {

// The texts of the listing: the head for the run's parameters and one row per
// point. Supplied by the presentation layer, which owns the number format.
class TListingFormat {
 public:
  virtual ~TListingFormat() = default;
  virtual std::vector<std::string> FormatListingHead(const TRunParameters& params) const = 0;
  virtual std::string FormatTableRow(const TCurvePoint& point) const = 0;
};

// How a run computes its curve: by default the numerical sum of ComputeCurve.
// Another method may add a check of its own, made after the others and
// refused in the same way.
struct TCurveMethod {
  std::function<std::optional<std::string>(const TRunParameters&)> Check;
  std::function<void(const TRunParameters&, const TPointHandler&, const TMathErrorReport&)>
      Compute = ComputeCurve;
};

// What a run needs besides the view and the field texts.
struct TRunEnvironment {
  char DecimalSeparator = '.';
  const TListingFormat& Listing;
  TMathErrorReport ReportMathError;
  TCurveMethod Curve = {};
};

// Ends in one of three ways: completed (listing, curve, peak, full bars); a
// failed check (head lines only, the message through view.ShowError, normal
// return); or an exception from reading a field or computing a point, which
// passes out unhandled and leaves what was shown before it.
void RunCalculation(TRunView& view, const TInputTexts& texts, const TRunEnvironment& environment);

}  // namespace tscsim
