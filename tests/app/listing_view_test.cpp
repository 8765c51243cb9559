// The listing box on its own: the text it takes and gives back, scrolling,
// wrapping, selecting and copying, and painting a long listing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/listing_lines.h"
#include "app/listing_view.h"

using tscsim::TListingView;

namespace {

// Lines "line 0" to "line <count - 1>", each ended by CR LF.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Whether some pixel of the rows [top, bottom) is much darker than the
// background: text was painted there.
bool HasInk(const QImage& image, int top, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

// The word at the top left of the box, by a double click.
QString TopLeftWord(TListingView& view) {
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(6, 2));
  return view.selectedText();
}

// A shown box of a fixed size.
std::unique_ptr<TListingView> ShownView(const std::string& text, QSize size = QSize(200, 120)) {
  auto view = std::make_unique<TListingView>();
  view->resize(size);
  view->setListingText(text);
  view->show();
  if (!QTest::qWaitForWindowExposed(view.get())) qWarning("the box was not exposed");
  return view;
}

}  // namespace

class ListingViewTest : public QObject {
  Q_OBJECT

 private slots:
  void textInAndOut_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty: no line") << QByteArray("") << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("no break at the end") << QByteArray("a") << QStringList{"a"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r\r\n") << QStringList{"a", "b", ""};
    QTest::newRow("empty line inside") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("Japanese and U+FFFD")
        << QByteArray("温度 [K]   放出電流Itsc [A]\r\n\xEF\xBF\xBD 200\r\n")
        << QStringList{QStringLiteral("温度 [K]   放出電流Itsc [A]"), QStringLiteral("\uFFFD 200")};
  }
  void textInAndOut() {
    QFETCH(QByteArray, utf8);
    QFETCH(QStringList, lines);
    TListingView view;
    view.setListingText(utf8.toStdString());
    QCOMPARE(view.lineCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i) QCOMPARE(view.lineText(i), lines[i]);
    QCOMPARE(view.toPlainText(), lines.join(u'\n'));
    // Ctrl+A then copy gives the same text, when there is one.
    view.selectAll();
    QCOMPARE(view.hasSelection(), !lines.join(u'\n').isEmpty());
    QCOMPARE(view.selectedText(), lines.join(u'\n'));

    // The same text appended in two pieces, cut anywhere (inside a CR LF
    // too), gives the same lines.
    const std::string text = utf8.toStdString();
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      tscsim::TListingLines pieces;
      pieces.Append(std::string_view(text).substr(0, cut));
      pieces.Append(std::string_view(text).substr(cut));
      TListingView appended;
      appended.setListingLines(std::move(pieces));
      QCOMPARE(appended.toPlainText(), lines.join(u'\n'));
      QCOMPARE(appended.lineCount(), lines.size());
    }
  }

  void readOnlyMemoProperties() {
    const auto view = ShownView("a\r\n");
    QVERIFY(view->isReadOnly());
    QVERIFY(view->wordWrap());
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->focusPolicy() & Qt::StrongFocus, Qt::StrongFocus);
    QCOMPARE(view->viewport()->backgroundRole(), QPalette::Base);
    QVERIFY(view->viewport()->autoFillBackground());
    const QImage image = view->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2),
             view->palette().color(QPalette::Base));
    // Typing changes nothing.
    QTest::keyClicks(view.get(), "xyz");
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    QCOMPARE(view->toPlainText(), QStringLiteral("a"));
  }

  // A click gives the box the focus, and its frame shows it like a field's.
  void clickFocusesAndTheFrameShowsIt() {
    QWidget window;
    auto* view = new TListingView(&window);
    view->setGeometry(10, 10, 200, 120);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 140, 100, 20);
    view->setListingText("a\r\n");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage unfocused = view->grab().toImage();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(view->hasFocus());
    const QImage focused = view->grab().toImage();
    const QPoint leftEdge(0, view->height() / 2);
    QVERIFY(focused.pixel(leftEdge) != unfocused.pixel(leftEdge));
    // Inside the frame nothing changes.
    QCOMPARE(focused.copy(10, 10, 100, 60), unfocused.copy(10, 10, 100, 60));
  }

  // A new text replaces the old one, scrolled to its top and with nothing selected.
  void newTextStartsAtTheTop() {
    const auto view = ShownView(NumberedLines(100));
    view->verticalScrollBar()->setValue(50);
    view->selectAll();
    view->setListingText(NumberedLines(80));
    QCOMPARE(view->firstVisibleLine(), 0);
    QVERIFY(!view->hasSelection());
    QCOMPARE(view->lineText(79), QStringLiteral("line 79"));
  }

  void longLineWrapsAtTheWidth() {
    std::string longLine;
    for (int i = 0; i < 300; ++i) longLine += "1.2345E-20 ";
    const auto view = ShownView(longLine + "\r\nlast\r\n");
    QVERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    // The first line fills the box and more, so the bar can go on to the last.
    QCOMPARE(view->verticalScrollBar()->maximum(), 1);
    const int lineSpacing = view->fontMetrics().lineSpacing();
    const QImage image = view->viewport()->grab().toImage();
    QVERIFY(HasInk(image, 0, lineSpacing + 4));
    QVERIFY(HasInk(image, image.height() - 2 * lineSpacing, image.height()));
    QVERIFY(!HasInk(image.copy(image.width() - 3, 0, 3, image.height()), 0, image.height()));
    // The text is kept whole.
    QCOMPARE(view->lineText(0), QString::fromStdString(longLine));
  }

  void keysScrollByLines_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("expected");  // a number, "max" or "max-page"
    QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 10 << "11";
    QTest::newRow("Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 10 << "9";
    QTest::newRow("Up at the top") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 0 << "0";
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers() << 0 << "page";
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << Qt::KeyboardModifiers() << -1 << "max-page";
    QTest::newRow("Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers() << 500 << "0";
    QTest::newRow("End") << int(Qt::Key_End) << Qt::KeyboardModifiers() << 0 << "max";
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << 500 << "0";
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0
                              << "max";
  }
  void keysScrollByLines() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, from);
    QFETCH(QString, expected);
    const auto view = ShownView(NumberedLines(1000));
    QScrollBar* bar = view->verticalScrollBar();
    const int page = bar->pageStep();
    QVERIFY(page > 1);
    bar->setValue(from < 0 ? bar->maximum() : from);
    QTest::keyClick(view.get(), Qt::Key(key), modifiers);
    const int value = expected == "max"        ? bar->maximum()
                      : expected == "max-page" ? bar->maximum() - page
                      : expected == "page"     ? page
                                               : expected.toInt();
    QCOMPARE(view->firstVisibleLine(), value);
    QVERIFY(!view->hasSelection());
  }

  // At the end of the bar the last line is on show in full: pressing at the
  // bottom-right corner reaches the end of the last line.
  void scrolledToTheEndShowsTheLastLine() {
    const auto view = ShownView(NumberedLines(1000));
    QScrollBar* bar = view->verticalScrollBar();
    QCOMPARE(bar->maximum(), 1000 - bar->pageStep());
    const int lineSpacing = view->fontMetrics().lineSpacing();
    QVERIFY(bar->pageStep() * lineSpacing <= view->viewport()->height());
    QVERIFY((bar->pageStep() + 1) * lineSpacing > view->viewport()->height() - 4);
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QWidget* area = view->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(2, 1));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(area->width() - 1, area->height() - 1));
    const QStringList shown = view->selectedText().split(u'\n');
    QCOMPARE(shown.size(), bar->pageStep());
    QCOMPARE(shown.first(), QStringLiteral("line %1").arg(1000 - bar->pageStep()));
    QCOMPARE(shown.last(), QStringLiteral("line 999"));
  }

  // A line taller than the box comes to the top row by row, going down and
  // going up, and at the end of a text its last row is on show.
  void tallLinesScrollRowByRow() {
    std::string words;
    for (int i = 0; i < 400; ++i) words += "w" + std::to_string(i) + " ";
    const auto view = ShownView("first\r\n" + words + "\r\nafter\r\n");
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(view->firstVisibleLine(), 1);
    QList<int> topWords;
    while (view->firstVisibleLine() == 1 && topWords.size() < 1000) {
      topWords << TopLeftWord(*view).mid(1).toInt();
      QTest::keyClick(view.get(), Qt::Key_Down);
    }
    QCOMPARE(view->firstVisibleLine(), 2);
    QVERIFY(topWords.size() > view->viewport()->height() / view->fontMetrics().lineSpacing());
    QCOMPARE(topWords.first(), 0);
    QVERIFY(std::adjacent_find(topWords.begin(), topWords.end(), std::greater_equal<int>()) ==
            topWords.end());
    QTest::keyClick(view.get(), Qt::Key_Up);
    QCOMPARE(view->firstVisibleLine(), 1);
    QCOMPARE(TopLeftWord(*view).mid(1).toInt(), topWords.last());

    // The same line last: End shows its end.
    view->setListingText("first\r\n" + words);
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->firstVisibleLine(), 1);
    QVERIFY(TopLeftWord(*view) != QStringLiteral("w0"));
    QWidget* area = view->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(2, 1));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(area->width() - 1, area->height() - 1));
    QVERIFY2(view->selectedText().endsWith(QStringLiteral("w399 ")),
             qPrintable(view->selectedText().right(20)));
    // Nothing further down.
    const QString before = TopLeftWord(*view);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(TopLeftWord(*view), before);
  }

  void wheelScrollsThreeLines() {
    const auto view = ShownView(NumberedLines(1000));
    QWidget* area = view->viewport();
    const QPointF at(10, 10);
    QWheelEvent down(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &down);
    QCOMPARE(view->firstVisibleLine(), QApplication::wheelScrollLines());
  }

  void selectAllAndCopyByKeys() {
    const auto view = ShownView("入力したパラメータ\r\n 200        1.1E-20\r\n\r\nend\r\n");
    QApplication::clipboard()->clear();
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().isEmpty());
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("入力したパラメータ\n 200        1.1E-20\n\nend"));
  }

  // Pressing in the first line after "abc" and dragging into the second
  // after "ghi" selects the end of one and the start of the other.
  void mouseDragSelectsAcrossLines() {
    const auto view = ShownView("abcdef\r\nghijkl\r\nmnopqr\r\n");
    QWidget* area = view->viewport();
    const QFontMetrics metrics = view->fontMetrics();
    const int lineSpacing = metrics.lineSpacing();
    const QPoint inFirst(4 + metrics.horizontalAdvance(QStringLiteral("abc")) + 1,
                         4 + lineSpacing / 2);
    const QPoint inSecond(4 + metrics.horizontalAdvance(QStringLiteral("ghi")) + 1,
                          4 + lineSpacing + lineSpacing / 2);
    QTest::mousePress(area, Qt::LeftButton, {}, inFirst);
    QTest::mouseMove(area, inSecond);
    QTest::mouseRelease(area, Qt::LeftButton, {}, inSecond);
    QCOMPARE(view->selectedText(), QStringLiteral("def\nghi"));
    // The selection is painted in the highlight colour.
    const QImage image = area->grab().toImage();
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = view->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor painted = image.pixelColor(inFirst.x() + 2, 4 + 1);
    QVERIFY2(painted == highlight || painted == inactive, qPrintable(painted.name()));
    QCOMPARE(image.pixelColor(2, 4 + 1), view->palette().color(QPalette::Base));
    // Shift and a click in the third line moves the end, keeping the start.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(area->width() - 1, 4 + 2 * lineSpacing + lineSpacing / 2));
    QCOMPARE(view->selectedText(), QStringLiteral("def\nghijkl\nmnopqr"));
    // A plain click drops the selection.
    QTest::mouseClick(area, Qt::LeftButton, {}, inSecond);
    QVERIFY(!view->hasSelection());
  }

  // A double click selects the word under the pointer, also when it hits the
  // right half of the word's last character.
  void doubleClickSelectsAWord_data() {
    QTest::addColumn<QString>("before");  // the text left of the pointer
    QTest::addColumn<QString>("word");
    QTest::newRow("first word") << " 20"
                                << "200";
    QTest::newRow("inside a number") << " 200   1.1069"
                                     << "1.10697111127276E";
    QTest::newRow("last character of a number") << " 200   1.10697111127276E"
                                                << "1.10697111127276E";
    QTest::newRow("katakana") << " 200   1.10697111127276E-20  パラ"
                              << "パラメータ";
  }
  void doubleClickSelectsAWord() {
    QFETCH(QString, before);
    QFETCH(QString, word);
    const auto view =
        ShownView("x\r\n 200   1.10697111127276E-20  パラメータ\r\n", QSize(400, 120));
    const QFontMetrics metrics = view->fontMetrics();
    // Just left of the end of the text before: on its last character.
    const QPoint at(4 + metrics.horizontalAdvance(before) - 2, 4 + metrics.lineSpacing() * 3 / 2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(view->selectedText(), word);
  }

  void contextMenuCopiesAndSelectsAll() {
    const auto view = ShownView("abc\r\ndef\r\n");
    std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    QCOMPARE(texts,
             (QStringList{QStringLiteral("コピー"), QString(), QStringLiteral("すべて選択")}));
    QVERIFY(!menu->actions()[0]->isEnabled());
    QVERIFY(menu->actions()[2]->isEnabled());
    menu->actions()[2]->trigger();
    QCOMPARE(view->selectedText(), QStringLiteral("abc\ndef"));
    menu.reset(view->createStandardContextMenu());
    QVERIFY(menu->actions()[0]->isEnabled());
    QApplication::clipboard()->clear();
    menu->actions()[0]->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc\ndef"));
    // Nothing to select in an empty box.
    view->setListingText("");
    menu.reset(view->createStandardContextMenu());
    QVERIFY(!menu->actions()[0]->isEnabled());
    QVERIFY(!menu->actions()[2]->isEnabled());
  }

  // A listing of a long run with one very long line: it is taken whole and
  // painted at its top, in its middle and at its end.
  void paintsALongListing() {
    std::string text = NumberedLines(100'000);
    text += std::string(20'000, 'w') + "\r\n";
    text += NumberedLines(100'000);
    TListingView view;
    view.resize(353, 345);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setListingText(std::move(text));
    QCOMPARE(view.lineCount(), 200'001);
    QCOMPARE(view.lineText(100'000).size(), 20'000);
    QCOMPARE(view.lineText(200'000), QStringLiteral("line 99999"));
    QScrollBar* bar = view.verticalScrollBar();
    for (int top : {0, 99'990, 100'000, bar->maximum()}) {
      bar->setValue(top);
      QPixmap picture(view.size());
      picture.fill(Qt::red);
      view.render(&picture);
      const QImage image = picture.toImage();
      QVERIFY2(HasInk(image, 0, image.height()), qPrintable(QString::number(top)));
    }
    QCOMPARE(bar->maximum(), 200'001 - bar->pageStep());
  }
};

QTEST_MAIN(ListingViewTest)
#include "listing_view_test.moc"
