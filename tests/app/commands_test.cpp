// The small commands: Clear, default parameters, the two Change buttons,
// Exit, the history window and the version box.
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include "app/version_box.h"
#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// Each test builds its own TWindows, drives it through the object names of its controls and menu
// items, and checks what the windows then show. For the clear and default-parameter tests StateOf
// gathers the visible results into one comparable snapshot, so a side effect on another part of
// the display fails the comparison too. Where a modal box is expected, its answer is queued on
// TModalAnswerer before the command, because the command does not come back until the box is
// closed. Where none is expected, Unexpected() must still be 0 at the end.
struct TShownState {
  TInputTexts Fields;
  QString Peak1, Peak2;
  std::string Listing;
  int Points = 0, Bar1 = 0, Bar2 = 0;
  bool operator==(const TShownState&) const = default;
};

// The values fill TShownState by position, so their order must follow its members. Swapping the
// two peaks or the two bars would still compile, as their types are equal.
TShownState StateOf(TWindows& windows) {
  return {windows.Main().InputTexts(),     windows.Field("Edit10")->text(),
          windows.Field("Edit11")->text(), windows.Main().Listing().Bytes(),
          windows.Chart()->PointCount(),   windows.Bar(1)->value(),
          windows.Bar(2)->value()};
}

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // The button and the menu item clear the same things after a run, and
  // leave the settings fields, also when they were edited, and FileName.
  void clearAfterRun_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("button クリア") << false;
    QTest::newRow("menu オールクリア") << true;
  }
  void clearAfterRun() {
    QFETCH(bool, byMenu);
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    // 0.5 differs from the default 0.05, so a clear that wrote the default back would be noticed.
    // It is set before the run, while Button5 comes after it, because an empty Edit9 would stop
    // the run.
    windows.Field("Edit8")->setText(QStringLiteral("0.5"));
    windows.Click("Button1");
    windows.Click("Button5");
    windows.Main().FileName = QStringLiteral("/tmp/kept.txt");
    if (byMenu)
      windows.Choose("N3");
    else
      windows.Click("Button3");
    const TShownState state = StateOf(windows);
    // Indices count from 0: index 7 is Edit8 with the typed 0.5, and index 8 is Edit9, which
    // Button5 had already emptied. The first seven are what the clear has to empty.
    const TInputTexts fields = {"", "", "", "", "", "", "", "0.5", ""};
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(state, (TShownState{fields, "", "", "", 0, 0, 0}));
    // The snapshot holds the listing's bytes and not the text box, so the box is checked
    // separately.
    QCOMPARE(windows.Memo()->toPlainText(), QString());
    QCOMPARE(windows.Main().FileName, QStringLiteral("/tmp/kept.txt"));
    QCOMPARE(answerer.Unexpected(), 0);
  }

  void clearAtStartRemovesTheEmptyLineOnly() {
    TWindows windows;
    // The expected state is the starting one with just the listing emptied, so the test also fails
    // if the clear touches fields, chart or bars.
    TShownState expected = StateOf(windows);
    expected.Listing.clear();
    windows.Click("Button3");
    QCOMPARE(StateOf(windows), expected);
  }

  // Default parameters overwrite the nine fields and leave the last run on show.
  void defaultParameters() {
    TWindows windows;
    TModalAnswerer answerer;
    // Indices 3 and 4 are overridden so that the run on show differs from one with the defaults. A
    // command that ran the simulation again would change the snapshot.
    windows.SetInputTexts(DefaultsWith({{3, "300"}, {4, "310"}}));
    windows.Click("Button1");
    TShownState expected = StateOf(windows);
    // Nine texts unlike the defaults, put in after the snapshot, reveal a field the command fails
    // to overwrite.
    windows.SetInputTexts({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    windows.Choose("N4");
    expected.Fields = DefaultInputTexts;
    QCOMPARE(StateOf(windows), expected);
    // A literal value is compared as well, since the check above would follow a change of
    // DefaultInputTexts unnoticed.
    QCOMPARE(windows.Field("Edit8")->text(), QStringLiteral("0.05"));
    QCOMPARE(answerer.Unexpected(), 0);
  }

  // Each Change button empties its own field only; the next run then stops at
  // reading that field.
  void changeButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("emptied");
    // The number is the zero-based index into the nine input texts, so Edit8 is 7 and Edit9 is 8.
    QTest::newRow("Button4 integration step") << "Button4" << 7;
    QTest::newRow("Button5 temperature interval") << "Button5" << 8;
  }
  void changeButtons() {
    QFETCH(QString, button);
    QFETCH(int, emptied);
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    windows.Click(qPrintable(button));
    TInputTexts expected = DefaultInputTexts;
    expected[static_cast<std::size_t>(emptied)].clear();
    QCOMPARE(windows.Main().InputTexts(), expected);
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Boxes().at(0).Icon, QMessageBox::Critical);
    QCOMPARE(windows.Main().Listing().Bytes(), std::string());
  }

  // Exit closes the main window, which ends the message loop with exit code 0,
  // also with the history window shown.
  void exitWithHistoryShown() {
    TWindows windows;
    windows.Choose("N5");
    QVERIFY(windows.History().isVisible());
    // The zero timer fires once exec() below is running. Choosing Exit directly would ask a loop
    // to quit that has not started, and that request would be lost.
    QTimer::singleShot(0, [&] { windows.Choose("Exit1"); });
    // Should the loop go on, it is ended with another code after a while.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    // After 5000 ms the loop ends with 3, so a broken Exit fails the comparison with 0 instead of
    // hanging the test.
    fallback.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!windows.Main().isVisible());
  }

  void historyWindow() {
    TWindows windows;
    TForm2& history = windows.History();
    QVERIFY(!history.isVisible());
    windows.Choose("N5");
    QVERIFY(history.isVisible());
    QCOMPARE(history.windowTitle(), QStringLiteral("更新履歴"));
    QCOMPARE(history.frameGeometry(), QRect(247, 328, 523, 305));
    auto* memo = history.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* close = history.findChild<QPushButton*>(QStringLiteral("Button1"));
    // QVERIFY leaves the function on failure, so the pointers are not used below when a child is
    // not found.
    QVERIFY(memo != nullptr && close != nullptr);
    QCOMPARE(close->text(), QStringLiteral("閉じる"));
    QCOMPARE(close->geometry(), QRect(424, 248, 75, 25));
    QCOMPARE(memo->geometry(), QRect(8, 8, 497, 233));
    QVERIFY(memo->isReadOnly());
    // With both scroll bars off a user gets no bar to reach overflowing text, which is why the fit
    // of the lines is measured further down.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QStringList lines = memo->toPlainText().split(u'\n');
    // The exact count comes first because the checks below index the lines up to 16.
    QCOMPARE(lines.size(), 17);
    const QString wide(QChar(0x3000));
    QCOMPARE(lines[0], wide);
    // The pair of conditions means exactly two leading wide spaces (U+3000): the line starts with
    // two, and the character at index 2 is another one. The checks below use the same pattern with
    // 1, 30 and 35.
    for (int i : {1, 5}) QVERIFY(lines[i].startsWith(wide + wide) && lines[i][2] != wide[0]);
    for (int i : {2, 3, 4, 6}) QVERIFY(lines[i].startsWith(wide) && lines[i][1] != wide[0]);
    for (int i = 1; i <= 6; ++i) QVERIFY(lines[i].size() <= 47);
    for (int i : {7, 11, 12}) QVERIFY(lines[i].isEmpty());
    QVERIFY(lines[8].startsWith(wide.repeated(30)) && lines[8][30] != wide[0]);
    QVERIFY(lines[8].endsWith(wide) && lines[8].contains(wide.repeated(3)));
    QCOMPARE(lines[9], wide.repeated(6));
    QVERIFY(lines[10].startsWith(wide.repeated(35)) && lines[10][35] != wide[0]);
    QVERIFY(lines[10].contains(wide.repeated(4)));
    QCOMPARE(lines[13], QStringLiteral("　・更新履歴"));
    QCOMPARE(
        lines[14],
        QStringLiteral("　　　２００１．５．１４　Ver.1.0　　　とりあえず一通り使えます。（笑）"));
    QCOMPARE(lines[15], QStringLiteral("　　　２００１．５．　８　Ver.0.8　　　設定項目を追加。"));
    QCOMPARE(lines[16], QStringLiteral("　　　２００１．４．３０　Ver.0.1　　　開発着手。　"));
    // Every line stands on one line of the box, and the last one inside it.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      // The box wraps at its width, so a line that is too long would be laid out as two or more
      // and fail here.
      QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    // cursorRect is in viewport coordinates, so its bottom can be compared directly with the
    // viewport's height.
    QVERIFY(memo->cursorRect(end).bottom() < memo->viewport()->height());

    // "閉じる" hides it; showing it again finds it where it was left.
    history.move(100, 120);
    // The position is read back rather than assumed to be (100, 120), since the window system may
    // place the window elsewhere.
    const QPoint movedTo = history.pos();
    close->click();
    QVERIFY(!history.isVisible());
    windows.Choose("N5");
    QVERIFY(history.isVisible());
    QCOMPARE(history.pos(), movedTo);
    // The close box hides it too, and the main window stays.
    history.close();
    QVERIFY(!history.isVisible());
    QVERIFY(windows.Main().isVisible());
    // Choosing the item twice shows that it does not toggle: the second choice must leave the
    // visible window shown.
    windows.Choose("N5");
    windows.Choose("N5");
    QVERIFY(history.isVisible());
  }

  void versionBox() {
    TWindows windows;
    TModalAnswerer answerer;
    answerer.ThenPressOk();
    windows.Choose("About1");
    QVERIFY(answerer.AllAnswered());
    const TBoxSeen& box = answerer.Boxes().at(0);
    QCOMPARE(box.Title, QStringLiteral("バージョン情報"));
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.ButtonCount, 1);
    QCOMPARE(box.Parent, &windows.Main());
    // This ties the box to VersionText(), so the checks of the lines below hold for that
    // function's text too.
    QCOMPARE(box.Text, VersionText());
    QVERIFY(!box.Text.contains(u'\r'));
    const QStringList lines = box.Text.split(u'\n');
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("TSC法による熱刺激放出電流特性　Ver.1.0"));
    for (int i : {1, 3, 5, 7}) QVERIFY(lines[i].isEmpty());
    QVERIFY(lines[2].startsWith(QStringLiteral(" 製作者　 ")));
    // Three wide spaces and seven plain ones make ten characters, so index 10 is the first one
    // after the indent.
    QVERIFY(lines[4].startsWith(QStringLiteral("　　　       ")) && lines[4][10] != u' ');
    // The indent is one plain space, two wide ones and twenty plain ones, 23 in all, so index 23
    // must hold the first visible character.
    QVERIFY(lines[6].startsWith(QStringLiteral(" 　　") + QString(20, u' ')) &&
            lines[6][23] != u' ');
    QCOMPARE(lines[8], QStringLiteral(" 製作日　 2001.5.14"));
  }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
