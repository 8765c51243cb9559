// The six classic analyses as the analysis window shows them: each method's
// call of analysis/ (the same functions `tscsim-cli analyze` calls) turned
// into the plot it is read from and its values in the interface's language
// (Japanese, or English from the translation). No widgets here:
// values in, a view out, so that a test can read what the tab would show.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/baseline.h"
#include "analysis/line_fit.h"
#include "analysis/thermal_sampling.h"
#include "core/curve.h"

namespace tscsim {

enum class TClassicMethod {
  BucciFieschi,
  InitialRise,
  PeakShape,
  HeatingRate,
  ThermalSampling,
  Charge
};

struct TClassicSettings {
  TClassicMethod Method = TClassicMethod::BucciFieschi;
  std::size_t Chosen = 0;           // the curve analysed alone
  double HeatingRate = 0;           // K/min, of the chosen curve and every partial curve
  std::vector<double> SeriesRates;  // K/min, one per curve (heating-rate method)
  // K, dragged on the chart: the initial rise's and Bucci-Fieschi's range.
  std::optional<std::pair<double, double>> Range;
  TWindowMethod Windows = TWindowMethod::BucciFieschi;   // thermal sampling
  std::optional<double> AreaMm2, VoltageV, ThicknessUm;  // charge
  TBaselineSettings Baseline;                            // subtracted before each method
  // A glow curve: intensities in a.u., so its integral is a light sum in
  // a.u. s and it gives no charge density or dielectric strength.
  bool ArbitraryUnits = false;
};

// What the plot shows, x already in the plot's units (1000/T in 1/kK, E in
// eV, T in K).
struct TClassicView {
  QString XLabel, YLabel;
  std::vector<TPlotPoint> Points;  // every point of the plot
  std::vector<TPlotPoint> Used;    // those of the line
  std::vector<TPlotPoint> Line;    // the fitted line, from end to end
  std::vector<TPlotPoint> Curve;   // the measured curve (peak shape, charge)
  std::vector<TPlotPoint> Marks;   // Tm, T1 and T2 of each peak
  // The half heights and the lines down from Tm, from one end to the other.
  std::vector<std::pair<TPlotPoint, TPlotPoint>> Guides;
  std::vector<std::pair<TPlotPoint, QString>> Labels;
  bool FillCurve = false;  // the area under Curve is the charge
  QStringList Lines;       // the values with their errors
};

// What an analysis noticed (spikes left out, a baseline seen, a range too
// short, ...), a line each: "注意: ...", in the window's language.
QStringList ClassicNoteLines(const std::vector<TClassicNote>& notes);

// "0.81 ± 0.02 eV", rounded to the error.
QString ValueWithError(double value, double error, const QString& unit);

// Throws EAnalysisModelError with a message in that language when the curves cannot
// give the method's values (no curve, one rate only, a range without points).
TClassicView ClassicView(const std::vector<std::vector<TCurvePoint>>& curves,
                         const TClassicSettings& settings);

}  // namespace tscsim
