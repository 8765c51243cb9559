// The main window at start and the runs it starts: a completed run, a refused
// field, a failed temperature check, a failure while a point is computed and
// the overflow report.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "app/error_display.h"
#include "app/run_batch.h"
#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {
// Peak texts of the default run, shared by defaultRun and refusedField. They are compared as text,
// so a change in the last of the current's 15 digits already fails a test.
const QString DefaultPeakTemperature = QStringLiteral("378");
const QString DefaultPeakCurrent = QStringLiteral("1.37229265823675E-11");
}  // namespace

// Qt Test calls the private slots as tests; a slot ending in _data supplies the rows for its
// namesake. Every test builds its own TWindows, so no field texts, listing or peaks carry over to
// the next. Where a test has both, the TModalAnswerer is declared after the TWindows: it is
// destroyed first, and its timer stops while the form still exists.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The box shows the listing's bytes decoded up to the first zero byte,
  // whether the lines came one by one or in batches.
  void listingBoxShowsTheListingBytes() {
    // The first listing has multi-byte text and an empty last line. In the second a zero byte sits
    // inside a line, and the explicit length 3 keeps it: a plain literal would end at "a". The
    // third is a zero byte alone.
    const std::vector<std::vector<std::string>> listings = {
        {"温度 [K]   放出電流Itsc [A]", " 200   1e-12", ""},
        {"first", std::string("a\0b", 3), "温度 after the zero byte"},
        {std::string(1, '\0')}};
    for (const std::vector<std::string>& listing : listings) {
      TWindows windows;
      TForm1& form = windows.Main();
      // A new form already holds one empty line, as startState checks; without this call it would
      // be part of the compared text.
      form.ClearListing();
      TRunBatch batch;
      for (std::size_t i = 0; i < listing.size(); ++i) {
        // Even lines go straight to the form, odd ones are gathered and follow after the loop, so
        // three lines arrive in the order 0, 2, 1. With a single line the batch stays empty and is
        // added all the same.
        if (i % 2 == 0) {
          form.AddListingLine(listing[i]);
        } else {
          batch.AddLine(listing[i]);
        }
      }
      // The odd lines as a batch at the end.
      form.AddRunBatch(std::move(batch));
      windows.Click("Button4");  // a command shows what was gathered
      // The expected text comes from the form's own listing, so this compares the box with the
      // stored bytes and does not judge the order of the lines.
      QString expected = QString::fromStdString(form.Listing().ShownText());
      // A stored line ends in CR LF, while the box has no line end after its last line:
      // "a\r\nb\r\n" is compared as "a\nb". A text cut at a zero byte can lack the final CR LF,
      // hence the condition.
      if (expected.endsWith(QStringLiteral("\r\n"))) expected.chop(2);
      QCOMPARE(windows.Memo()->toPlainText(), expected.replace(QStringLiteral("\r\n"), "\n"));
    }
  }

  void startState() {
    TWindows windows;
    TForm1& form = windows.Main();
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Thermally Stimulated Current Technique ( TSC法 ) "));
    QCOMPARE(form.frameGeometry(), QRect(344, 169, 689, 495));
    QCOMPARE(windows.Find<QTabWidget>("PageControl1")->currentWidget()->objectName(),
             QStringLiteral("TabSheet1"));
    // Edit8 and Edit9 are left out because they start with texts. Edit10 and Edit11 receive the
    // peak of a run, yet they are not read-only either.
    for (const char* name :
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit10", "Edit11"}) {
      QVERIFY2(windows.Field(name)->text().isEmpty(), name);
      QVERIFY2(!windows.Field(name)->isReadOnly(), name);
    }
    QCOMPARE(windows.Field("Edit8")->text(), QStringLiteral("0.05"));
    QCOMPARE(windows.Field("Edit9")->text(), QStringLiteral("1"));
    // One empty line, saved as CR LF.
    QCOMPARE(form.Listing().Bytes(), std::string("\r\n"));
    // The final CR LF opens no further line in the box: one stored line end is shown as one empty
    // line, not two.
    QCOMPARE(windows.Memo()->lineCount(), 1);
    QVERIFY(windows.Memo()->toPlainText().isEmpty());
    QCOMPARE(windows.Chart()->PointCount(), 0);
    for (int bar : {1, 2}) {
      QCOMPARE(windows.Bar(bar)->value(), 0);
      QCOMPARE(windows.Bar(bar)->minimum(), 0);
      QCOMPARE(windows.Bar(bar)->maximum(), 100);
      QVERIFY(!windows.Bar(bar)->isTextVisible());
    }
    QVERIFY(form.FileName.isEmpty());
    // TWindows builds the history form together with the main one but shows just the main one.
    QVERIFY(!windows.History().isVisible());
  }

  // The rectangle is in the parent's coordinates: Edit1 at (96, 40) inside GroupBox1 at (16, 16)
  // stands at (112, 56) on its tab page. The row name repeats the object name, so a failure says
  // which control is wrong.
  void controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::newRow("PageControl1") << "PageControl1"
                                  << "ClientArea" << QRect(0, 8, 681, 441) << "";
    QTest::newRow("Label1") << "Label1"
                            << "TabSheet1" << QRect(456, 8, 48, 12) << "計算結果";
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "TabSheet1" << QRect(16, 16, 265, 361) << "パラメータ";
    QTest::newRow("Button1") << "Button1"
                             << "TabSheet1" << QRect(32, 384, 73, 25) << "実 行";
    QTest::newRow("Button2") << "Button2"
                             << "TabSheet1" << QRect(112, 384, 73, 25) << "保 存";
    QTest::newRow("Button3") << "Button3"
                             << "TabSheet1" << QRect(192, 384, 73, 25) << "クリア";
    // The empty text is not compared for this control: the test checks the text of labels,
    // buttons, group boxes and line edits.
    QTest::newRow("Memo1") << "Memo1"
                           << "TabSheet1" << QRect(304, 32, 353, 345) << "";
    QTest::newRow("Label16") << "Label16"
                             << "TabSheet1" << QRect(480, 392, 36, 12) << "処理中";
    QTest::newRow("ProgressBar1") << "ProgressBar1"
                                  << "TabSheet1" << QRect(528, 392, 134, 13) << "";
    QTest::newRow("Label2") << "Label2"
                            << "GroupBox1" << QRect(16, 24, 115, 12) << "活性化エネルギー　Ｅｔ";
    QTest::newRow("Edit1") << "Edit1"
                           << "GroupBox1" << QRect(96, 40, 97, 20) << "";
    QTest::newRow("Label9") << "Label9"
                            << "GroupBox1" << QRect(200, 48, 30, 12) << "[ eV ]";
    QTest::newRow("Label3") << "Label3"
                            << "GroupBox1" << QRect(16, 72, 84, 12) << "脱出周波数　νｔ";
    QTest::newRow("Label4") << "Label4"
                            << "GroupBox1" << QRect(16, 120, 107, 12) << "トラップの面密度　Ｎｔ";
    QTest::newRow("Label11") << "Label11"
                             << "GroupBox1" << QRect(200, 144, 43, 12) << "[ cm-2 ]";
    QTest::newRow("Label5") << "Label5"
                            << "GroupBox1" << QRect(16, 168, 70, 12) << "開始温度　Ｔｏ";
    QTest::newRow("Label6") << "Label6"
                            << "GroupBox1" << QRect(16, 216, 70, 12) << "終了温度　Ｔｅ";
    QTest::newRow("Label7") << "Label7"
                            << "GroupBox1" << QRect(16, 264, 56, 12) << "昇温率　β";
    QTest::newRow("Label14") << "Label14"
                             << "GroupBox1" << QRect(200, 288, 47, 12) << "[ K/min ]";
    QTest::newRow("Label8") << "Label8"
                            << "GroupBox1" << QRect(16, 312, 65, 12) << "電極面積　Ｓ";
    QTest::newRow("Edit7") << "Edit7"
                           << "GroupBox1" << QRect(96, 328, 97, 20) << "";
    QTest::newRow("Label15") << "Label15"
                             << "GroupBox1" << QRect(200, 336, 40, 12) << "[ mm2 ]";
    QTest::newRow("Chart1") << "Chart1"
                            << "TabSheet2" << QRect(0, 0, 513, 417) << "";
    QTest::newRow("Label22") << "Label22"
                             << "TabSheet2" << QRect(536, 72, 83, 12) << "ピーク温度 [ K ]";
    QTest::newRow("Edit10") << "Edit10"
                            << "TabSheet2" << QRect(536, 88, 121, 20) << "";
    QTest::newRow("Label23") << "Label23"
                             << "TabSheet2" << QRect(536, 128, 84, 12) << "ピーク電流 [ A ]";
    QTest::newRow("Edit11") << "Edit11"
                            << "TabSheet2" << QRect(536, 144, 121, 20) << "";
    QTest::newRow("Label18") << "Label18"
                             << "TabSheet2" << QRect(528, 376, 36, 12) << "処理中";
    QTest::newRow("ProgressBar2") << "ProgressBar2"
                                  << "TabSheet2" << QRect(528, 392, 134, 13) << "";
    QTest::newRow("GroupBox2") << "GroupBox2"
                               << "TabSheet3" << QRect(32, 24, 609, 81) << "積分精度";
    // For a line edit the text column is its content at start, so this row also depends on a full
    // stop as the decimal separator.
    QTest::newRow("Edit8") << "Edit8"
                           << "GroupBox2" << QRect(32, 32, 105, 20) << "0.05";
    QTest::newRow("Button4") << "Button4"
                             << "GroupBox2" << QRect(152, 32, 65, 25) << "変 更";
    QTest::newRow("Label17") << "Label17"
                             << "GroupBox2" << QRect(248, 32, 201, 12)
                             << "※ 基本的に変更しなくても構いません。";
    QTest::newRow("Label19") << "Label19"
                             << "GroupBox2" << QRect(264, 56, 328, 12)
                             << "値を小さくすれば精度は上がりますが、処理時間が長くなります。";
    QTest::newRow("GroupBox3") << "GroupBox3"
                               << "TabSheet3" << QRect(32, 120, 609, 81) << "温度間隔";
    QTest::newRow("Edit9") << "Edit9"
                           << "GroupBox3" << QRect(32, 32, 105, 20) << "1";
    QTest::newRow("Button5") << "Button5"
                             << "GroupBox3" << QRect(152, 32, 65, 25) << "変 更";
    QTest::newRow("Label20") << "Label20"
                             << "GroupBox3" << QRect(248, 32, 232, 12)
                             << "※ 計算する温度範囲の間隔を指定できます。";
    QTest::newRow("Label21") << "Label21"
                             << "GroupBox3" << QRect(264, 56, 291, 12)
                             << "あまり小さい値を入力すると計算結果が見づらくなります。";
  }
  // Runs once per row with a new window. The rows mix several control types, so the control is
  // looked up as a plain QWidget and then cast for the checks that depend on its type.
  void controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    TWindows windows;
    auto* control = windows.Main().findChild<QWidget*>(name);
    // A failed QVERIFY returns from the test, so the null pointer is not used below.
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      // Labels size themselves to their text: the place is fixed, the size
      // is at least the designed one.
      QCOMPARE(label->pos(), rect.topLeft());
      QVERIFY(label->width() >= rect.width() && label->height() >= rect.height());
      QCOMPARE(label->text(), text);
      QVERIFY2(label->width() >= label->sizeHint().width(), "the label cuts its text");
    } else {
      QCOMPARE(control->geometry(), rect);
    }
    // A cast to another type gives null, so a control passes through at most one of these three
    // comparisons.
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), text);
    if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), text);
    if (auto* field = qobject_cast<QLineEdit*>(control)) QCOMPARE(field->text(), text);
  }

  void tabsMenuAndSettings() {
    TWindows windows;
    auto* pages = windows.Find<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 3);
    const QStringList captions = {"計 算", "グ ラ フ", "設 定"};
    const QStringList names = {"TabSheet1", "TabSheet2", "TabSheet3"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(pages->tabText(i), captions[i]);
      QCOMPARE(pages->widget(i)->objectName(), names[i]);
    }
    // The three menus and the analysis menu with their items in order; no shortcut anywhere.
    QMenuBar* bar = windows.Main().menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    // Entries have the form "object name:text". A separator has neither, so it appears as ":".
    const QList<QPair<QString, QStringList>> menus = {
        {"File1:ファイル",
         {"Open1:開く", "Save1:計算結果を保存", "N4:デフォルトパラメータ", "Exit1:終了"}},
        {"Show1:表示",
         {"About1:バージョン情報", "N5:更新履歴等", ":", "LanguageJapanese1:日本語",
          "LanguageEnglish1:English"}},
        {"N1:実行", {"N2:計算実行", "N3:オールクリア"}},
        {"Analysis1:解析",
         {"AnalysisWindow1:解析ウィンドウ", "OpenMeasured1:測定曲線を開く",
          "BandModel1:バンドモデル..."}}};
    // Comparing the counts first keeps the index loop below within both lists.
    QCOMPARE(bar->actions().size(), menus.size());
    for (int i = 0; i < menus.size(); ++i) {
      QMenu* menu = bar->actions()[i]->menu();
      QVERIFY(menu != nullptr);
      QCOMPARE(menu->objectName() + ":" + menu->title(), menus[i].first);
      QStringList items;
      for (QAction* action : menu->actions()) {
        items << action->objectName() + ":" + action->text();
        QVERIFY(action->shortcut().isEmpty());
        // The language items alone are checked, the one in use (Japanese).
        const bool language = action->objectName().startsWith(QLatin1String("Language"));
        QVERIFY(action->isEnabled() && action->isVisible());
        QCOMPARE(action->isCheckable(), language);
        QCOMPARE(action->isChecked(), action->objectName() == QLatin1String("LanguageJapanese1"));
      }
      QCOMPARE(items, menus[i].second);
    }
    // The listing box: read-only, vertical scroll bar, word wrap.
    TListingView* memo = windows.Memo();
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->wordWrap());
    // A proportional Japanese gothic face at 12 pixels; Label1 maroon.
    const QFont font = windows.Field("Edit1")->font();
    QCOMPARE(font.pixelSize(), 12);
    // families() returns the names asked for, not the face found, so this holds on a machine
    // without the font too.
    QCOMPARE(font.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    QVERIFY(font.families().contains(QStringLiteral("IPAPGothic")));
    auto* label1 = windows.Find<QLabel>("Label1");
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QCOMPARE(label1->font(), font);
    // Label2 has the window's own text colour, which shows that the maroon is not set for the
    // whole form.
    QCOMPARE(windows.Find<QLabel>("Label2")->palette().color(QPalette::WindowText),
             windows.Main().palette().color(QPalette::WindowText));
    // The icon: 32 x 32.
    QVERIFY(!windows.Main().windowIcon().isNull());
    QVERIFY(windows.Main().windowIcon().availableSizes().contains(QSize(32, 32)));
  }

  // Compares neighbours in the focus chain: the eleven widgets give ten pairs. A widget inserted
  // between two of them is noticed if it can take the focus.
  void tabOrder() {
    TWindows windows;
    QWidget* expected[] = {windows.Field("Edit1"),
                           windows.Field("Edit2"),
                           windows.Field("Edit3"),
                           windows.Field("Edit4"),
                           windows.Field("Edit5"),
                           windows.Field("Edit6"),
                           windows.Field("Edit7"),
                           windows.Find<QPushButton>("Button1"),
                           windows.Find<QPushButton>("Button2"),
                           windows.Find<QPushButton>("Button3"),
                           windows.Memo()};
    for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
      // The chain also holds widgets that take no focus, such as labels. They are passed over, as
      // the Tab key does.
      QWidget* next = expected[i]->nextInFocusChain();
      while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
      QCOMPARE(next, expected[i + 1]);
    }
    // This pair and the next are compared without passing over anything, so the second widget must
    // follow directly in the chain.
    QWidget* afterEdit8 = windows.Field("Edit8")->nextInFocusChain();
    QCOMPARE(afterEdit8, windows.Find<QPushButton>("Button4"));
    QCOMPARE(windows.Field("Edit10")->nextInFocusChain(), windows.Field("Edit11"));
  }

  void windowScrollsAndNothingStretches() {
    TWindows windows;
    TForm1& form = windows.Main();
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QVERIFY(scroll != nullptr);
    // 300 x 200 is smaller than the page control's 681 x 441, so both scroll bars are needed. The
    // pending layout events must be handled before the bars are read.
    form.resize(300, 200);
    QApplication::processEvents();
    QVERIFY(scroll->horizontalScrollBar()->isVisible());
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QCOMPARE(windows.Find<QTabWidget>("PageControl1")->geometry(), QRect(0, 8, 681, 441));
    // Now the window is larger than its content in both directions, and the controls must still
    // keep their designed rectangles.
    form.resize(1200, 900);
    QApplication::processEvents();
    QCOMPARE(windows.Find<QTabWidget>("PageControl1")->geometry(), QRect(0, 8, 681, 441));
    QCOMPARE(windows.Memo()->geometry(), QRect(304, 32, 353, 345));
  }

  // Run by the button on the calculation tab and by the menu item while the
  // graph tab is shown: the same completed run.
  void defaultRun_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("button 実 行") << false;
    QTest::newRow("menu 計算実行 on the graph tab") << true;
  }
  // Both rows start from the default parameters and share all the checks after the run, so the way
  // it was started must leave no trace in the results.
  void defaultRun() {
    QFETCH(bool, byMenu);
    TWindows windows;
    // The answerer must exist before the run starts: a box would hold the call in its own loop
    // until something closes it. Nothing is queued here, so a box would be rejected and counted by
    // Unexpected().
    TModalAnswerer answerer;
    windows.Choose("N4");
    if (byMenu) {
      // Index 1 is TabSheet2, the graph tab.
      windows.Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
      windows.Choose("N2");
    } else {
      windows.Click("Button1");
    }
    QCOMPARE(answerer.Unexpected(), 0);
    // 12 head lines and 201 rows: from 200 to 400 in steps of 1 with both ends included, (400 -
    // 200) / 1 + 1 = 201.
    QCOMPARE(windows.ListingLineCount(), 213);
    QCOMPARE(windows.Memo()->lineCount(), 213);
    // The box shows the listing line by line: the table header, then the rows.
    const QStringList lines =
        QString::fromStdString(windows.Main().Listing().ShownText()).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after the last CR LF, so 213 lines give 214 pieces and the
    // text is in 0 to 212.
    QCOMPARE(lines.size(), 214);
    QVERIFY(lines[213].isEmpty());
    QCOMPARE(windows.Memo()->lineText(11), QStringLiteral("温度 [K]   放出電流Itsc [A]"));
    QVERIFY(windows.Memo()->lineText(12).startsWith(" 200        "));
    // Samples the first line, the table header, the first row and the last row.
    for (int line : {0, 11, 12, 212}) {
      QCOMPARE(windows.Memo()->lineText(line), lines[line]);
    }
    QCOMPARE(windows.Chart()->PointCount(), 201);
    QCOMPARE(windows.Field("Edit10")->text(), DefaultPeakTemperature);
    QCOMPARE(windows.Field("Edit11")->text(), DefaultPeakCurrent);
    QCOMPARE(windows.Bar(1)->value(), 100);
    QCOMPARE(windows.Bar(2)->value(), 100);
    // The fields keep their texts.
    QCOMPARE(windows.Main().InputTexts(), DefaultInputTexts);
  }

  void secondRunReplacesTheFirst() {
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    windows.Click("Button1");
    // The keys count from zero, so 3 and 4 are Edit4 and Edit5, the start and end temperatures.
    windows.SetInputTexts(DefaultsWith({{3, "300"}, {4, "310"}}));
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    // 300 to 310 gives 11 rows. Had the first run's 213 lines been kept, there would be 236.
    QCOMPARE(windows.ListingLineCount(), 12 + 11);
    QCOMPARE(windows.Memo()->lineCount(), 23);
    QCOMPARE(windows.Chart()->PointCount(), 11);
    // The default curve peaks at 378, above this range, so the largest current is at the last
    // point.
    QCOMPARE(windows.Field("Edit10")->text(), QStringLiteral("310"));
    QCOMPARE(windows.Bar(1)->value(), 100);
  }

  // A field that is not a number: the error box of the application with its
  // title and full stop; nothing of the run, the peak of the run before stays.
  void refusedField() {
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    // A completed run comes first, so that there are a listing, a chart and a peak on which the
    // refused run can show its effect.
    windows.Click("Button1");
    // The text begins with a valid number, so it is refused only if the whole field has to be a
    // number.
    windows.Field("Edit2")->setText(QStringLiteral("1e8x"));
    // Queued before the click, because the click does not return until the box is closed.
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    // Also guards the access to the first element just below.
    QCOMPARE(answerer.Boxes().size(), std::size_t{1});
    const TBoxSeen& box = answerer.Boxes()[0];
    QCOMPARE(box.Title, ErrorBoxTitle());
    QCOMPARE(box.Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QVERIFY(box.HasOk);
    QCOMPARE(box.ButtonCount, 1);
    QVERIFY2(box.Text.endsWith(u'.') && box.Text.contains(QStringLiteral("1e8x")),
             qPrintable(box.Text));
    // The 213 lines of the first run were gone when the box appeared, so a run clears the listing
    // before it reports a refused field.
    QVERIFY(box.ListingShown.isEmpty());
    QCOMPARE(windows.Main().Listing().Bytes(), std::string());
    QCOMPARE(windows.Chart()->PointCount(), 0);
    QCOMPARE(windows.Field("Edit10")->text(), DefaultPeakTemperature);
    QCOMPARE(windows.Field("Edit11")->text(), DefaultPeakCurrent);
    // The first run left both bars at 100; the refused one has put them back.
    QCOMPARE(windows.Bar(1)->value(), 0);
    QCOMPARE(windows.Bar(2)->value(), 0);
    // The window goes on: the next run works.
    windows.Field("Edit2")->setText(QStringLiteral("1e8"));
    // No answer is queued for this run, so a box would be counted and the last check would fail.
    windows.Click("Button1");
    QCOMPARE(windows.ListingLineCount(), 213);
    QCOMPARE(answerer.Unexpected(), 0);
  }

  // A failed temperature check: the program's own box "エラー", owned by the
  // window, no icon, one OK; the head lines stay.
  void failedTemperatureCheck() {
    TWindows windows;
    TModalAnswerer answerer;
    // The start lies above the end. Both are valid numbers, so the fields are accepted and the
    // head is written before the check fails.
    windows.SetInputTexts(DefaultsWith({{3, "400"}, {4, "200"}}));
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Boxes().size(), std::size_t{1});
    const TBoxSeen& box = answerer.Boxes()[0];
    QCOMPARE(box.Title, QStringLiteral("エラー"));
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.ButtonCount, 1);
    QVERIFY(box.HasOk);
    QCOMPARE(box.Parent, &windows.Main());
    QVERIFY(!box.Text.isEmpty() && !box.Text.endsWith(u'.'));
    // The head was on show while the box was.
    QCOMPARE(box.ListingShown.split(u'\n').size(), 12);
    QCOMPARE(windows.ListingLineCount(), 12);
    QCOMPARE(windows.Memo()->lineCount(), 12);
    QCOMPARE(windows.Chart()->PointCount(), 0);
    // This window has had no run before, so there is no earlier peak to keep, unlike in
    // refusedField.
    QVERIFY(windows.Field("Edit10")->text().isEmpty());
    QCOMPARE(windows.Bar(1)->value(), 0);
    QCOMPARE(windows.Bar(2)->value(), 0);
  }

  // An overflow while a point is computed ends the run after 252 points: the
  // rows and points before it and their peak stay, the bars stay at 0.
  void failureWhileComputing() {
    TWindows windows;
    TModalAnswerer answerer;
    // A full run from 200 to 600 would have 401 points. The 252 points reached cover 200 to 451,
    // so the failure comes at 452.
    windows.SetInputTexts(DefaultsWith({{2, "1e290"}, {4, "600"}, {5, "-2"}, {6, "1e10"}}));
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    // A single box also means that the exponential's own overflow report did not appear before the
    // failure.
    QCOMPARE(answerer.Boxes().size(), std::size_t{1});
    const TBoxSeen& box = answerer.Boxes()[0];
    QCOMPARE(box.Text, QStringLiteral("浮動小数点数のオーバーフロー."));
    QCOMPARE(box.Title, ErrorBoxTitle());
    QCOMPARE(box.Icon, QMessageBox::Critical);
    // Every line written before the failure was on show with the box.
    QCOMPARE(box.ListingShown.split(u'\n').size(), 12 + 252);
    QCOMPARE(windows.ListingLineCount(), 12 + 252);
    QCOMPARE(windows.Chart()->PointCount(), 252);
    QVERIFY(!windows.Field("Edit10")->text().isEmpty());
    QCOMPARE(windows.Bar(1)->value(), 0);
    QCOMPARE(windows.Bar(2)->value(), 0);
  }

  // An overflowing exponential is reported once per run, in an
  // application-modal box titled with the program's file name; the run goes on.
  void overflowReportedOncePerRun() {
    TWindows windows;
    TModalAnswerer answerer;
    // The same end temperature and heating rate as in failureWhileComputing but without its huge
    // values: here the overflow is reported and the run still completes.
    windows.SetInputTexts(DefaultsWith({{4, "600"}, {5, "-2"}}));
    // One OK is queued per run. A second box in the same run would find the queue empty and raise
    // Unexpected(), and a run without a box would leave an answer unused, so the checks below
    // prove one report per run.
    for (int run = 0; run < 2; ++run) {
      answerer.ThenPressOk();
      windows.Click("Button1");
    }
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(answerer.Boxes().size(), std::size_t{2});
    for (const TBoxSeen& box : answerer.Boxes()) {
      QCOMPARE(box.Text, QStringLiteral("exp: OVERFLOW error"));
      QCOMPARE(box.Title, ProgramFileName());
      QCOMPARE(box.Icon, QMessageBox::Critical);
      QCOMPARE(box.Modality, Qt::ApplicationModal);
      QCOMPARE(box.ButtonCount, 1);
      // The rows before the overflowing point were on show.
      QVERIFY(box.ListingShown.split(u'\n').size() > 12);
    }
    // 200 to 600 gives 401 rows. They are those of the second run alone, which replaced the first.
    QCOMPARE(windows.ListingLineCount(), 12 + 401);
    QCOMPARE(windows.Chart()->PointCount(), 401);
    // The overflowed current counts as the largest value, so the peak field shows infinity as
    // text.
    QCOMPARE(windows.Field("Edit11")->text(), QStringLiteral("INF"));
    QCOMPARE(windows.Bar(1)->value(), 100);
  }

  // Equal temperatures pass the temperature check, and (300 - 300) / 1 + 1 leaves a single row,
  // whose temperature is then the peak.
  void oneRowWhenStartEqualsEnd() {
    TWindows windows;
    TModalAnswerer answerer;
    windows.SetInputTexts(DefaultsWith({{3, "300"}, {4, "300"}}));
    windows.Click("Button1");
    QCOMPARE(windows.ListingLineCount(), 13);
    QCOMPARE(windows.Chart()->PointCount(), 1);
    QCOMPARE(windows.Field("Edit10")->text(), QStringLiteral("300"));
  }
};

// Supplies main() with the application object and runs the slots. The .moc file has to be included
// after the class because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
