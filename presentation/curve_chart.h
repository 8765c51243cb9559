// The chart Chart1 of the graph tab with its one series Series1: the current
// of a run against temperature as a red polyline on a silver-to-grey gradient,
// with axis labels written by the program's own formatters.
#pragma once

#include <qcustomplot.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "core/curve.h"

namespace tscsim {

class TCurveChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TCurveChart(QWidget* parent = nullptr);

  // Removes every point; the chart is drawn anew, empty, at the next repaint.
  void ClearCurve();
  // Appends the point when it is not left of the last one, otherwise inserts
  // it after the last point whose temperature is not greater (at the front if
  // there is none). Draws nothing: the chart is only marked for repainting.
  void AddCurvePoint(double temperature, double current);
  // The separators of the axis labels; the labels change at the next repaint.
  void SetNumberSeparators(char decimalSeparator, const QString& thousandsSeparator);

  // Every point held, in series order, those with an infinite current too.
  int PointCount() const;
  const std::vector<TCurvePoint>& Points() const { return Points_; }

  // What the last replot drew: the axis ranges and the labels of the ticks
  // inside them, from left to right and from bottom to top.
  QCPRange BottomRange() const;
  QCPRange LeftRange() const;
  QStringList BottomTickLabels() const;
  QStringList LeftTickLabels() const;

 private:
  std::vector<TCurvePoint> Points_;
};

}  // namespace tscsim
