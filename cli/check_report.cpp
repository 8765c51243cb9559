/*
 * Lays out a curve's self-check as text in a fixed order, from the peak through the widths and
 * energies to the deviations from the exact integral. One local function formats every line, so
 * missing values and units look the same throughout.
 */
#include "cli/check_report.h"

#include "presentation/number_format.h"

namespace tscsim {

std::vector<std::string> FormatCheckReport(const TCurveCheck& check, char decimalSeparator) {
  std::vector<std::string> lines;
  // Takes an optional so that values a curve may lack and plain numbers share one path; a plain
  // double converts to a filled optional.
  const auto line = [&](const std::string& name, const std::optional<double>& value,
                        const std::string& unit) {
    // A missing value keeps its line and its unit, as in "initial-rise energy: n/a eV", so the
    // number of lines does not depend on the curve.
    std::string text = name + ": " + (value ? FormatReal(*value, decimalSeparator) : "n/a");
    // Dimensionless values have an empty unit, and skipping it avoids a trailing space.
    if (!unit.empty()) text += " " + unit;
    lines.push_back(std::move(text));
  };
  line("peak temperature", check.RunPeak.PeakTemperature, "K");
  line("peak current", check.RunPeak.PeakCurrent, "A");
  line("analytic peak temperature", check.AnalyticPeakTemperature, "K");
  line("interpolated peak temperature", check.InterpolatedPeakTemperature, "K");
  line("interpolated peak current", check.InterpolatedPeakCurrent, "A");
  line("half-maximum temperature T1", check.LowHalfMaximumTemperature, "K");
  line("half-maximum temperature T2", check.HighHalfMaximumTemperature, "K");
  line("low-side half width tau", check.LowHalfWidth, "K");
  line("high-side half width delta", check.HighHalfWidth, "K");
  line("full width omega", check.FullWidth, "K");
  line("symmetry factor mu_g", check.SymmetryFactor, "");
  line("Chen energy from tau", check.ChenEnergyTau, "eV");
  line("Chen energy from delta", check.ChenEnergyDelta, "eV");
  line("Chen energy from omega", check.ChenEnergyOmega, "eV");
  line("initial-rise energy", check.InitialRiseEnergy, "eV");
  line("exact integral at the peak", check.ExactIntegralAtPeak, "K");
  line("relative deviation of the integral at the peak", check.IntegralDeviationAtPeak, "");
  line("exact current at the peak", check.ExactCurrentAtPeak, "A");
  line("relative deviation of the current at the peak", check.CurrentDeviationAtPeak, "");
  return lines;
}

}  // namespace tscsim
