// The analysis window's chart: the main window's chart with measured curves
// as markers, each model level as a thin line of its own colour and the total
// as a bold one, a switch between a linear and a logarithmic current axis, a
// crosshair that reports T and I under the mouse, and a temperature range the
// user may drag for the analyses.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

#include "chart/curve_chart.h"
#include "core/curve.h"

namespace tscsim {

class TAnalysisChart : public TCurveChart {
  Q_OBJECT
 public:
  explicit TAnalysisChart(QWidget* parent = nullptr);

  static QColor CurveColour(int index);
  static QColor LevelColour(int index);
  // The shape of curve index's marks: circles for the first twelve, then others.
  static QCPScatterStyle::ScatterShape CurveMark(int index);

  // Replaces the markers of the measured curves.
  // The curves as marks, named in the legend by names (or "曲線 n").
  void SetMeasuredCurves(const std::vector<std::vector<TCurvePoint>>& curves,
                         const QStringList& names = {});
  // Replaces the model's lines: per level and the total at the temperatures.
  void SetModelCurves(const QVector<double>& temperatures,
                      const std::vector<std::vector<double>>& levels, const QVector<double>& total);
  void ClearModelCurves();

  void SetLogCurrent(bool logarithmic);
  // Glow curves: the title and the left axis say thermoluminescence and an
  // intensity in a.u. rather than a current in A.
  void SetArbitraryUnits(bool arbitrary);
  bool LogCurrent() const { return logCurrent_; }

  // While on, a left drag marks a temperature range instead of moving the axes.
  void SetRangeSelecting(bool on);
  void SetSelectedRange(double low, double high);
  void ClearSelectedRange();
  std::optional<std::pair<double, double>> SelectedRange() const { return selected_; }

  // The ranges that show every marker and line (positive currents only on a
  // logarithmic axis).
  void ShowEverything();

  int MeasuredGraphCount() const { return static_cast<int>(measured_.size()); }
  int LevelGraphCount() const { return static_cast<int>(levels_.size()); }
  QCPGraph* TotalGraph() const { return total_; }

 signals:
  void CursorMoved(double temperature, double current);
  void RangeSelected(double low, double high);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void MouseMoved(QMouseEvent* event);
  void MousePressed(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);
  void ShowSelection();
  QCPGraph* NewGraph(const QPen& pen);

  std::vector<QCPGraph*> measured_;
  std::vector<QCPGraph*> levels_;
  QCPGraph* total_ = nullptr;
  QCPItemStraightLine* crossV_ = nullptr;
  QCPItemStraightLine* crossH_ = nullptr;
  QCPItemRect* selection_ = nullptr;
  QSharedPointer<QCPAxisTicker> linearTicker_;
  QString currentLabel_, currentTitle_;  // the left axis's and the chart's titles in amperes
  bool logCurrent_ = false;
  bool rangeSelecting_ = false;
  std::optional<double> dragStart_;
  std::optional<std::pair<double, double>> selected_;
};

}  // namespace tscsim
