#include "core/run_calculation.h"

#include "core/extended_precision.h"

namespace tscsim {

void RunCalculation(TRunView& view, const TInputTexts& texts, const TRunEnvironment& environment) {
  // The whole run, checks included, works in its own floating-point
  // environment and leaves the caller's as it found it.
  TFloatEnvironmentGuard floatEnvironment;
  view.ClearListing();
  view.ClearCurve();
  view.ResetProgress();

  const TRunParameters params = ReadParameters(texts, environment.DecimalSeparator);
  for (const std::string& line : environment.Listing.FormatListingHead(params)) {
    view.AddListingLine(line);
  }

  // The temperatures first, then the step and interval, which keep the run finite.
  auto refusal = CheckTemperatures(params);
  if (!refusal) refusal = CheckSettings(params);
  if (!refusal && environment.Curve.Check) refusal = environment.Curve.Check(params);
  if (refusal) {
    view.ShowError(*refusal);
    return;
  }

  environment.Curve.Compute(
      params,
      [&](const TCurvePoint& point, const TCurvePeak& peak) {
        view.AddListingLine(environment.Listing.FormatTableRow(point));
        view.AddCurvePoint(point);
        view.ShowPeak(peak);
      },
      environment.ReportMathError);
  view.FillProgress();
}

}  // namespace tscsim
