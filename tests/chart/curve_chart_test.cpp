/*
 * Drives the chart widget the way a run does: it adds temperature and current points, draws, and
 * reads back the points held, the line's data, the axis ranges, the tick labels and the pixels of
 * the picture. Most tests go through one small helper that shows a chart at a fixed size, and they
 * read ranges and labels after its draw, because adding points leaves the axes as they were until
 * the next replot. Two tests watch the replot signal instead, to pin down when drawing happens for
 * a visible chart and for one hidden behind a tab. Cases with many inputs take their rows from the
 * matching data slot.
 */
#include "chart/curve_chart.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "core/curve.h"
#include "core/run_parameters.h"
#include "presentation/axis_labels.h"

namespace tscsim {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
// The margins and the pixel positions expected further down are worked out from this size, so a
// change here changes them too.
constexpr int ChartWidth = 513;
constexpr int ChartHeight = 417;

using TPoints = std::vector<TCurvePoint>;

// NaN counts as equal to NaN here, which plain comparison denies; without that, a correctly kept
// NaN would fail the test. Infinities need no special case, as they equal themselves when the
// signs agree.
bool SamePoint(const TCurvePoint& a, const TCurvePoint& b) {
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return same(a.Temperature, b.Temperature) && same(a.Current, b.Current);
}

// Used in failure messages, where a bare "not equal" would not show which point went to the wrong
// place.
QString Describe(const TPoints& points) {
  QStringList parts;
  for (const TCurvePoint& p : points) parts << QString("(%1,%2)").arg(p.Temperature).arg(p.Current);
  return parts.join(' ');
}

// Runs the real calculation instead of made-up numbers, so the chart is tested with the shape and
// sizes of a true curve. The peak and the error texts passed to the callbacks are dropped; only
// the points matter here.
TPoints DefaultRunPoints() {
  TPoints points;
  ComputeCurve(
      ReadParameters(DefaultInputTexts, '.'),
      [&](const TCurvePoint& point, const TCurvePeak&) { points.push_back(point); },
      [](const std::string&) {});
  return points;
}

// A chart at its size on the graph tab, drawn once with what it holds.
struct TChartUnderTest {
  TCurveChart chart;
  // QVERIFY would by default merely return from the constructor and let the test go on with a
  // chart that is not shown; qFatal ends the program instead.
  TChartUnderTest() {
    chart.resize(ChartWidth, ChartHeight);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) qFatal("the chart window was not shown");
  }
  // Takes the single-point path. Tests that need the batch path call AddCurvePoints on the chart
  // directly.
  void Add(const TPoints& points) {
    for (const TCurvePoint& p : points) chart.AddCurvePoint(p.Temperature, p.Current);
  }
  // The replot is done at once and not left to the event loop, so ranges and labels read after
  // this call belong to the picture returned.
  QImage Draw() {
    chart.replot();
    return chart.grab().toImage();
  }
};

// The limits leave out pixels where the line is blended half and half with the background: pure
// red over a grey of 190 gives about (222, 95, 95), and 95 is not below 80. The counts are
// therefore lower than the area the line touches, and the tests compare them with loose minimums,
// or with 0 for no line.
int CountRedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
    }
  }
  return red;
}

}  // namespace

// Qt Test runs the private slots in the order declared and calls a slot whose name ends in _data
// first, to fill the rows for the slot it is named after.
class CurveChartTest : public QObject {
  Q_OBJECT

 private slots:
  void PlacesPointsInTemperatureOrder_data();
  void PlacesPointsInTemperatureOrder();
  void KeepsPointsWithoutFiniteCurrentOutOfRangesAndLine();
  void DrawsWithoutFiniteRangeToUse_data();
  void DrawsWithoutFiniteRangeToUse();
  void AxesSpanAnyFiniteValues_data();
  void AxesSpanAnyFiniteValues();
  void OnePointDrawsNoLine();
  void DefaultRunSpansItsTemperaturesWithFormattedLabels();
  void LabelsFollowTheSeparators();
  void ClearCurveEmptiesTheChart();
  void AddingPointsOnlyQueuesOneReplot();
  void HiddenBehindAPageDrawsWhenShown();
  void DoubleClickReturnsToAutomaticRanges();
  void LooksAsConfigured();
  void UsesMinchoAndGothicFaces();
};

// Each row gives the points in the order added and the order in which they must be held: rising
// temperature, and among equal temperatures the order of adding.
void CurveChartTest::PlacesPointsInTemperatureOrder_data() {
  QTest::addColumn<TPoints>("added");
  QTest::addColumn<TPoints>("held");
  // The currents tell equal temperatures apart.
  QTest::newRow("rising, appended")
      << TPoints{{1, 1}, {2, 2}, {3, 3}} << TPoints{{1, 1}, {2, 2}, {3, 3}};
  QTest::newRow("equal to the last, appended")
      << TPoints{{1, 1}, {2, 2}, {2, 3}} << TPoints{{1, 1}, {2, 2}, {2, 3}};
  QTest::newRow("into the middle")
      << TPoints{{1, 1}, {3, 3}, {2, 2}} << TPoints{{1, 1}, {2, 2}, {3, 3}};
  QTest::newRow("in front") << TPoints{{2, 2}, {3, 3}, {1, 1}} << TPoints{{1, 1}, {2, 2}, {3, 3}};
  // The point (2, 4) belongs behind both points already at 2 but before the one at 5, so a search
  // that stops at the first equal temperature would fail this row.
  QTest::newRow("after the equal ones in the middle")
      << TPoints{{1, 1}, {2, 2}, {2, 3}, {5, 5}, {2, 4}}
      << TPoints{{1, 1}, {2, 2}, {2, 3}, {2, 4}, {5, 5}};
  QTest::newRow("after the equal first one")
      << TPoints{{1, 1}, {3, 3}, {1, 2}} << TPoints{{1, 1}, {1, 2}, {3, 3}};
  // Only the temperature decides the place; an infinite current must neither drop the point nor
  // move it.
  QTest::newRow("infinite current placed like any other")
      << TPoints{{1, 1}, {3, Inf}, {2, -Inf}} << TPoints{{1, 1}, {2, -Inf}, {3, Inf}};
  // NaN is greater than nothing: a point after it is inserted before it.
  QTest::newRow("temperatures that are not finite")
      << TPoints{{std::nan(""), 1}, {1, 1}, {Inf, 2}, {2, 2}, {3, 3}}
      << TPoints{{1, 1}, {2, 2}, {3, 3}, {Inf, 2}, {std::nan(""), 1}};
  // Equal infinite temperatures also keep their order of adding, and the later finite one goes in
  // front of both.
  QTest::newRow("rising after an infinite temperature")
      << TPoints{{1, 1}, {Inf, 2}, {Inf, 3}, {2, 2}} << TPoints{{1, 1}, {2, 2}, {Inf, 2}, {Inf, 3}};
}

void CurveChartTest::PlacesPointsInTemperatureOrder() {
  QFETCH(TPoints, added);
  QFETCH(TPoints, held);
  // The points one by one, in one batch, and in two batches (the second
  // added to what the first left).
  const std::span<const TCurvePoint> all(added);
  // All three ways must end with the same points. The halves are cut by whole-number division:
  // five points split into two and three, three points into one and two, so the second batch often
  // has to be merged into what is already held.
  for (int way = 0; way < 3; ++way) {
    TCurveChart chart;
    if (way == 0) {
      for (const TCurvePoint& p : added) chart.AddCurvePoint(p.Temperature, p.Current);
    } else if (way == 1) {
      chart.AddCurvePoints(all);
    } else {
      chart.AddCurvePoints(all.first(all.size() / 2));
      chart.AddCurvePoints(all.subspan(all.size() / 2));
    }

    const TPoints& points = chart.Points();
    QCOMPARE(chart.PointCount(), static_cast<int>(held.size()));
    // With both ends given for both ranges, std::equal compares the lengths too.
    QVERIFY2(std::equal(points.begin(), points.end(), held.begin(), held.end(), SamePoint),
             qPrintable(QString("way %1: %2").arg(way).arg(Describe(points))));

    // The line runs through the same points in the same order, those with a
    // finite temperature.
    TPoints drawn;
    // Builds what the line should hold: a point without a finite temperature has no place on the
    // axis and is left out, while one without a finite current stays as NaN, at which QCustomPlot
    // interrupts the line.
    for (const TCurvePoint& p : held) {
      if (!std::isfinite(p.Temperature)) continue;
      drawn.push_back({p.Temperature, std::isfinite(p.Current) ? p.Current : std::nan("")});
    }
    const auto data = chart.Series1()->data();
    // Has to come before the loop, which uses the same index for both lists.
    QCOMPARE(data->size(), static_cast<int>(drawn.size()));
    for (int i = 0; i < data->size(); ++i) {
      QVERIFY2(SamePoint({data->at(i)->key, data->at(i)->value}, drawn[i]),
               qPrintable(QString("way %1, point %2").arg(way).arg(i)));
    }
  }
}

// The points at 190 and 410 have infinite currents, so the bottom axis must run from 200 to 400: a
// point without a finite current does not widen even the temperature range. The batches are cut
// after the fourth point, so infinite currents occur in both.
void CurveChartTest::KeepsPointsWithoutFiniteCurrentOutOfRangesAndLine() {
  const TPoints points{{190, Inf},   {200, 1e-12},        {250, 3e-11}, {300, Inf},
                       {320, 4e-11}, {350, std::nan("")}, {400, 2e-12}, {410, -Inf}};
  // One by one, then as a run's batches bring them.
  for (const bool batched : {false, true}) {
    TChartUnderTest t;
    if (batched) {
      t.chart.AddCurvePoints(std::span(points).first(4));
      t.chart.AddCurvePoints(std::span(points).subspan(4));
    } else {
      t.Add(points);
    }
    QCOMPARE(t.chart.PointCount(), 8);
    // The chart's own list keeps the infinity as given; the line holds NaN at the same index,
    // since all temperatures here are finite and no point is skipped.
    QCOMPARE(t.chart.Points()[3].Current, Inf);
    QVERIFY(std::isnan(t.chart.Series1()->data()->at(3)->value));  // a gap in the line

    const QImage image = t.Draw();
    QCOMPARE(t.chart.BottomRange(), QCPRange(200, 400));
    QCOMPARE(t.chart.LeftRange(), QCPRange(1e-12, 4e-11));
    QVERIFY(CountRedPixels(image) > 100);
  }
}

// Nothing, one point or only non-finite values: the axes still get a usable
// range and the drawing finishes.
void CurveChartTest::DrawsWithoutFiniteRangeToUse_data() {
  QTest::addColumn<TPoints>("added");
  QTest::addColumn<QCPRange>("bottom");
  QTest::addColumn<QCPRange>("left");
  QTest::newRow("no point") << TPoints{} << QCPRange(0, 1) << QCPRange(0, 1);
  // A single value gets a tenth of itself on either side: 300 gives 270 to 330, and 2e-11 gives
  // 1.8e-11 to 2.2e-11.
  QTest::newRow("one point") << TPoints{{300, 2e-11}} << QCPRange(270, 330)
                             << QCPRange(1.8e-11, 2.2e-11);
  // A tenth of zero would leave an axis without any width, so the range expected around zero is -1
  // to 1.
  QTest::newRow("all currents zero")
      << TPoints{{200, 0}, {300, 0}} << QCPRange(200, 300) << QCPRange(-1, 1);
  // The temperatures are finite here, yet the bottom axis stays at 0 to 1, as no point has both
  // values finite. The next row shows the same from the other side, with finite currents.
  QTest::newRow("only infinite currents")
      << TPoints{{200, Inf}, {300, -Inf}, {400, std::nan("")}} << QCPRange(0, 1) << QCPRange(0, 1);
  QTest::newRow("temperatures that are not finite")
      << TPoints{{std::nan(""), 1}, {Inf, 2}, {-Inf, 3}} << QCPRange(0, 1) << QCPRange(0, 1);
}

void CurveChartTest::DrawsWithoutFiniteRangeToUse() {
  QFETCH(TPoints, added);
  QFETCH(QCPRange, bottom);
  QFETCH(QCPRange, left);
  TChartUnderTest t;
  t.Add(added);
  QCOMPARE(t.chart.PointCount(), static_cast<int>(added.size()));
  QVERIFY(!t.Draw().isNull());
  QVERIFY(qFuzzyCompare(t.chart.BottomRange().lower, bottom.lower));
  QVERIFY(qFuzzyCompare(t.chart.BottomRange().upper, bottom.upper));
  // qFuzzyCompare works relative to the smaller value. Adding 1 to both sides turns that into a
  // fixed tolerance of about 1e-12 for ends close to zero; an expected end of -1 becomes 0 and
  // must match exactly.
  QVERIFY(qFuzzyCompare(t.chart.LeftRange().lower + 1, left.lower + 1));
  QVERIFY(qFuzzyCompare(t.chart.LeftRange().upper + 1, left.upper + 1));
  QVERIFY(!t.chart.BottomTickLabels().isEmpty());
  QVERIFY(!t.chart.LeftTickLabels().isEmpty());
}

// Values far beyond the usual sizes, as runs with extreme parameters give
// them: the axes span the points, the labels keep their forms, the line shows.
void CurveChartTest::AxesSpanAnyFiniteValues_data() {
  constexpr double Largest = std::numeric_limits<double>::max();
  QTest::addColumn<TPoints>("added");
  QTest::addColumn<QCPRange>("bottom");
  QTest::addColumn<QCPRange>("left");
  // The infinite current at 400 must not count, which is why the bottom axis ends at 300.
  QTest::newRow("currents up to 1.69E302, then infinite")
      << TPoints{{200, 1e-12}, {300, 1.69e302}, {400, Inf}} << QCPRange(200, 300)
      << QCPRange(1e-12, 1.69e302);
  // The span still fits a double: 1e290 is too small beside the largest double to change it, so
  // the comparison below does not overflow to infinity.
  QTest::newRow("currents up to the largest double")
      << TPoints{{200, -1e290}, {300, 1e300}, {400, Largest}} << QCPRange(200, 400)
      << QCPRange(-1e290, Largest);
  QTest::newRow("currents of 1e-300 apart by less than 1e-280")
      << TPoints{{200, 1e-300}, {300, 1.5e-300}} << QCPRange(200, 300)
      << QCPRange(1e-300, 1.5e-300);
  QTest::newRow("subnormal currents")
      << TPoints{{200, 1e-310}, {300, 3e-310}} << QCPRange(200, 300) << QCPRange(1e-310, 3e-310);
  QTest::newRow("temperatures near 1e300") << TPoints{{1e300, 1e-12}, {2e300, 2e-12}}
                                           << QCPRange(1e300, 2e300) << QCPRange(1e-12, 2e-12);
  QTest::newRow("temperatures near 1e-300") << TPoints{{1e-300, 1e-12}, {2e-300, 2e-12}}
                                            << QCPRange(1e-300, 2e-300) << QCPRange(1e-12, 2e-12);
}

void CurveChartTest::AxesSpanAnyFiniteValues() {
  QFETCH(TPoints, added);
  QFETCH(QCPRange, bottom);
  QFETCH(QCPRange, left);
  TChartUnderTest t;
  t.Add(added);
  const QImage image = t.Draw();
  // Equal to a millionth of the span: 1e-12 and 0 are the same end of an
  // axis that reaches 1e302.
  const auto same = [](QCPRange drawn, QCPRange expected) {
    // For the first row this is about 1.69e296, far above 1e-12; for the subnormal row it is about
    // 2e-316, which a double can still hold above zero.
    const double span = (expected.upper - expected.lower) * 1e-6;
    return std::fabs(drawn.lower - expected.lower) <= span &&
           std::fabs(drawn.upper - expected.upper) <= span;
  };
  const auto describe = [](QCPRange r) {
    return QString("%1 .. %2").arg(r.lower, 0, 'g', 17).arg(r.upper, 0, 'g', 17);
  };
  QVERIFY2(same(t.chart.BottomRange(), bottom), qPrintable(describe(t.chart.BottomRange())));
  QVERIFY2(same(t.chart.LeftRange(), left), qPrintable(describe(t.chart.LeftRange())));

  const QStringList leftLabels = t.chart.LeftTickLabels();
  QVERIFY2(leftLabels.size() >= 2, qPrintable(leftLabels.join(' ')));
  // One leading digit that is not zero, at most four decimals, and a signed exponent of two digits
  // or more: "1.5E-12" passes, "10E-12" and "0.5E-12" do not. Zero has the one form "0E+00".
  const QRegularExpression leftForm("^-?[1-9](\\.\\d{1,4})?E[+-]\\d{2,}$|^0E\\+00$");
  for (const QString& label : leftLabels)
    QVERIFY2(leftForm.match(label).hasMatch(), qPrintable(label));
  const QStringList bottomLabels = t.chart.BottomTickLabels();
  QVERIFY2(bottomLabels.size() >= 2, qPrintable(bottomLabels.join(' ')));
  // Digits must be grouped in threes: "1,000.5" passes, "1000" does not. Near 1e300 such a label
  // has 301 digits and 100 commas, so the failure message is cut to 40 characters.
  const QRegularExpression bottomForm("^\\d{1,3}(,\\d{3})*(\\.\\d{1,3})?$");
  for (const QString& label : bottomLabels)
    QVERIFY2(bottomForm.match(label).hasMatch(), qPrintable(label.left(40)));
  QVERIFY(CountRedPixels(image) > 50);
}

// A run from a temperature to the same temperature: a polyline through one
// point shows nothing; a second point makes the line appear.
void CurveChartTest::OnePointDrawsNoLine() {
  TChartUnderTest t;
  t.Add({{300, 2e-11}});
  QCOMPARE(CountRedPixels(t.Draw()), 0);
  t.Add({{301, 1e-11}});
  QVERIFY(CountRedPixels(t.Draw()) > 50);
}

void CurveChartTest::DefaultRunSpansItsTemperaturesWithFormattedLabels() {
  TChartUnderTest t;
  const TPoints points = DefaultRunPoints();
  t.Add(points);
  t.Draw();

  // From 200 to 400 in steps of 1 with both ends included makes 201 points.
  QCOMPARE(t.chart.PointCount(), 201);
  QCOMPARE(t.chart.BottomRange(), QCPRange(200, 400));
  const QStringList bottom = t.chart.BottomTickLabels();
  QVERIFY2(bottom.size() >= 3, qPrintable(bottom.join(' ')));
  // The outermost labels sit exactly on the ends of the axis.
  QCOMPARE(bottom.first(), QString("200"));
  QCOMPARE(bottom.last(), QString("400"));
  for (const QString& label : bottom)
    QVERIFY2(QRegularExpression("^\\d{3}$").match(label).hasMatch(), qPrintable(label));

  const QStringList left = t.chart.LeftTickLabels();
  QVERIFY2(left.size() >= 3, qPrintable(left.join(' ')));
  const QRegularExpression form("^-?[1-9](\\.\\d{1,4})?E[+-]\\d{2,}$|^0E\\+00$");
  for (const QString& label : left) QVERIFY2(form.match(label).hasMatch(), qPrintable(label));
  QVERIFY2(left.contains("1E-11"), qPrintable(left.join(' ')));
}

// The values are chosen so that both separators must show: an axis up to 5000 has a label with a
// thousands group, and currents between 1.5e-12 and 2.5e-12 need a decimal.
void CurveChartTest::LabelsFollowTheSeparators() {
  TChartUnderTest t;
  t.Add({{0, 1.5e-12}, {5000, 2.5e-12}});
  t.chart.SetNumberSeparators(',', QString::fromUtf8("\u00a0"));
  t.Draw();
  const QStringList bottom = t.chart.BottomTickLabels();
  // The escape takes exactly four hexadecimal digits, so this text is 1, a no-break space, then
  // 000.
  QVERIFY2(bottom.contains(QString::fromUtf8("1\u00a0000")), qPrintable(bottom.join('|')));
  const QStringList left = t.chart.LeftTickLabels();
  QVERIFY2(left.contains("1,6E-12") || left.contains("1,5E-12"), qPrintable(left.join('|')));
  // Catches a label still written with the default decimal point.
  for (const QString& label : left) QVERIFY2(!label.contains('.'), qPrintable(label));
}

void CurveChartTest::ClearCurveEmptiesTheChart() {
  TChartUnderTest t;
  t.Add(DefaultRunPoints());
  t.Draw();
  t.chart.ClearCurve();
  QCOMPARE(t.chart.PointCount(), 0);
  QCOMPARE(t.chart.Series1()->data()->size(), 0);
  QCOMPARE(CountRedPixels(t.Draw()), 0);
  // Without points the axes fall back to the same range as a chart that never had any.
  QCOMPARE(t.chart.BottomRange(), QCPRange(0, 1));

  // A new curve after the clear is drawn by itself.
  t.Add({{300, 1e-12}, {310, 2e-12}});
  t.Draw();
  QCOMPARE(t.chart.PointCount(), 2);
  // Any leftover of the cleared run would stretch this range towards 200 or 400.
  QCOMPARE(t.chart.BottomRange(), QCPRange(300, 310));
}

void CurveChartTest::AddingPointsOnlyQueuesOneReplot() {
  TChartUnderTest t;
  QSignalSpy replots(&t.chart, &QCustomPlot::afterReplot);
  // Lets replots still waiting from showing the window happen first, then forgets them, so the
  // count below starts at zero.
  QCoreApplication::processEvents();
  replots.clear();
  for (int i = 0; i <= 2000; ++i) t.chart.AddCurvePoint(200 + i * 0.1, 1e-12 * i);
  // The event loop has not run since the points were added, so a count above zero would mean that
  // adding draws directly, once per point in the worst case.
  QCOMPARE(replots.count(), 0);
  QCOMPARE(t.chart.BottomRange(), QCPRange(0, 1));  // not yet drawn
  QTRY_COMPARE(replots.count(), 1);
  QCOMPARE(t.chart.BottomRange(), QCPRange(200, 400));
  // A second pass through the event loop would bring out any further replot that the 2001 points
  // had queued.
  QCoreApplication::processEvents();
  QCOMPARE(replots.count(), 1);
}

// On a page behind another of a shown window, as on the graph tab while the
// listing is in front: points draw nothing until the page is shown, and the
// first paint then has them all.
void CurveChartTest::HiddenBehindAPageDrawsWhenShown() {
  QTabWidget pages;
  // The tab widget takes ownership of both pages, so neither is deleted here.
  pages.addTab(new QWidget, QStringLiteral("listing"));
  auto* chart = new TCurveChart;
  pages.addTab(chart, QStringLiteral("graph"));
  pages.resize(ChartWidth, ChartHeight);
  pages.show();
  QVERIFY(QTest::qWaitForWindowExposed(&pages));
  QSignalSpy replots(chart, &QCustomPlot::afterReplot);
  for (int i = 0; i <= 2000; ++i) chart->AddCurvePoint(200 + i * 0.1, 1e-12 * i);
  QTest::qWait(50);
  // Events were processed during the wait, so it is being hidden, not a lack of time, that held
  // the drawing back.
  QCOMPARE(replots.count(), 0);
  pages.setCurrentWidget(chart);  // shows the chart at once
  // Checked without returning to the event loop: the replot has to happen while the page is being
  // shown, or the first paint would show an empty chart.
  QCOMPARE(replots.count(), 1);
  QCOMPARE(chart->BottomRange(), QCPRange(200, 400));
  // Time for a second, queued replot of the same points to appear, which would be wasted work.
  QTest::qWait(50);
  QCOMPARE(replots.count(), 1);
  // Hidden again, a second run: drawn once more when shown, and only then.
  pages.setCurrentIndex(0);
  // Clearing and refilling while hidden must be remembered as one pending change; the range of 300
  // to 400 below proves that the old points are gone.
  chart->ClearCurve();
  for (int i = 0; i <= 1000; ++i) chart->AddCurvePoint(300 + i * 0.1, 1e-12 * i);
  QTest::qWait(50);
  QCOMPARE(replots.count(), 1);
  pages.setCurrentWidget(chart);
  QCOMPARE(replots.count(), 2);
  QCOMPARE(chart->BottomRange(), QCPRange(300, 400));
  pages.setCurrentIndex(0);
  pages.setCurrentWidget(chart);  // nothing new
  // Showing the page again is no reason to draw when the points are unchanged.
  QCOMPARE(replots.count(), 2);
}

void CurveChartTest::DoubleClickReturnsToAutomaticRanges() {
  TChartUnderTest t;
  t.Add({{200, 1e-12}, {400, 3e-12}});
  t.Draw();
  t.chart.xAxis->setRange(250, 260);  // as after a drag or a zoom
  // Nothing was added since the last draw, so this replot must leave the range set by hand alone.
  t.chart.replot();
  QCOMPARE(t.chart.BottomRange(), QCPRange(250, 260));

  QTest::mouseDClick(&t.chart, Qt::LeftButton, {}, t.chart.axisRect()->rect().center());
  // Retried through the event loop, as the return to the full range may arrive with a queued
  // replot.
  QTRY_COMPARE(t.chart.BottomRange(), QCPRange(200, 400));
}

// Pins the look in one place, by pixels where only the picture tells and by properties elsewhere.
// The margins expected follow from 513 by 417 with fractions cut off: left 5 % is 25.65, top 4 %
// is 16.68, right 3 % is 15.39 and bottom 5 % is 20.85, giving 25, 16, 15 and 20.
void CurveChartTest::LooksAsConfigured() {
  TChartUnderTest t;
  t.Add(DefaultRunPoints());
  const QImage image = t.Draw();

  // Silver at the top edge, grey at the bottom, the plot area unfilled.
  const QColor top = image.pixelColor(ChartWidth / 2, 0);
  // These are positions in the image, which match the chart's own coordinates at a device pixel
  // ratio of 1.
  const QColor bottom = image.pixelColor(ChartWidth / 2, ChartHeight - 1);
  QVERIFY2(top.red() >= 188 && top.red() <= 192, qPrintable(top.name()));
  QVERIFY2(bottom.red() >= 128 && bottom.red() <= 132, qPrintable(bottom.name()));
  const QRect plot = t.chart.axisRect()->rect();
  // Three pixels in from the corner keeps clear of the frame. A grey there means the background
  // shows through the plot area.
  const QColor inside = image.pixelColor(plot.left() + 3, plot.top() + 3);
  QVERIFY2(inside != Qt::white && inside.red() == inside.green(), qPrintable(inside.name()));
  QVERIFY(CountRedPixels(image) > 200);

  // Margins in percent of the chart's size, everything inside them.
  QCOMPARE(t.chart.plotLayout()->margins(), QMargins(25, 16, 15, 20));
  // The outer rectangle takes in the tick labels and axis titles, so these may not spill into the
  // margins either.
  QVERIFY(t.chart.plotLayout()->rect().contains(t.chart.axisRect()->outerRect()));

  // The cast gives null if the top cell is empty or holds another kind of element, hence the check
  // before use.
  auto* title = qobject_cast<QCPTextElement*>(t.chart.plotLayout()->element(0, 0));
  QVERIFY(title);
  QCOMPARE(title->text(), QString::fromUtf8("熱刺激放出電流特性  \u3000( I-T特性 )\n"));
  QCOMPARE(title->textColor(), QColor(Qt::blue));
  QVERIFY(title->font().bold());
  QCOMPARE(title->font().pixelSize(), 13);
  // The empty second line takes its place below the first.
  QVERIFY(title->outerRect().height() >= 2 * QFontMetrics(title->font()).height());

  QCOMPARE(t.chart.xAxis->label(), QString::fromUtf8("温度 T [ K ]"));
  QCOMPARE(t.chart.yAxis->label(), QString::fromUtf8("熱刺激放出電流\u3000Itsc [ A ]"));
  QCOMPARE(t.chart.yAxis->axisType(),
           QCPAxis::atLeft);  // QCustomPlot turns its title to read upwards
  for (QCPAxis* axis : {t.chart.xAxis, t.chart.yAxis}) {
    QCOMPARE(axis->tickLabelFont().pixelSize(), 12);
    QCOMPARE(axis->labelFont().pixelSize(), 12);
    QCOMPARE(axis->tickLabelColor(), QColor(Qt::black));
    QCOMPARE(axis->grid()->pen().style(), Qt::DotLine);
    QVERIFY(axis->grid()->visible());
  }
  QCOMPARE(t.chart.xAxis2->tickLabels(), false);
  QCOMPARE(t.chart.yAxis2->tickLabels(), false);

  QCPGraph* series = t.chart.Series1();
  QCOMPARE(t.chart.graphCount(), 1);
  QCOMPARE(series->objectName(), QString("Series1"));
  QCOMPARE(series->pen().color(), QColor(Qt::red));
  QCOMPARE(series->pen().widthF(), 1.0);
  QCOMPARE(series->pen().style(), Qt::SolidLine);
  QCOMPARE(series->scatterStyle().shape(), QCPScatterStyle::ssNone);
  // Lets QCustomPlot thin out points that fall on the same pixel column, which keeps long runs
  // quick to draw.
  QVERIFY(series->adaptiveSampling());
  QVERIFY(!t.chart.legend->visible());
  QCOMPARE(t.chart.legend->itemCount(), 0);

  // A person can look at it in the build folder.
  image.save("curve_chart_default_run.png");
}

// Two things are checked for each font: the family asked for, and through QFontInfo the one the
// system really supplies. The second allows a substitute as long as its name shows the same style,
// so the machine running this needs a Mincho and a Gothic font.
void CurveChartTest::UsesMinchoAndGothicFaces() {
  TCurveChart chart;
  const auto* title = qobject_cast<QCPTextElement*>(chart.plotLayout()->element(0, 0));
  for (const QFont& font : {chart.xAxis->tickLabelFont(), chart.yAxis->tickLabelFont(),
                            chart.xAxis->labelFont(), title->font()}) {
    QCOMPARE(font.families().first(), QString::fromUtf8("ＭＳ Ｐ明朝"));
    const QString used = QFontInfo(font).family();
    QVERIFY2(used.contains("Mincho") || used.contains(QString::fromUtf8("明朝")), qPrintable(used));
  }
  // The left title alone uses the Gothic face, so it is kept out of the loop above.
  const QFont leftTitle = chart.yAxis->labelFont();
  QCOMPARE(leftTitle.families().first(), QString::fromUtf8("ＭＳ ゴシック"));
  const QString used = QFontInfo(leftTitle).family();
  QVERIFY2(used.contains("Gothic") || used.contains(QString::fromUtf8("ゴシック")),
           qPrintable(used));
}

}  // namespace tscsim

// Supplies main with an application object, which widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tscsim::CurveChartTest)
#include "curve_chart_test.moc"
