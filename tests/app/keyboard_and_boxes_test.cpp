// The keyboard in both windows (first focus, tab stops, Enter on buttons),
// the message boxes (plain text, which windows they hold up), Qt's own texts
// in Japanese, the fields' length and the command line.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "app/listing_file_dialog.h"
#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// The widget that holds the keyboard focus once window is active.
QWidget* FocusOnceActive(QWidget& window) {
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return nullptr;
  return QApplication::focusWidget();
}

// A text a user reads, without its access letter "(&U)" and shortcut "\tCtrl+Z".
QString Shown(QString text) {
  text = text.section(u'\t', 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
  return text;
}

// True when the text holds an English word (two Latin letters in a row).
bool HasEnglishWord(const QString& text) {
  return QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).match(Shown(text)).hasMatch();
}

// The menu the keys open, or nullptr when none opens.
QMenu* OpenedMenu() {
  const auto opened = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  return QTest::qWaitFor([&] { return opened() != nullptr; }, 1000) ? opened() : nullptr;
}

}  // namespace

class KeyboardAndBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // Nothing invisible takes the focus: it starts on the tabs, one Tab reaches
  // the first field; the history window starts on its button.
  void firstFocusAndTabStops() {
    TWindows windows;
    for (QWidget* window :
         {static_cast<QWidget*>(&windows.Main()), static_cast<QWidget*>(&windows.History())}) {
      for (auto* scroll : window->findChildren<QScrollArea*>(QStringLiteral("ClientScroll"))) {
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
      }
    }
    auto* pages = windows.Find<QTabWidget>("PageControl1");
    QWidget* focus = FocusOnceActive(windows.Main());
    QVERIFY(focus != nullptr);
    QVERIFY2(focus == pages || focus == pages->focusProxy() || focus->parentWidget() == pages,
             qPrintable(focus->objectName()));
    QTest::keyClick(focus, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), windows.Field("Edit1"));

    windows.Choose("N5");
    QCOMPARE(FocusOnceActive(windows.History()),
             windows.History().findChild<QPushButton*>(QStringLiteral("Button1")));
  }

  // The menus open from the keyboard as on the desktop: F10 opens the first,
  // Alt with a menu's letter opens that menu, Alt by itself takes the keyboard
  // to the menu bar, and an item's letter in an open menu chooses it. The
  // menus' texts stay as they are.
  void menusFromTheKeyboard() {
    const struct {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      const char* Menu;
    } opening[] = {{Qt::Key_F10, Qt::NoModifier, "File1"},
                   {Qt::Key_F, Qt::AltModifier, "File1"},
                   {Qt::Key_V, Qt::AltModifier, "Show1"},
                   {Qt::Key_R, Qt::AltModifier, "N1"},
                   {Qt::Key_A, Qt::AltModifier, "Analysis1"}};
    for (const auto& keys : opening) {
      TWindows windows;
      QWidget* focus = FocusOnceActive(windows.Main());
      QVERIFY(focus != nullptr);
      QTest::keyClick(focus, keys.Key, keys.Modifiers);
      QMenu* menu = OpenedMenu();
      QVERIFY2(menu != nullptr, keys.Menu);
      QCOMPARE(menu->objectName(), QString::fromLatin1(keys.Menu));
    }

    // Alt pressed and let go: the bar has the keyboard on its first menu,
    // Down opens it, a menu's letter opens that one.
    for (const auto& [key, menu] : {std::pair{Qt::Key_Down, "File1"}, {Qt::Key_V, "Show1"}}) {
      TWindows windows;
      QWidget* focus = FocusOnceActive(windows.Main());
      QVERIFY(focus != nullptr);
      QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
      QTest::keyRelease(focus, Qt::Key_Alt);
      QMenuBar* bar = windows.Main().menuBar();
      QTRY_VERIFY(bar->hasFocus());
      QCOMPARE(bar->activeAction(), windows.Find<QMenu>("File1")->menuAction());
      QVERIFY(OpenedMenu() == nullptr);
      QTest::keyClick(bar, key);
      QMenu* opened = OpenedMenu();
      QVERIFY(opened != nullptr);
      QCOMPARE(opened->objectName(), QString::fromLatin1(menu));
    }

    // An item's letter: Alt+F, D gives the default parameters.
    {
      TWindows windows;
      QWidget* focus = FocusOnceActive(windows.Main());
      QVERIFY(focus != nullptr);
      QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
      QMenu* file = OpenedMenu();
      QVERIFY(file != nullptr);
      QTest::keyClick(file, Qt::Key_D);
      QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
      QCOMPARE(windows.Main().InputTexts(), DefaultInputTexts);
    }

    TWindows windows;
    QStringList titles;
    for (QAction* action : windows.Main().menuBar()->actions()) titles << action->text();
    QCOMPARE(titles, QStringList({"ファイル", "表示", "実行", "解析"}));
  }

  // Enter on a focused button clicks it, in both windows.
  void enterClicksTheFocusedButton() {
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    QVERIFY(FocusOnceActive(windows.Main()) != nullptr);
    auto press = [&](const char* button, Qt::Key key) {
      auto* target = windows.Find<QPushButton>(button);
      target->setFocus();
      QTest::keyClick(target, key);
    };
    press("Button1", Qt::Key_Return);
    QCOMPARE(windows.ListingLineCount(), 213);
    windows.Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    press("Button4", Qt::Key_Enter);  // the keypad's Enter
    QVERIFY(windows.Field("Edit8")->text().isEmpty());
    press("Button5", Qt::Key_Return);
    QVERIFY(windows.Field("Edit9")->text().isEmpty());
    windows.Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    press("Button3", Qt::Key_Return);
    QCOMPARE(windows.ListingLineCount(), 0);
    QCOMPARE(answerer.Unexpected(), 0);

    windows.Choose("N5");
    auto* close = windows.History().findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(FocusOnceActive(windows.History()) == close);
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(!windows.History().isVisible());
  }

  // A text that looks like markup is shown as it was typed.
  void boxesShowTheirTextAsGiven() {
    TWindows windows;
    TModalAnswerer answerer;
    const QString typed = QStringLiteral("<b>12</b>&amp;");
    windows.SetInputTexts(DefaultsWith({{0, "<b>12</b>&amp;"}}));
    answerer.ThenPressOk();
    windows.Click("Button1");
    answerer.ThenPressOk();
    windows.Choose("About1");
    windows.SetInputTexts(DefaultsWith({{3, "400"}, {4, "200"}}));
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Boxes().size(), std::size_t{3});
    QVERIFY2(answerer.Boxes()[0].Text.contains(QStringLiteral("'") + typed + QStringLiteral("'")),
             qPrintable(answerer.Boxes()[0].Text));
    for (const TBoxSeen& box : answerer.Boxes()) QCOMPARE(box.TextFormat, Qt::PlainText);
  }

  // The error boxes and the version box hold up the main window only: the
  // history window can still be closed. The math-error report holds up both.
  void boxesHoldUpTheirOwnerOnly() {
    TWindows windows;
    TModalAnswerer answerer;
    auto* close = windows.History().findChild<QPushButton*>(QStringLiteral("Button1"));
    const auto clickCloseWhileShown = [&](QWidget* box) {
      // Through the window system, which drops input to a blocked window.
      QTest::mouseClick(windows.History().windowHandle(), Qt::LeftButton, {},
                        close->mapTo(&windows.History(), close->rect().center()));
      qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    };
    for (const char* command : {"About1", "Button1"}) {
      windows.Choose("N5");
      windows.Field("Edit1")->setText(QStringLiteral("x"));
      answerer.Then(clickCloseWhileShown);
      if (QByteArray(command) == "About1") {
        windows.Choose(command);
      } else {
        windows.Click(command);
      }
      QVERIFY2(!windows.History().isVisible(), command);
    }
    windows.Choose("N5");
    windows.SetInputTexts(DefaultsWith({{4, "600"}, {5, "-2"}}));
    answerer.Then(clickCloseWhileShown);
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    QVERIFY(windows.History().isVisible());
  }

  // The file dialog and the fields' context menu speak Japanese.
  void qtTextsInJapanese() {
    TWindows windows;
    TModalAnswerer answerer;
    QStringList english;
    answerer.Then([&](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      QVERIFY(dialog != nullptr);
      if (HasEnglishWord(dialog->windowTitle())) english << dialog->windowTitle();
      for (auto* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && HasEnglishWord(label->text())) english << label->text();
      }
      for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible() && HasEnglishWord(button->text())) english << button->text();
      }
      if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        for (int column = 0; column < model->columnCount(); ++column) {
          const QString header = model->headerData(column, Qt::Horizontal).toString();
          if (HasEnglishWord(header)) english << header;
        }
      }
      dialog->reject();
    });
    windows.Click("Button2");
    QVERIFY(answerer.AllAnswered());

    const std::unique_ptr<QMenu> menu(windows.Field("Edit1")->createStandardContextMenu());
    QVERIFY(menu->actions().size() >= 5);
    for (QAction* action : menu->actions()) {
      if (HasEnglishWord(action->text())) english << action->text();
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
  }

  void fieldsTakeTextOfAnyLength() {
    TWindows windows;
    const QString text(100000, u'1');
    for (const char* name : {"Edit1", "Edit8", "Edit11"}) {
      windows.Field(name)->setText(text);
      QCOMPARE(windows.Field(name)->text().size(), text.size());
    }
  }

  // Qt's own options are not read either: "-platform" with a name that does
  // not exist would end the program at once.
  void programReadsNoCommandLine() {
    QProcess program;
    program.setProgram(QStringLiteral(TSCSIM_PROGRAM));
    program.setArguments(
        {QStringLiteral("-platform"), QStringLiteral("none-such"), QStringLiteral("-reverse")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start();
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(1500), program.readAllStandardError().constData());
    program.kill();
    program.waitForFinished();
  }
};

QTEST_MAIN(KeyboardAndBoxesTest)
#include "keyboard_and_boxes_test.moc"
