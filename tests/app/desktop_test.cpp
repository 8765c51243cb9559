// The windows on a real X display with a window manager, where frames,
// activation and popups behave as on a user's desktop: run by
// scripts/desktop-test, not by ctest. Pictures of the screen go into the
// build folder.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <random>

#include "app/analysis_window/analysis_window.h"
#include "modal_answerer.h"
#include "model/heating.h"
#include "model/simulation.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

void SaveScreen(const char* name) {
  const QString path = QStringLiteral(TSCSIM_SCREENSHOT_DIR "/desktop_%1.png").arg(name);
  QVERIFY2(QGuiApplication::primaryScreen()->grabWindow(0).save(path), qPrintable(path));
}

// True once the window manager has framed the window.
bool Framed(const QWidget& window) {
  return window.frameGeometry() != window.geometry();
}

// The popups left on screen: visible top-level widgets other than the two windows.
QStringList StrayPopups(TWindows& windows) {
  QStringList stray;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget != &windows.Main() && widget != &windows.History()) {
      stray << QString::fromLatin1(widget->metaObject()->className());
    }
  }
  return stray;
}

// Two overlapping glow peaks in a.u. with a twentieth of the top as noise, seeded.
QByteArray GlowCurveText() {
  std::vector<double> t;
  for (int i = 0; i < 250; ++i) t.push_back(300 + 200.0 * i / 249);
  const std::vector<double> intensity =
      CurveCurrents({{.Energy = 0.9, .Frequency = 1e10, .Density = 3e4},
                     {.Energy = 1.1, .Frequency = 1e11, .Density = 5e4}},
                    LinearHeating(300, 2.0 / 60), t, TCurveUnits{.Arbitrary = true});
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, 2);
  QByteArray text = "T[K]\tI[counts]\n";
  char line[80];
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::snprintf(line, sizeof line, "%.10g\t%.10g\n", t[i], intensity[i] + noise(random));
    text += line;
  }
  return text;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

  // The outer frame at its designed place and size once the window manager
  // has framed the window; the focus on the first visible tab stop.
  void windowsAtTheirFramesWithTheirFirstFocus() {
    TWindows windows;
    TModalAnswerer answerer;
    TForm1& main = windows.Main();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(main), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(main.frameGeometry(), QRect(344, 169, 689, 495), 5000);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* pages = windows.Find<QTabWidget>("PageControl1");
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QVERIFY2(focus == pages || focus->parentWidget() == pages, focus->metaObject()->className());
    QTest::keyClick(focus, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), windows.Field("Edit1"));

    windows.Choose("N4");
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    QTest::qWait(200);
    SaveScreen("main_after_default_run");
    pages->setCurrentIndex(1);
    QTest::qWait(200);
    SaveScreen("graph_after_default_run");

    windows.Choose("N5");
    TForm2& history = windows.History();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(history), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(history.frameGeometry(), QRect(247, 328, 523, 305), 5000);
    QVERIFY(QTest::qWaitForWindowActive(&history));
    QCOMPARE(QApplication::focusWidget(),
             history.findChild<QPushButton*>(QStringLiteral("Button1")));
    QTest::qWait(200);
    SaveScreen("history");
  }

  // A name typed into the open dialog and confirmed with Enter while the
  // name completer shows its popup: the popup goes with the dialog.
  void completerPopupGoesWithTheDialog() {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("listing.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\r\n");
    file.close();
    TWindows windows;
    TModalAnswerer answerer;
    QTRY_VERIFY_WITH_TIMEOUT(Framed(windows.Main()), 5000);
    bool popupShown = false;
    answerer.Then([&](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      QVERIFY(dialog != nullptr);
      dialog->setDirectory(folder.path());
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(field != nullptr);
      field->setFocus();
      QTest::qWait(300);  // the folder is read
      QTest::keyClicks(field, QStringLiteral("listing.t"));
      QCompleter* completer = field->completer();
      QVERIFY(completer != nullptr);
      QTRY_VERIFY_WITH_TIMEOUT(completer->popup()->isVisible(), 3000);
      popupShown = true;
      QTest::qWait(200);
      SaveScreen("open_dialog");
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xt"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      if (dialog->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    windows.Choose("Open1");
    QVERIFY(answerer.AllAnswered());
    QVERIFY(popupShown);
    QCOMPARE(windows.Main().FileName, folder.filePath(QStringLiteral("listing.txt")));
    QTest::qWait(300);
    QCOMPARE(StrayPopups(windows), QStringList());
  }

  // The analysis window maximised on the 1280 x 1024 screen after a fit of a
  // glow curve that warns: the right panel without a scroll bar, five rows
  // of the level table and several lines of the result in view.
  void analysisWindowFitsTheScreen() {
    QTemporaryDir folder;
    const QString curve = folder.filePath(QStringLiteral("glow.txt"));
    QFile file(curve);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(GlowCurveText());
    file.close();
    TAnalysisWindow window;
    window.showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(window), 5000);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenCurves({curve}, TCurveSource{});
    window.findChild<QComboBox*>(QStringLiteral("CurrentUnits"))->setCurrentIndex(1);
    window.findChild<QSpinBox*>(QStringLiteral("FitLevels"))->setValue(2);
    window.findChild<QComboBox*>(QStringLiteral("FitBackground"))->setCurrentIndex(4);  // auto
    window.StartFit();
    QTRY_VERIFY_WITH_TIMEOUT(!window.FitRunning(), 60000);
    QVERIFY(window.Result().has_value());
    for (int l = 0; l < 4; ++l) window.AddLevel();
    QTest::qWait(300);
    SaveScreen("analysis_1280x1024");

    const QRect screen = window.screen()->geometry();
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())));
    auto* panel = window.findChild<QScrollArea*>(QStringLiteral("ControlPanel"));
    QVERIFY2(!panel->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("the panel needs %1 px across, has %2")
                            .arg(panel->widget()->minimumSizeHint().width())
                            .arg(panel->viewport()->width())));
    QVERIFY2(!panel->verticalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("the panel needs %1 px, has %2")
                            .arg(panel->widget()->minimumSizeHint().height())
                            .arg(panel->viewport()->height())));
    QTableWidget* table = window.LevelTable();
    QVERIFY(table->rowViewportPosition(4) + table->rowHeight(4) <= table->viewport()->height());
    auto* result = window.findChild<QPlainTextEdit*>(QStringLiteral("ResultText"));
    QVERIFY(result->viewport()->height() / result->fontMetrics().lineSpacing() >= 8);
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
