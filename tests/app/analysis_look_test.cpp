// The analysis window as a person reads it. On a 1280 x 1024 screen: the
// right panel without a scroll bar, five levels in view in the table, and
// room for the fit's summary with several warnings (the window is given the
// room such a screen leaves below a window manager's title bar;
// scripts/desktop-test shows the same on a real desktop). Its sentences end
// in 「。」, and in "." where they are English.
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/sentence_end.h"
#include "modal_answerer.h"

using namespace tscsim;
using namespace tscsim::test;

class AnalysisLookTest : public QObject {
  Q_OBJECT

 private slots:
  void fitsA1280x1024Screen() {
    TAnalysisWindow window;
    window.resize(1280, 960);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Ten levels, more than fit: the table's own rows then fill its view.
    for (int l = 1; l < 10; ++l) window.AddLevel();
    QTest::qWait(50);

    auto* panel = window.findChild<QScrollArea*>(QStringLiteral("ControlPanel"));
    QVERIFY(panel != nullptr);
    QVERIFY2(!panel->verticalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("the panel needs %1 px, has %2")
                            .arg(panel->widget()->minimumSizeHint().height())
                            .arg(panel->viewport()->height())));

    QTableWidget* table = window.LevelTable();
    int rowsInView = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
      rowsInView +=
          table->rowViewportPosition(row) + table->rowHeight(row) <= table->viewport()->height();
    }
    QVERIFY2(rowsInView >= 5, qPrintable(QString::number(rowsInView)));

    auto* result = window.findChild<QPlainTextEdit*>(QStringLiteral("ResultText"));
    const int lines = result->viewport()->height() / result->fontMetrics().lineSpacing();
    QVERIFY2(lines >= 8, qPrintable(QString::number(lines)));
  }

  void sentencesEnd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("japanese") << "結果表をコピーしました"
                              << "結果表をコピーしました。";
    QTest::newRow("after brackets") << "フィットが終わりました（0.52 s）"
                                    << "フィットが終わりました（0.52 s）。";
    QTest::newRow("after a name") << "「a.txt」は数ではありません: x"
                                  << "「a.txt」は数ではありません: x。";
    QTest::newRow("every line") << "2 行目: 空です\n3 行目: 空です  "
                                << "2 行目: 空です。\n3 行目: 空です。";
    QTest::newRow("english") << "The fit ended (0.5 s)"
                             << "The fit ended (0.5 s).";
    QTest::newRow("ended already") << "保存しますか。\nDone.\n読めません！"
                                   << "保存しますか。\nDone.\n読めません！";
    QTest::newRow("a list follows") << "相関行列:"
                                    << "相関行列:";
    QTest::newRow("empty lines") << "\n"
                                 << "\n";
  }
  void sentencesEnd() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(EndedSentences(text), shown);
  }

  // The window's own sentences in its status line and boxes end in 「。」,
  // never in the "." of the main window's messages; a range is no sentence.
  void windowSentencesEndInFullStops() {
    TAnalysisWindow window;
    TModalAnswerer answerer;
    answerer.ThenPressOk();
    window.StartFit();  // no curve to fit
    QVERIFY(answerer.AllAnswered());
    const QString box = answerer.Boxes().at(0).Text;
    QVERIFY2(box.endsWith(QStringLiteral("ください。")), qPrintable(box));
    auto* status = window.findChild<QLabel*>(QStringLiteral("Status"));
    window.CopyResultTable();
    QCOMPARE(status->text(), QStringLiteral("結果表をコピーしました。"));
    emit window.Chart()->RangeSelected(300, 350);
    QCOMPARE(status->text(), QStringLiteral("範囲 300 K – 350 K"));
    QCOMPARE(answerer.Unexpected(), 0);
  }
};

QTEST_MAIN(AnalysisLookTest)
#include "analysis_look_test.moc"
