/*
 * Draws measured points, the model's level lines and their total on one pair of axes, and lets the
 * mouse read off or mark temperatures. New measured curves and a change of current scale refit the
 * axes through ShowEverything, while new model data leaves the user's zoom alone. Press, move and
 * release share dragStart_ to turn a drag into selected_, which ShowSelection paints and
 * SetSelectedRange announces. Graphs and items belong to the plot, so the members that point to
 * them are plain pointers.
 */
#include "app/analysis_window/analysis_chart.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace tscsim {

namespace {

// Twelve colours a reader tells apart, none of them the model's red; past
// twelve curves the marks change shape as well.
const QColor CurveColours[] = {QColor(0, 0, 160),    QColor(0, 120, 0),    QColor(160, 0, 160),
                               QColor(150, 90, 0),   QColor(0, 130, 130),  QColor(110, 110, 0),
                               QColor(70, 110, 180), QColor(190, 60, 120), QColor(80, 80, 80),
                               QColor(75, 0, 130),   QColor(40, 160, 90),  QColor(170, 70, 20)};
const QCPScatterStyle::ScatterShape CurveMarks[] = {
    QCPScatterStyle::ssCircle, QCPScatterStyle::ssSquare, QCPScatterStyle::ssTriangle,
    QCPScatterStyle::ssDiamond, QCPScatterStyle::ssCross};
const QColor LevelColours[] = {QColor(230, 120, 0), QColor(0, 150, 220),  QColor(200, 0, 120),
                               QColor(90, 170, 0),  QColor(120, 60, 200), QColor(150, 110, 60)};

// Widens a range of the data so that a single value still has room.
QCPRange Padded(double low, double high, bool logarithmic) {
  // The margin is a twentieth of the span in decades. From 1e-15 to 1e-9 the ratio is 1e6 and its
  // 0.05th power about 2, so the result is about 5e-16 to 2e-9. low must be above zero, which
  // ShowEverything ensures by skipping other values on a logarithmic axis.
  if (logarithmic) {
    if (low == high) return {low / 2, high * 2};
    return {low / std::pow(high / low, 0.05), high * std::pow(high / low, 0.05)};
  }
  // An axis ignores a range of no width, so a single value gets a tenth of its size on each side:
  // 300 gives 270 to 330. Zero has no size to go by and gives -1 to 1.
  if (low == high) {
    const double room = low == 0 ? 1 : std::fabs(low) / 10;
    return {low - room, high + room};
  }
  const double room = (high - low) * 0.05;
  return {low - room, high + room};
}

}  // namespace

QColor TAnalysisChart::CurveColour(int index) {
  return CurveColours[index % std::size(CurveColours)];
}
QColor TAnalysisChart::LevelColour(int index) {
  return LevelColours[index % std::size(LevelColours)];
}

TAnalysisChart::TAnalysisChart(QWidget* parent) : TCurveChart(parent) {
  Series1()->setVisible(false);
  // The shared pointer keeps this ticker alive while SetLogCurrent has the logarithmic one
  // installed, so that it can be put back.
  linearTicker_ = yAxis->ticker();
  currentLabel_ = yAxis->label();
  if (auto* title = qobject_cast<QCPTextElement*>(plotLayout()->element(0, 0))) {
    currentTitle_ = title->text();
  }
  // Made once and kept: the model setters swap its data but leave the graph in place, so
  // TotalGraph() stays valid.
  total_ = NewGraph(QPen(Qt::red, 2.5));
  total_->setName(tr("モデル"));
  // A legend of the curves, the levels and the model, also in saved pictures.
  legend->setVisible(true);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  legend->setFont(small);
  legend->setBrush(QColor(255, 255, 255, 200));
  axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

  const QPen crossPen(QColor(60, 60, 60), 0, Qt::DashLine);
  crossV_ = new QCPItemStraightLine(this);
  crossH_ = new QCPItemStraightLine(this);
  // Ends given as fractions of the axis rectangle make each line span it whatever the range is,
  // also on a logarithmic axis, where a coordinate of 0 has no place. The other coordinate stays
  // in axis units and follows the mouse.
  crossV_->point1->setTypeY(QCPItemPosition::ptAxisRectRatio);
  crossV_->point2->setTypeY(QCPItemPosition::ptAxisRectRatio);
  crossH_->point1->setTypeX(QCPItemPosition::ptAxisRectRatio);
  crossH_->point2->setTypeX(QCPItemPosition::ptAxisRectRatio);
  for (QCPItemStraightLine* line : {crossV_, crossH_}) {
    line->setPen(crossPen);
    line->setVisible(false);
    line->setSelectable(false);
  }
  selection_ = new QCPItemRect(this);
  selection_->setPen(QPen(QColor(0, 90, 200), 0));
  selection_->setBrush(QColor(0, 90, 200, 40));
  selection_->setVisible(false);
  selection_->setSelectable(false);
  selection_->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
  selection_->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);

  // Without tracking, Qt reports moves only while a button is held, and the crosshair would not
  // follow a free mouse.
  setMouseTracking(true);
  connect(this, &QCustomPlot::mouseMove, this, &TAnalysisChart::MouseMoved);
  connect(this, &QCustomPlot::mousePress, this, &TAnalysisChart::MousePressed);
  connect(this, &QCustomPlot::mouseRelease, this, &TAnalysisChart::MouseReleased);
}

QCPGraph* TAnalysisChart::NewGraph(const QPen& pen) {
  QCPGraph* graph = addGraph(xAxis, yAxis);
  graph->setPen(pen);
  graph->setAntialiased(true);
  graph->addToLegend();
  return graph;
}

QCPScatterStyle::ScatterShape TAnalysisChart::CurveMark(int index) {
  // The shape changes once the colours have gone round: curves 0 to 11 give 0, a circle, and curve
  // 12 gives 1, a square in the first colour. Curve 60 gives 5 % 5 = 0 and looks like curve 0
  // again.
  return CurveMarks[(index / std::size(CurveColours)) % std::size(CurveMarks)];
}

void TAnalysisChart::SetMeasuredCurves(const std::vector<std::vector<TCurvePoint>>& curves,
                                       const QStringList& names) {
  // removeGraph deletes the graph and its legend entry, so the pointers left in measured_ are
  // dangling until the clear below.
  for (QCPGraph* graph : measured_) removeGraph(graph);
  measured_.clear();
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const int index = static_cast<int>(c);
    QCPGraph* graph = NewGraph(QPen(CurveColour(index), 1));
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(CurveMark(index), 4));
    graph->setName(index < names.size() ? names[index] : tr("曲線 %1").arg(c + 1));
    QVector<double> t, i;
    for (const TCurvePoint& p : curves[c]) {
      t.append(p.Temperature);
      i.append(p.Current);
    }
    // true says that the temperatures already rise, so the plot does not sort them. It searches by
    // that order when drawing, so the caller must pass each curve in rising temperature.
    graph->setData(t, i, true);
    measured_.push_back(graph);
  }
  ShowEverything();
}

void TAnalysisChart::SetModelCurves(const QVector<double>& temperatures,
                                    const std::vector<std::vector<double>>& levels,
                                    const QVector<double>& total) {
  // Graphs are reused between updates and dropped from the back, so level l keeps its graph,
  // colour and name while the count changes.
  while (levels_.size() > levels.size()) {
    removeGraph(levels_.back());
    levels_.pop_back();
  }
  while (levels_.size() < levels.size()) {
    // The size before the push is the new level's index from 0, which picks the colour; after the
    // push it is the number from 1 for the name.
    levels_.push_back(NewGraph(QPen(LevelColour(static_cast<int>(levels_.size())), 1)));
    levels_.back()->setName(tr("準位 %1").arg(levels_.size()));
  }
  for (std::size_t l = 0; l < levels.size(); ++l) {
    levels_[l]->setData(temperatures, QVector<double>(levels[l].begin(), levels[l].end()), true);
  }
  total_->setData(temperatures, total, true);
  // A queued replot merges several requests into one paint, which matters when the model is
  // updated many times in a row. The axes are not refitted here.
  replot(rpQueuedReplot);
}

void TAnalysisChart::ClearModelCurves() {
  SetModelCurves({}, {}, {});
}

void TAnalysisChart::SetArbitraryUnits(bool arbitrary) {
  yAxis->setLabel(arbitrary ? tr("発光強度 I [ a.u. ]") : currentLabel_);
  // The title's line break keeps its distance from the axes.
  if (auto* title = qobject_cast<QCPTextElement*>(plotLayout()->element(0, 0))) {
    title->setText(arbitrary ? tr("熱ルミネッセンス グロー曲線") + QLatin1Char('\n')
                             : currentTitle_);
  }
  replot(rpQueuedReplot);
}

void TAnalysisChart::SetLogCurrent(bool logarithmic) {
  logCurrent_ = logarithmic;
  if (logarithmic) {
    // Scale and ticker change together, since each ticker places its marks for one kind of axis.
    // The refit at the end is needed because a linear range may reach zero or below, which a
    // logarithmic axis cannot show.
    yAxis->setScaleType(QCPAxis::stLogarithmic);
    yAxis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
  } else {
    yAxis->setScaleType(QCPAxis::stLinear);
    yAxis->setTicker(linearTicker_);
  }
  ShowEverything();
}

void TAnalysisChart::ShowEverything() {
  // Inverted infinities let the first usable point set all four limits. If there is none, tLow
  // stays above tHigh, which is the test for an empty chart further down.
  double tLow = INFINITY, tHigh = -INFINITY, iLow = INFINITY, iHigh = -INFINITY;
  const auto take = [&](QCPGraph* graph) {
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
      // A current may be NaN, as past the end of a heating record; one such point would otherwise
      // spoil the limits.
      if (!std::isfinite(it->key) || !std::isfinite(it->value)) continue;
      if (logCurrent_ && !(it->value > 0)) continue;
      tLow = std::min(tLow, it->key);
      tHigh = std::max(tHigh, it->key);
      iLow = std::min(iLow, it->value);
      iHigh = std::max(iHigh, it->value);
    }
  };
  for (QCPGraph* graph : measured_) take(graph);
  for (QCPGraph* graph : levels_) take(graph);
  take(total_);
  // The axis shows at most six decades below the top before padding: with a top of 1e-9 the bottom
  // is no lower than 1e-15.
  if (logCurrent_ && iHigh > 0) iLow = std::max(iLow, iHigh * 1e-6);  // a tail of e^-1000 hides all
  if (tLow > tHigh) {
    xAxis->setRange(0, 1);
    yAxis->setRange(logCurrent_ ? QCPRange(1e-15, 1e-9) : QCPRange(0, 1));
  } else {
    xAxis->setRange(Padded(tLow, tHigh, false));
    yAxis->setRange(Padded(iLow, iHigh, logCurrent_));
  }
  replot(rpQueuedReplot);
}

void TAnalysisChart::SetRangeSelecting(bool on) {
  rangeSelecting_ = on;
  // Axis dragging is switched off while selecting, or one drag would both mark a range and move
  // the axes. An unfinished drag is dropped, but a range already marked stays.
  setInteraction(QCP::iRangeDrag, !on);
  dragStart_.reset();
}

void TAnalysisChart::SetSelectedRange(double low, double high) {
  if (high < low) std::swap(low, high);
  selected_ = {low, high};
  ShowSelection();
  // Both a finished drag and a call from outside end up here, so a slot that sets the range again
  // must guard against a loop. ClearSelectedRange emits nothing.
  emit RangeSelected(low, high);
}

void TAnalysisChart::ClearSelectedRange() {
  selected_.reset();
  ShowSelection();
}

void TAnalysisChart::ShowSelection() {
  if (!selected_) {
    selection_->setVisible(false);
  } else {
    selection_->topLeft->setCoords(selected_->first, 0);
    selection_->bottomRight->setCoords(selected_->second, 1);
    selection_->setVisible(true);
  }
  replot(rpQueuedReplot);
}

void TAnalysisChart::mouseDoubleClickEvent(QMouseEvent* event) {
  QCustomPlot::mouseDoubleClickEvent(event);  // not the base chart's: it follows Series1 only
  ShowEverything();
}

void TAnalysisChart::MouseMoved(QMouseEvent* event) {
  const double t = xAxis->pixelToCoord(event->position().x());
  const double i = yAxis->pixelToCoord(event->position().y());
  crossV_->point1->setCoords(t, 0);
  crossV_->point2->setCoords(t, 1);
  crossH_->point1->setCoords(0, i);
  crossH_->point2->setCoords(1, i);
  crossV_->setVisible(true);
  crossH_->setVisible(true);
  if (rangeSelecting_ && dragStart_) {
    // Ordering the ends allows a drag to the left: pressed at 350 and moved to 320, it shows 320
    // to 350. RangeSelected waits for the release, so listeners are not called at each move.
    selected_ = {std::min(*dragStart_, t), std::max(*dragStart_, t)};
    ShowSelection();
  }
  replot(rpQueuedReplot);
  emit CursorMoved(t, i);
}

void TAnalysisChart::MousePressed(QMouseEvent* event) {
  if (rangeSelecting_ && event->button() == Qt::LeftButton) {
    dragStart_ = xAxis->pixelToCoord(event->position().x());
  }
}

void TAnalysisChart::MouseReleased(QMouseEvent* event) {
  if (!rangeSelecting_ || !dragStart_) return;
  const double end = xAxis->pixelToCoord(event->position().x());
  const double start = *dragStart_;
  // The drag is ended before the signal goes out, so a slot finds no drag in progress. A press and
  // release at the same temperature announces nothing.
  dragStart_.reset();
  if (start != end) SetSelectedRange(start, end);
}

}  // namespace tscsim
