// A run that takes a while (a small integration step) goes on beside the
// event loop: the window stays alive, the bars show how far it has come,
// Esc or closing the window stops it, other commands are refused meanwhile,
// and a completed one lists exactly what a run on the window's thread lists.
#include <QElapsedTimer>
#include <QTest>

#include "core/run_calculation.h"
#include "modal_answerer.h"
#include "presentation/listing.h"
#include "tests/support/recording_view.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// About 2e7 integration steps: one to a few seconds.
const TInputTexts LongRun = DefaultsWith({{7, "1e-5"}});

// The listing bytes of a run computed directly, without a window.
std::string DirectListing(const TInputTexts& texts) {
  TRecordingView view;
  const TListingTexts listing('.');
  RunCalculation(view, texts, {.Listing = listing, .ReportMathError = [](const std::string&) {}});
  std::string bytes;
  for (const std::string& line : view.Listing()) bytes += line + "\r\n";
  return bytes;
}

bool PartlyDone(TWindows& windows) {
  const int position = windows.Bar(1)->value();
  return position > 0 && position < 100 && windows.Bar(2)->value() == position;
}

// Starts a run that outlasts the window's wait and waits until the bars show
// that part of it is done; false when it never got there.
bool StartAndWaitForProgress(TWindows& windows, const TInputTexts& texts) {
  windows.SetInputTexts(texts);
  windows.Click("Button1");
  if (!windows.Main().Running()) return false;
  return QTest::qWaitFor([&] { return PartlyDone(windows); }, 20000);
}

}  // namespace

class LongRunTest : public QObject {
  Q_OBJECT

 private slots:
  void completesBesideTheEventLoop() {
    const TInputTexts texts = DefaultsWith({{4, "230"}, {7, "2e-6"}});
    TWindows windows;
    TModalAnswerer answerer;
    QVERIFY(StartAndWaitForProgress(windows, texts));

    // Meanwhile other commands are refused with a message and change nothing.
    answerer.ThenPressOk();
    windows.Click("Button3");
    answerer.ThenPressOk();
    windows.Choose("N2");
    QVERIFY(answerer.AllAnswered());
    for (const TBoxSeen& box : answerer.Boxes()) {
      QVERIFY2(box.Text.contains(QStringLiteral("計算中")), qPrintable(box.Text));
      QCOMPARE(box.Parent, &windows.Main());
    }
    QCOMPARE(windows.Main().InputTexts(), texts);

    QTRY_VERIFY_WITH_TIMEOUT(!windows.Main().Running(), 120000);
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.ListingLineCount(), 12 + 31);
    QCOMPARE(windows.Chart()->PointCount(), 31);
    QCOMPARE(windows.Bar(1)->value(), 100);
    QCOMPARE(windows.Bar(2)->value(), 100);
    QCOMPARE(windows.Main().Listing().ShownText(), DirectListing(texts));
  }

  // Esc stops it: what was computed stays, the bars go back to 0, no box.
  void escapeStopsIt() {
    TWindows windows;
    TModalAnswerer answerer;
    QVERIFY(StartAndWaitForProgress(windows, LongRun));
    QTest::keyClick(&windows.Main(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!windows.Main().Running(), 10000);
    const int points = windows.Chart()->PointCount();
    QVERIFY2(points > 0 && points < 201, qPrintable(QString::number(points)));
    QCOMPARE(windows.ListingLineCount(), 12 + points);
    QVERIFY(!windows.Field("Edit10")->text().isEmpty());
    QCOMPARE(windows.Bar(1)->value(), 0);
    QCOMPARE(windows.Bar(2)->value(), 0);
    QCOMPARE(answerer.Unexpected(), 0);
    // The window goes on: the next run works.
    windows.SetInputTexts(DefaultInputTexts);
    windows.Click("Button1");
    QCOMPARE(windows.ListingLineCount(), 213);
  }

  // Closing the window stops the run at its next point, without waiting for
  // the rest.
  void closingStopsIt() {
    TWindows windows;
    windows.SetInputTexts(LongRun);
    windows.Click("Button1");
    QVERIFY(windows.Main().Running());
    QElapsedTimer closing;
    closing.start();
    windows.Main().close();
    QVERIFY(!windows.Main().Running());
    QVERIFY(!windows.Main().isVisible());
    QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
  }
};

QTEST_MAIN(LongRunTest)
#include "long_run_test.moc"
