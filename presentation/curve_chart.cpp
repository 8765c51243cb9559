/*
 * Keeps the curve's points in a vector of its own, which clearing, appending and counting work on,
 * while the two ranges are read from the plot's axes.
 */
#include "presentation/curve_chart.h"

namespace tscsim {

// The single graph made here has index 0.
TCurveChart::TCurveChart(QWidget* parent) : QCustomPlot(parent) {
  addGraph();
}

void TCurveChart::ClearCurve() {
  Points_.clear();
}

void TCurveChart::AddCurvePoint(double temperature, double current) {
  Points_.push_back({temperature, current});
}

void TCurveChart::SetNumberSeparators(char, const QString&) {}

int TCurveChart::PointCount() const {
  return static_cast<int>(Points_.size());
}

QCPRange TCurveChart::BottomRange() const {
  return xAxis->range();
}
QCPRange TCurveChart::LeftRange() const {
  return yAxis->range();
}
QStringList TCurveChart::BottomTickLabels() const {
  return {};
}
QStringList TCurveChart::LeftTickLabels() const {
  return {};
}

}  // namespace tscsim
