// The windows on a real X display with a window manager, where frames,
// activation and popups behave as on a user's desktop: run by
// scripts/desktop-test, not by ctest. Pictures of the screen go into the
// build folder.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "modal_answerer.h"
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
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
