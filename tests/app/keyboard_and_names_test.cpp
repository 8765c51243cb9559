// Both windows through the keyboard and as a screen reader reads them (Qt's
// accessibility interfaces, offscreen): fields named by their own labels, the
// listing as read-only text with its lines, the level table left with Tab and
// walked with Ctrl+Tab, its cells and editors named, mnemonics that reach
// their controls, and the analysis range typed as well as dragged.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

QString NameOf(QObject* object) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
  return a == nullptr ? QString() : a->text(QAccessible::Name);
}

template <class T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

bool InTable(QTableWidget* table) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == table || table->isAncestorOf(focus));
}

}  // namespace

class KeyboardAndNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each field, peak field and bar is named by the label beside it, not by
  // its group; the fields in a group of their own are named by that group.
  void mainWindowControlsNamedByTheirLabels() {
    TWindows windows;
    const std::pair<const char*, const char*> expected[] = {{"Edit1", "活性化エネルギー　Ｅｔ"},
                                                            {"Edit2", "脱出周波数　νｔ"},
                                                            {"Edit3", "トラップの面密度　Ｎｔ"},
                                                            {"Edit4", "開始温度　Ｔｏ"},
                                                            {"Edit5", "終了温度　Ｔｅ"},
                                                            {"Edit6", "昇温率　β"},
                                                            {"Edit7", "電極面積　Ｓ"},
                                                            {"Edit8", "積分精度"},
                                                            {"Edit9", "温度間隔"},
                                                            {"Edit10", "ピーク温度 [ K ]"},
                                                            {"Edit11", "ピーク電流 [ A ]"},
                                                            {"ProgressBar1", "処理中"},
                                                            {"ProgressBar2", "処理中"},
                                                            {"Memo1", "計算結果"}};
    for (const auto& [control, name] : expected) {
      QCOMPARE(NameOf(windows.Find<QWidget>(control)), QString::fromUtf8(name));
    }
    QCOMPARE(NameOf(windows.History().findChild<QWidget*>(QStringLiteral("Memo1"))),
             QStringLiteral("更新履歴"));
  }

  // The page tabs say which one is selected, and follow a change of page.
  void pageTabsReportTheSelectedOne() {
    TWindows windows;
    auto* pages = windows.Find<QTabWidget>("PageControl1");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(pages->tabBar());
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QCOMPARE(bar->childCount(), 3);
    const auto selected = [bar] {
      QString states;
      for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* tab = bar->child(i);
        states += tab->text(QAccessible::Name) + (tab->state().selected ? "*|" : "|");
      }
      return states;
    };
    QCOMPARE(selected(), QStringLiteral("計 算*|グ ラ フ|設 定|"));
    pages->setCurrentIndex(2);
    QCOMPARE(selected(), QStringLiteral("計 算|グ ラ フ|設 定*|"));
    bar->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pages->currentIndex(), 1);
  }

  // The listing is read-only, multi-line text whose lines a screen reader
  // can read one by one, and which follows a new listing.
  void listingReadAsText() {
    TWindows windows;
    TListingView* memo = windows.Memo();
    QAccessibleInterface* listing = QAccessible::queryAccessibleInterface(memo);
    QCOMPARE(listing->role(), QAccessible::EditableText);
    QVERIFY(listing->state().readOnly && listing->state().multiLine);
    QAccessibleTextInterface* text = listing->textInterface();
    QVERIFY(text != nullptr);
    memo->setListingText("first\r\nsécond line\r\nthird");
    QCOMPARE(text->characterCount(), 23);
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(8, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("sécond line\n"));
    QCOMPARE(start, 6);
    QCOMPARE(text->text(18, 23), QStringLiteral("third"));
    memo->setListingText("other");
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("other"));
    memo->selectAll();
    int from = -1, to = -1;
    text->selection(0, &from, &to);
    QCOMPARE(std::make_pair(from, to), std::make_pair(0, 5));
  }

  // Tab and Shift+Tab leave the level table, from a cell and from a cell
  // being edited (whose text is kept); Ctrl+Tab goes to the next cell.
  void tabLeavesTheLevelTable() {
    TAnalysisWindow window;
    QVERIFY(ShowActive(window));
    QTableWidget* table = window.LevelTable();
    table->setFocus();
    table->setCurrentCell(0, TAnalysisWindow::EnergyColumn);
    QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(table->currentColumn(), int(TAnalysisWindow::FrequencyColumn));
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table->currentColumn(), int(TAnalysisWindow::EnergyColumn));
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!InTable(table));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!InTable(table));

    // An editor: named as its cell, its text kept when Tab leaves.
    table->setFocus();
    table->setCurrentCell(0, TAnalysisWindow::EnergyColumn);
    table->editItem(table->item(0, TAnalysisWindow::EnergyColumn));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QCOMPARE(NameOf(editor), QStringLiteral("準位 1 の E [eV]"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0.65"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(!InTable(table));
    QCOMPARE(window.Model().Levels[0].Energy, 0.65);
  }

  // Every cell has a name by row and column, the kinetics box's cell too, and
  // the kinetics box is labelled (on Linux a combo box's name is its value).
  void tableCellsNamed() {
    TAnalysisWindow window;
    window.show();
    QTableWidget* table = window.LevelTable();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface* cells = a->tableInterface();
    QVERIFY(cells != nullptr);
    for (int column = 0; column < table->columnCount(); ++column) {
      QAccessibleInterface* cell = cells->cellAt(0, column);
      QVERIFY2(
          cell != nullptr && cell->text(QAccessible::Name).startsWith(QStringLiteral("準位 1 の")),
          qPrintable(QString::number(column)));
    }
    auto* kinetics =
        qobject_cast<QComboBox*>(table->cellWidget(0, TAnalysisWindow::KineticsColumn));
    const auto labels =
        QAccessible::queryAccessibleInterface(kinetics)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), QStringLiteral("準位 1 の反応次数"));
  }

  // The status line and the cursor read-out give their text to a screen reader.
  void statusAndReadoutReadable() {
    TAnalysisWindow window;
    window.show();
    window.Chart()->SetSelectedRange(300, 350);
    auto* status = Child<QLabel>(window, "Status");
    QCOMPARE(NameOf(status), QStringLiteral("状態"));
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description),
             status->text());
    QVERIFY(status->text().contains(QStringLiteral("300")));
    emit window.Chart()->CursorMoved(320, 1e-12);
    auto* cursor = Child<QLabel>(window, "CursorReadout");
    QCOMPARE(QAccessible::queryAccessibleInterface(cursor)->text(QAccessible::Description),
             QStringLiteral("T = 320 K  I = 1e-12 A"));
  }

  // Alt with a label's letter takes the keyboard to its control.
  void mnemonicsReachTheirControls_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("curve list") << int(Qt::Key_C) << "CurveList";
    QTest::newRow("rate unit") << int(Qt::Key_U) << "HeatingUnit";
    QTest::newRow("range") << int(Qt::Key_A) << "RangeLow";
  }
  void mnemonicsReachTheirControls() {
    QFETCH(int, key);
    QFETCH(QString, control);
    TAnalysisWindow window;
    QVERIFY(ShowActive(window));
    QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), control);
  }
  void removeCurveHasAMnemonic() {
    TAnalysisWindow window;
    auto* remove = Child<QPushButton>(window, "RemoveCurveButton");
    QCOMPARE(remove->text(), QStringLiteral("外す(&D)"));
  }

  // The range typed in the two fields is the chart's range (either order),
  // a dragged one shows in them, and emptying both takes it away.
  void rangeTypedAndDragged() {
    TAnalysisWindow window;
    QVERIFY(ShowActive(window));
    auto* low = Child<QLineEdit>(window, "RangeLow");
    auto* high = Child<QLineEdit>(window, "RangeHigh");
    low->setFocus();
    QTest::keyClicks(low, QStringLiteral("400"));
    QTest::keyClick(low, Qt::Key_Return);
    QVERIFY(!window.Chart()->SelectedRange());  // one end is not a range
    high->setFocus();
    QTest::keyClicks(high, QStringLiteral("350.5"));
    QTest::keyClick(high, Qt::Key_Return);
    QCOMPARE(window.Chart()->SelectedRange(), std::make_optional(std::make_pair(350.5, 400.0)));
    window.Chart()->SetSelectedRange(310, 330);
    QCOMPARE(low->text() + " " + high->text(), QStringLiteral("310 330"));
    low->setFocus();
    low->clear();
    high->clear();
    low->setModified(true);
    QTest::keyClick(low, Qt::Key_Return);
    QVERIFY(!window.Chart()->SelectedRange());
  }
};

QTEST_MAIN(KeyboardAndNamesTest)
#include "keyboard_and_names_test.moc"
