// Pictures of the three tabs after a default run, written as PNG files into
// the build folder for a person to look at.
#include <QTabWidget>
#include <QTest>

#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim::test;

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void threeTabsAfterADefaultRun() {
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    auto* pages = windows.Find<QTabWidget>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      QTest::qWait(50);  // the queued repaint of the chart
      const QString name = QStringLiteral(TSCSIM_SCREENSHOT_DIR "/tscsim_tab%1.png").arg(page + 1);
      const QPixmap picture = windows.Main().grab();
      QVERIFY(!picture.isNull());
      QVERIFY2(picture.save(name), qPrintable(name));
    }
    windows.Choose("N5");
    QVERIFY(
        windows.History().grab().save(QStringLiteral(TSCSIM_SCREENSHOT_DIR "/tscsim_history.png")));
  }
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
