// The chart Chart1 of the graph tab with its one series Series1: the current
// of a run against temperature as a red polyline on a silver-to-grey gradient,
// with axis labels written by the program's own formatters.
//
// The chart draws nothing while points arrive: every change only queues one
// replot for the next pass of the event loop, where the axis ranges are taken
// from the points again; while another page of a shown window hides it, the
// replot waits until the chart is shown. A current that is not finite stays in the series but
// is drawn as a gap and left out of both ranges. Any finite values get axes
// that span them: values beyond what QCustomPlot draws (about ±1e250, or a
// spread below 1e-280) are drawn divided by a power of ten, and the labels
// show the values themselves. The mouse may drag and zoom
// the axes; a double click, or the next change of the points, returns them to
// the automatic ranges.
#pragma once

#include <qcustomplot.h>

#include <QString>
#include <QStringList>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/curve.h"

namespace tscsim {

class TCurveChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TCurveChart(QWidget* parent = nullptr);

  // Removes every point; the chart is drawn anew, empty, at the next replot.
  void ClearCurve();
  // Appends the point when it is not left of the last one, otherwise inserts
  // it after the last point whose temperature is not greater (at the front if
  // there is none), so a point of equal temperature comes after the others.
  // Appending costs constant time (amortised) and draws nothing.
  void AddCurvePoint(double temperature, double current);
  // The points one after the other as above, with one replot for all.
  void AddCurvePoints(std::span<const TCurvePoint> points);
  // Room for this many points in all, so that appending up to them copies
  // nothing; takes effect on an empty chart only (after ClearCurve, say).
  void ReservePoints(std::size_t count);
  // The separators of the axis labels; the labels change at the next replot.
  void SetNumberSeparators(char decimalSeparator, const QString& thousandsSeparator);

  // Every point held, in series order, those with an infinite current too.
  int PointCount() const;
  const std::vector<TCurvePoint>& Points() const { return points_; }
  // The series as drawn: the points with a finite temperature, a current
  // that is not finite replaced by NaN (a gap in the line), each value
  // divided by its axis's power of ten (1 unless the values need one).
  QCPGraph* Series1() const { return series_; }

  // What the last replot drew: the axis ranges (in kelvin and ampere) and the
  // labels of the ticks inside them, from left to right and from bottom to top.
  QCPRange BottomRange() const;
  QCPRange LeftRange() const;
  QStringList BottomTickLabels() const;
  QStringList LeftTickLabels() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class TSeriesData;

  void InsertPoint(const TCurvePoint& point);
  // How many of the points, from the first on, each InsertPoint would append.
  std::size_t AppendingPoints(std::span<const TCurvePoint> points) const;
  // Appends points that AppendingPoints counted, as InsertPoint would.
  void AppendInOrder(std::span<const TCurvePoint> points);
  // Widens the ranges of the drawn points by one point.
  void WidenPointRanges(const TCurvePoint& point);
  void PointsChanged();
  void CopyPointsToSeries();
  void SetMarginsFromSize();
  void PrepareReplot();
  void SetAutomaticRanges();
  QCPGraphData SeriesData(const TCurvePoint& point) const;

  std::vector<TCurvePoint> points_;
  QCPGraph* series_ = nullptr;
  // The series' points, held by the series.
  TSeriesData* seriesData_ = nullptr;
  char decimalSeparator_ = '.';
  std::string thousandsSeparator_ = ",";
  bool rangesFollowPoints_ = true;
  // Points changed while the chart was hidden in a shown window.
  bool replotWhenShown_ = false;
  // The ranges of the points with a finite temperature and current, kept as
  // points come: a replot during a long run need not go over every point.
  bool pointsInRange_ = false;
  QCPRange pointKeys_, pointValues_;
  // The series holds temperature / 10^keyExponent_, current / 10^valueExponent_.
  int keyExponent_ = 0;
  int valueExponent_ = 0;
};

}  // namespace tscsim
