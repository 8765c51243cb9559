#include "chart/curve_chart.h"

#include <QFont>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "presentation/axis_labels.h"

namespace tscsim {
namespace {

const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);

// The faces in order of preference; the style hint keeps a missing Mincho
// face from being replaced by a gothic one.
QFont MinchoFont(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({"ＭＳ Ｐ明朝", "MS PMincho", "IPAPMincho", "IPAMincho"});
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFont GothicFont(int pixels) {
  QFont font;
  font.setFamilies({"ＭＳ ゴシック", "MS Gothic", "IPAGothic"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

// QCustomPlot's own choice of nicely rounded ticks, with the labels written by
// our formatter and three minor ticks between two labels.
class TFormattedTicker : public QCPAxisTicker {
 public:
  explicit TFormattedTicker(std::function<std::string(double)> format)
      : format_(std::move(format)) {}

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(format_(tick));
  }
  int getSubTickCount(double) override { return 3; }

 private:
  std::function<std::string(double)> format_;
};

void SetUpAxis(QCPAxis* axis, const QString& title, const QFont& titleFont) {
  axis->setLabel(title);
  axis->setLabelFont(titleFont);
  axis->setLabelColor(Qt::black);
  axis->setTickLabelFont(MinchoFont(12));
  axis->setTickLabelColor(Qt::black);
  axis->setBasePen(QPen(Qt::black, 0));
  axis->setTickPen(QPen(Qt::black, 0));
  axis->setSubTickPen(QPen(Qt::black, 0));
  axis->setTickLength(0, 4);
  axis->setSubTickLength(0, 2);
  axis->grid()->setPen(QPen(Grey, 0, Qt::DotLine));
  axis->grid()->setZeroLinePen(Qt::NoPen);
  axis->grid()->setSubGridVisible(false);
}

// The top and right axes only close the frame around the plot area.
void SetUpFrameAxis(QCPAxis* axis) {
  axis->setVisible(true);
  axis->setBasePen(QPen(Qt::black, 0));
  axis->setTicks(false);
  axis->setTickLabels(false);
  axis->grid()->setVisible(false);
}

// The range of the points; one value alone gets room on either side.
QCPRange RangeAround(QCPRange range) {
  if (range.lower == range.upper) {
    const double room = range.lower == 0 ? 1 : std::fabs(range.lower) / 10;
    range = QCPRange(range.lower - room, range.upper + room);
  }
  return range;
}

// value × 10^exponent, formed in extended precision so that neither the power
// nor the product leaves the range of a double on the way.
double TimesPowerOfTen(double value, int exponent) {
  if (exponent == 0) return value;
  return static_cast<double>(static_cast<long double>(value) * std::pow(10.0L, exponent));
}

// QCustomPlot draws only ranges within ±1e250 that are wider than 1e-280.
// A range outside those bounds is drawn divided by a power of ten that brings
// its largest magnitude near 1; this is that power's exponent (0 when none is
// needed). [-1e300, 2e300] -> 300; [1e-300, 3e-300] -> -300; [200, 400] -> 0.
int DrawingExponent(const QCPRange& range) {
  if (QCPRange::validRange(range)) return 0;
  const double largest = std::max(std::fabs(range.lower), std::fabs(range.upper));
  return static_cast<int>(std::floor(std::log10(largest)));
}

QCPRange Scaled(const QCPRange& range, int exponent) {
  return QCPRange(TimesPowerOfTen(range.lower, -exponent), TimesPowerOfTen(range.upper, -exponent));
}

// QCustomPlot also refuses a range whose ends differ by a factor beyond the
// largest double, such as [1e-314, 1.69]; the end nearer zero is then zero
// to within far less than a pixel, and is drawn as zero.
QCPRange DrawableEnds(QCPRange range) {
  if (range.lower > 0 && std::isinf(range.upper / range.lower)) range.lower = 0;
  if (range.upper < 0 && std::isinf(range.lower / range.upper)) range.upper = 0;
  return range;
}

QStringList LabelsInside(const QCPAxis* axis) {
  const QVector<double> ticks = axis->tickVector();
  const QVector<QString> labels = axis->tickVectorLabels();
  QStringList inside;
  for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
    if (axis->range().contains(ticks[i])) inside << labels[i];
  }
  return inside;
}

}  // namespace

// QCustomPlot's container of a graph's points, with room that can be reserved
// (QCustomPlot itself only grows it point by point).
class TCurveChart::TSeriesData : public QCPGraphDataContainer {
 public:
  void Reserve(std::size_t count) { mData.reserve(static_cast<qsizetype>(count) + mPreallocSize); }
  // A point whose key is not below the last one's.
  void Append(const QCPGraphData& point) { mData.append(point); }
};

TCurveChart::TCurveChart(QWidget* parent) : QCustomPlot(parent) {
  setAutoAddPlottableToLegend(false);
  legend->setVisible(false);
  setPlottingHint(QCP::phFastPolylines, true);
  setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);

  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, Silver);
  gradient.setColorAt(1, Grey);
  setBackground(QBrush(gradient));
  axisRect()->setBackground(Qt::NoBrush);

  auto* title =
      new QCPTextElement(this, tr("熱刺激放出電流特性  　( I-T特性 )\n"), MinchoFont(13, true));
  title->setTextColor(Qt::blue);
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title);
  plotLayout()->setAutoMargins(QCP::msNone);

  SetUpAxis(xAxis, tr("温度 T [ K ]"), MinchoFont(12));
  SetUpAxis(yAxis, tr("熱刺激放出電流　Itsc [ A ]"), GothicFont(12));
  SetUpFrameAxis(xAxis2);
  SetUpFrameAxis(yAxis2);
  xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TFormattedTicker([this](double v) {
    return FormatBottomAxisLabel(TimesPowerOfTen(v, keyExponent_), decimalSeparator_,
                                 thousandsSeparator_);
  })));
  yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TFormattedTicker([this](double v) {
    return FormatLeftAxisLabel(TimesPowerOfTen(v, valueExponent_), decimalSeparator_);
  })));

  series_ = addGraph(xAxis, yAxis);
  const QSharedPointer<TSeriesData> seriesData(new TSeriesData);
  seriesData_ = seriesData.data();
  series_->setData(seriesData);
  series_->setObjectName("Series1");
  series_->setPen(QPen(Qt::red, 1, Qt::SolidLine));
  series_->setLineStyle(QCPGraph::lsLine);
  series_->setScatterStyle(QCPScatterStyle::ssNone);
  series_->setAntialiased(false);
  series_->setAdaptiveSampling(true);

  connect(this, &QCustomPlot::beforeReplot, this, &TCurveChart::PrepareReplot);
  SetMarginsFromSize();
  SetAutomaticRanges();
}

void TCurveChart::ClearCurve() {
  points_.clear();
  pointsInRange_ = false;
  series_->data()->clear();
  PointsChanged();
}

void TCurveChart::AddCurvePoint(double temperature, double current) {
  InsertPoint(TCurvePoint{temperature, current});
  PointsChanged();
}

void TCurveChart::AddCurvePoints(std::span<const TCurvePoint> points) {
  // A run's points come in order of rising temperature: those that go at the
  // end are appended in one pass, the rest one by one.
  const std::size_t inOrder = AppendingPoints(points);
  AppendInOrder(points.first(inOrder));
  for (const TCurvePoint& point : points.subspan(inOrder)) InsertPoint(point);
  PointsChanged();
}

void TCurveChart::ReservePoints(std::size_t count) {
  if (!points_.empty()) return;
  points_.reserve(count);
  seriesData_->Reserve(count);
}

std::size_t TCurveChart::AppendingPoints(std::span<const TCurvePoint> points) const {
  std::size_t count = 0;
  // The first point of an empty chart is appended, whatever its temperature.
  if (points_.empty() && !points.empty()) count = 1;
  for (; count < points.size(); ++count) {
    const double previous = count > 0 ? points[count - 1].Temperature : points_.back().Temperature;
    if (!(previous <= points[count].Temperature)) break;
  }
  return count;
}

void TCurveChart::AppendInOrder(std::span<const TCurvePoint> points) {
  points_.insert(points_.end(), points.begin(), points.end());
  // The ranges of the finite points, widened once for all of them.
  double lowKey = INFINITY, highKey = -INFINITY, lowValue = INFINITY, highValue = -INFINITY;
  for (const TCurvePoint& point : points) {
    if (!std::isfinite(point.Temperature)) continue;
    // Every drawn point lies at or left of this one: the series appends too.
    seriesData_->Append(SeriesData(point));
    if (!std::isfinite(point.Current)) continue;
    lowKey = std::min(lowKey, point.Temperature);
    highKey = std::max(highKey, point.Temperature);
    lowValue = std::min(lowValue, point.Current);
    highValue = std::max(highValue, point.Current);
  }
  if (lowKey > highKey) return;
  WidenPointRanges({lowKey, lowValue});
  WidenPointRanges({highKey, highValue});
}

void TCurveChart::InsertPoint(const TCurvePoint& point) {
  WidenPointRanges(point);
  const double temperature = point.Temperature;
  if (points_.empty() || points_.back().Temperature <= temperature) {
    points_.push_back(point);
    // Every drawn point lies at or left of this one, so the series appends too.
    if (std::isfinite(temperature)) series_->data()->add(SeriesData(point));
  } else {
    auto after = points_.end();
    while (after != points_.begin() && !((after - 1)->Temperature <= temperature)) --after;
    points_.insert(after, point);
    CopyPointsToSeries();
  }
}

void TCurveChart::WidenPointRanges(const TCurvePoint& point) {
  if (!std::isfinite(point.Temperature) || !std::isfinite(point.Current)) return;
  if (!pointsInRange_) {
    pointKeys_ = QCPRange(point.Temperature, point.Temperature);
    pointValues_ = QCPRange(point.Current, point.Current);
    pointsInRange_ = true;
  }
  pointKeys_.expand(point.Temperature);
  pointValues_.expand(point.Current);
}

void TCurveChart::SetNumberSeparators(char decimalSeparator, const QString& thousandsSeparator) {
  decimalSeparator_ = decimalSeparator;
  thousandsSeparator_ = thousandsSeparator.toStdString();
  replot(rpQueuedReplot);
}

int TCurveChart::PointCount() const {
  return static_cast<int>(points_.size());
}

QCPRange TCurveChart::BottomRange() const {
  return Scaled(xAxis->range(), -keyExponent_);
}
QCPRange TCurveChart::LeftRange() const {
  return Scaled(yAxis->range(), -valueExponent_);
}
QStringList TCurveChart::BottomTickLabels() const {
  return LabelsInside(xAxis);
}
QStringList TCurveChart::LeftTickLabels() const {
  return LabelsInside(yAxis);
}

void TCurveChart::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  SetMarginsFromSize();
}

void TCurveChart::mouseDoubleClickEvent(QMouseEvent* event) {
  QCustomPlot::mouseDoubleClickEvent(event);
  rangesFollowPoints_ = true;
  replot(rpQueuedReplot);
}

void TCurveChart::PointsChanged() {
  rangesFollowPoints_ = true;
  // Behind another page of a shown window nobody sees the chart: a long run
  // then draws it once, when its page comes to the front.
  if (!isVisible() && window()->isVisible()) {
    replotWhenShown_ = true;
    return;
  }
  replot(rpQueuedReplot);
}

void TCurveChart::showEvent(QShowEvent* event) {
  QCustomPlot::showEvent(event);
  // Drawn now, unless the resize on showing has drawn it, so that the first
  // paint shows the points.
  if (replotWhenShown_) replot(rpQueuedRefresh);
}

// The series keeps the points' order: its own sorting is not stable for equal
// temperatures, and the temperatures that are not finite (NaN is put at the
// front) have no place on the axis.
void TCurveChart::CopyPointsToSeries() {
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(points_.size()));
  for (const TCurvePoint& point : points_) {
    if (std::isfinite(point.Temperature)) data.append(SeriesData(point));
  }
  series_->data()->set(data, true);
}

// Margins in percent: left and right of the width, top and bottom of the height.
void TCurveChart::SetMarginsFromSize() {
  const QRect area = viewport();
  plotLayout()->setMargins(QMargins(area.width() * 5 / 100, area.height() * 4 / 100,
                                    area.width() * 3 / 100, area.height() * 5 / 100));
}

void TCurveChart::PrepareReplot() {
  replotWhenShown_ = false;  // this replot draws every point
  SetMarginsFromSize();
  if (rangesFollowPoints_) SetAutomaticRanges();
}

QCPGraphData TCurveChart::SeriesData(const TCurvePoint& point) const {
  const double current =
      std::isfinite(point.Current) ? TimesPowerOfTen(point.Current, -valueExponent_) : std::nan("");
  return QCPGraphData(TimesPowerOfTen(point.Temperature, -keyExponent_), current);
}

void TCurveChart::SetAutomaticRanges() {
  rangesFollowPoints_ = false;
  // The ranges of the points that are drawn: finite temperature and current.
  if (!pointsInRange_) {
    xAxis->setRange(0, 1);
    yAxis->setRange(0, 1);
    return;
  }
  const QCPRange keys = RangeAround(pointKeys_);
  const QCPRange values = RangeAround(pointValues_);
  const int keyExponent = DrawingExponent(keys);
  const int valueExponent = DrawingExponent(values);
  if (keyExponent != keyExponent_ || valueExponent != valueExponent_) {
    keyExponent_ = keyExponent;
    valueExponent_ = valueExponent;
    CopyPointsToSeries();
  }
  xAxis->setRange(DrawableEnds(Scaled(keys, keyExponent_)));
  yAxis->setRange(DrawableEnds(Scaled(values, valueExponent_)));
}

}  // namespace tscsim
