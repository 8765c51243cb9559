/*
 * Draws the listing and turns keys, wheel and mouse into scrolling and selection. A new text, size
 * or font runs UpdateScrollRange, which sets the bar's range and drops the cached layouts;
 * ShownLines builds them again when painting or a mouse position next needs them. Row steps are
 * worked out by RowsFrom and carried out by ScrollTo, and a change of the bar's value comes back
 * through scrollContentsBy, which settles the top row. The mouse handlers move anchor_ and
 * cursor_, which painting and copying read in sorted order.
 */
#include "app/listing_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "app/listing_accessible.h"

namespace tscsim {

namespace {

// The room around the text, as a plain text editor's document leaves it: on
// both sides, and above the first line.
constexpr qreal Margin = 4;
// The timer moves the bar one line per tick, so a drag held outside the box scrolls about 20 lines
// a second.
constexpr int AutoScrollMilliseconds = 50;

}  // namespace

TListingView::TListingView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallListingAccessible();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::WheelFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  // Qt emits actionTriggered when the slider position has been adjusted but value() has not, so
  // ScrollBarAction can still read the old place and put its own target in the slider position.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          &TListingView::ScrollBarAction);
  UpdateScrollRange();
}

TListingView::~TListingView() = default;

// ---- The text ----

void TListingView::setListingText(std::string utf8) {
  replaceListingLines(TListingLines(std::move(utf8)));
}

void TListingView::setListingLines(const TListingLines& lines) {
  lines_ = lines;
  TextReplaced();
}

TListingLines TListingView::replaceListingLines(TListingLines lines) {
  // After the swap the parameter holds the old text and is moved out on return, so neither text is
  // copied here.
  std::swap(lines_, lines);
  TextReplaced();
  return lines;
}

void TListingView::TextReplaced() {
  ++textVersion_;
  anchor_ = cursor_ = TPosition{};
  selecting_ = false;
  autoScroll_.stop();
  // The range comes before the move to the top: this call also clears topRow_ and pendingRow_, so
  // the text starts at its first row whether or not setValue(0) changes the bar's value.
  UpdateScrollRange();
  verticalScrollBar()->setValue(0);
  if (QAccessible::isActive()) {
    // Only that it changed: the old and new texts may run to megabytes.
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

QString TListingView::lineText(int line) const {
  return QString::fromUtf8(lines_.Text().data() + LineBegin(line),
                           static_cast<qsizetype>(LineEnd(line) - LineBegin(line)));
}

std::string TListingView::JoinedLines(int first, int last) const {
  std::string joined;
  // Enough for the result, since a break inside the range takes one or two bytes and becomes one:
  // "ab\r\ncd" spans 6 bytes and joins to 5. The caller must pass first <= last, both existing
  // lines.
  joined.reserve(LineEnd(last) - LineBegin(first));
  for (int line = first; line <= last; ++line) {
    if (line > first) joined += '\n';
    joined.append(lines_.Text(), LineBegin(line), LineEnd(line) - LineBegin(line));
  }
  return joined;
}

QString TListingView::toPlainText() const {
  if (lineCount() == 0) return QString();
  return QString::fromStdString(JoinedLines(0, lineCount() - 1));
}

// ---- Selection ----

QString TListingView::selectedText() const {
  if (!hasSelection()) return QString();
  // A selection dragged upwards has cursor_ before anchor_; the sort goes by line, then column.
  // The first and last lines are cut by UTF-16 column, while the whole lines between them are
  // joined as bytes and converted in one go.
  const auto [from, to] = std::minmax(anchor_, cursor_);
  if (from.Line == to.Line) return lineText(from.Line).mid(from.Column, to.Column - from.Column);
  QString text = lineText(from.Line).mid(from.Column);
  text += u'\n';
  if (to.Line - from.Line > 1) {
    text += QString::fromStdString(JoinedLines(from.Line + 1, to.Line - 1));
    text += u'\n';
  }
  text += lineText(to.Line).left(to.Column);
  return text;
}

void TListingView::selectAll() {
  if (lineCount() == 0) return;
  anchor_ = TPosition{};
  cursor_ = TPosition{lineCount() - 1, static_cast<int>(lineText(lineCount() - 1).size())};
  viewport()->update();
}

void TListingView::clearSelection() {
  anchor_ = cursor_;
  viewport()->update();
}

void TListingView::copy() const {
  if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

QMenu* TListingView::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copyAction = menu->addAction(tr("コピー"), this, [this] { copy(); });
  copyAction->setEnabled(hasSelection());
  menu->addSeparator();
  QAction* allAction = menu->addAction(tr("すべて選択"), this, [this] { selectAll(); });
  allAction->setEnabled(lineCount() > 0);
  return menu;
}

// ---- Layout ----

int TListingView::firstVisibleLine() const {
  return verticalScrollBar()->value();
}

// Breaks one line into rows at the box's present width. Row positions count from the line's own
// top, so the caller can place the layout at whatever height it likes; the sum of the row heights
// goes out through height, which must not be null.
std::unique_ptr<QTextLayout> TListingView::LayOut(int line, qreal* height) const {
  auto layout = std::make_unique<QTextLayout>(lineText(line), font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  // A box narrower than its two margins would give a negative width; it is held at 1 instead.
  const qreal width = std::max<qreal>(1, viewport()->width() - 2 * Margin);
  qreal y = 0;
  layout->beginLayout();
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    row.setLeadingIncluded(true);
    row.setLineWidth(width);
    row.setPosition(QPointF(Margin, y));
    y += row.height();
  }
  layout->endLayout();
  *height = y;
  return layout;
}

qreal TListingView::LineHeight(int line) const {
  qreal height = 0;
  LayOut(line, &height);
  return height;
}

// Stepping through a wrapped line asks for the same count again and again, so the last answer is
// kept. It depends on text, font and width, and UpdateScrollRange forgets it when one of these
// changes.
int TListingView::RowCount(int line) const {
  if (rowCountLine_ != line) {
    qreal height = 0;
    rowCount_ = LayOut(line, &height)->lineCount();
    rowCountLine_ = line;
  }
  return rowCount_;
}

// Lays out lines from the top one down until the viewport is full and keeps them until Relayout
// marks them stale. The reference points at that cache, so its contents change with the next
// rebuild.
const std::vector<TListingView::TShownLine>& TListingView::ShownLines() const {
  if (shownValid_) return shown_;
  shown_.clear();
  const int bottom = viewport()->height();
  const int top = firstVisibleLine();
  // The margin above the text shows at the very start alone; scrolled further, the top row begins
  // at the viewport's edge.
  qreal y = top == 0 && topRow_ == 0 ? Margin : 0;
  for (int line = top; line < lineCount() && y < bottom; ++line) {
    TShownLine shown;
    shown.Line = line;
    shown.Layout = LayOut(line, &shown.Height);
    // The top line may start on screen with one of its later rows.
    if (line == top && topRow_ > 0 && topRow_ < shown.Layout->lineCount()) {
      // Moves the line up so that row topRow_ lands at the edge: with rows 16 high and topRow_ 2,
      // the line's top is at -32 and two rows are hidden.
      y -= shown.Layout->lineAt(topRow_).y();
    }
    shown.Top = y;
    y += shown.Height;
    shown_.push_back(std::move(shown));
  }
  shownValid_ = true;
  return shown_;
}

void TListingView::Relayout() {
  shownValid_ = false;
  viewport()->update();
}

// The scroll bar counts lines. At its end, the lines that fit wholly in the
// box from the last one upwards are on show; a last line taller than the box
// gets to the top, and then the rows that follow it to the last.
void TListingView::UpdateScrollRange() {
  rowCountLine_ = -1;
  // Another width or font breaks the line at other places, so the old row number no longer fits
  // and the top line starts again from its first row.
  topRow_ = 0;
  pendingRow_ = 0;
  const qreal room = viewport()->height() - Margin - 1;
  int fitting = 0;
  qreal height = 0;
  // Counting from the end stops at the first line that does not fit, so the work depends on the
  // size of the box and not on the length of the text.
  for (int line = lineCount() - 1; line >= 0; --line) {
    height += LineHeight(line);
    if (height > room) break;
    ++fitting;
  }
  endRow_ = 0;
  if (fitting == 0 && lineCount() > 0) {
    qreal lastHeight = 0;
    const std::unique_ptr<QTextLayout> last = LayOut(lineCount() - 1, &lastHeight);
    const qreal rowsRoom = viewport()->height() - 1;
    qreal rowsHeight = 0;
    endRow_ = last->lineCount();
    // Goes up from the end while the rows still fit. With ten rows of 16 and room for 50, three
    // fit and endRow_ ends at 7.
    while (endRow_ > 0 && rowsHeight + last->lineAt(endRow_ - 1).height() <= rowsRoom) {
      rowsHeight += last->lineAt(--endRow_).height();
    }
    // When not even one row fits, endRow_ is still the row count, one past the last row, and is
    // brought back to it.
    endRow_ = std::min(endRow_, last->lineCount() - 1);
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, lineCount() - std::max(fitting, 1)));
  bar->setPageStep(std::max(fitting, 1));
  Relayout();
}

// Steps go row by row, which is line by line but for a line that wraps:
// its rows come one after the other, so no part of a line taller than the box
// is out of reach.
TListingView::TScrollPlace TListingView::RowsFrom(TScrollPlace place, int rows) const {
  // The farthest place is a line and a row, because a tall last line goes on scrolling by rows
  // after the bar has reached its maximum.
  const TScrollPlace end{verticalScrollBar()->maximum(), endRow_};
  for (; rows > 0 && place < end; --rows) {
    if (place.Row + 1 < RowCount(place.Line)) {
      ++place.Row;
    } else {
      ++place.Line;
      place.Row = 0;
    }
  }
  for (; rows < 0 && (place.Line > 0 || place.Row > 0); ++rows) {
    if (place.Row > 0) {
      --place.Row;
    } else {
      --place.Line;
      // Going up enters the line above at its last row, so stepping up retraces the steps down.
      place.Row = RowCount(place.Line) - 1;
    }
  }
  return std::min(place, end);
}

void TListingView::ScrollTo(TScrollPlace place, bool inAction) {
  QScrollBar* bar = verticalScrollBar();
  // Set before the bar is touched, because setValue runs scrollContentsBy before it returns, and
  // that takes this as the new topRow_. In an action the value changes after this method is done,
  // and the row waits here until then.
  pendingRow_ = place.Row;
  if (inAction) {
    // The bar takes its value from the slider position when the action ends.
    bar->setSliderPosition(place.Line);
  } else {
    bar->setValue(place.Line);
  }
  // Without a move of the bar (or once it has moved) the row is set here.
  if (place.Line == bar->value()) {
    // A row left here would be applied to the next move of the bar, even one that has nothing to
    // do with this step.
    pendingRow_ = 0;
    if (topRow_ != place.Row) {
      topRow_ = place.Row;
      Relayout();
    }
  }
}

void TListingView::ScrollBarAction(int action) {
  QScrollBar* bar = verticalScrollBar();
  const TScrollPlace here{bar->value(), topRow_};
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      ScrollTo(RowsFrom(here, 1), true);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      ScrollTo(RowsFrom(here, -1), true);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      // The page step is the number of lines that fit at the end of the text, used here as a
      // number of rows, so wrapped lines make a page pass fewer lines.
      ScrollTo(RowsFrom(here, bar->pageStep()), true);
      break;
    case QAbstractSlider::SliderPageStepSub:
      ScrollTo(RowsFrom(here, -bar->pageStep()), true);
      break;
    case QAbstractSlider::SliderToMinimum:
      ScrollTo(TScrollPlace{0, 0}, true);
      break;
    case QAbstractSlider::SliderToMaximum:
      ScrollTo(TScrollPlace{bar->maximum(), endRow_}, true);
      break;
    // Dragging the slider is left to the bar; pendingRow_ is not set, so the line it arrives at
    // starts with its first row.
    default:
      break;
  }
}

TListingView::TPosition TListingView::PositionAt(QPoint point,
                                                 QTextLine::CursorPosition mode) const {
  const std::vector<TShownLine>& lines = ShownLines();
  if (lines.empty()) return TPosition{};
  // Takes the last line that starts at or above the point. A point above them all gets the first
  // shown line and one below them the last, which a drag outside the box relies on.
  const TShownLine* target = &lines.front();
  for (const TShownLine& shown : lines) {
    if (point.y() >= shown.Top) target = &shown;
  }
  const QTextLayout& layout = *target->Layout;
  if (layout.lineCount() == 0) return TPosition{target->Line, 0};
  const qreal y = point.y() - target->Top;
  // The last row stands in when the point is below them all; otherwise the first row whose bottom
  // lies below the point is taken. With rows 16 high, y 20 falls in row 1.
  QTextLine row = layout.lineAt(layout.lineCount() - 1);
  for (int i = 0; i < layout.lineCount(); ++i) {
    if (y < layout.lineAt(i).y() + layout.lineAt(i).height()) {
      row = layout.lineAt(i);
      break;
    }
  }
  // The layouts are drawn at x 0 with the margin already in their rows, so the viewport's x needs
  // no conversion. The column counts from the start of the line, not of the row.
  return TPosition{target->Line, row.xToCursor(point.x(), mode)};
}

void TListingView::ExtendSelectionTo(QPoint point) {
  cursor_ = PositionAt(point);
  viewport()->update();
}

// ---- Events ----

bool TListingView::event(QEvent* event) {
  if (event->type() == QEvent::Paint) {
    // The frame; with the focus it is drawn as a focused line edit's, the way
    // the other input fields show where typing goes.
    const bool done = QAbstractScrollArea::event(event);
    if (hasFocus()) {
      QStyleOptionFrame option;
      initStyleOption(&option);
      option.state |= QStyle::State_HasFocus;
      // Painted on the box itself, since the frame lies outside the viewport that paintEvent draws
      // on.
      QPainter painter(this);
      style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);
    }
    return done;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver these keys to keyPressEvent instead of firing a
    // shortcut of the window that uses the same keys.
    if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TListingView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The colours follow the box's own focus, which is why both focus handlers repaint the viewport.
  const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                     : hasFocus() ? QPalette::Active
                                                  : QPalette::Inactive;
  painter.setPen(palette().color(group, QPalette::Text));
  QTextCharFormat selected;
  selected.setBackground(palette().brush(group, QPalette::Highlight));
  selected.setForeground(palette().brush(group, QPalette::HighlightedText));
  const auto [from, to] = std::minmax(anchor_, cursor_);
  const QRect area = event->rect();
  for (const TShownLine& shown : ShownLines()) {
    if (shown.Top + shown.Height < area.top() || shown.Top > area.bottom()) continue;
    QList<QTextLayout::FormatRange> selections;
    if (hasSelection() && from.Line <= shown.Line && shown.Line <= to.Line) {
      // A selection that goes on past the line's end covers its break too.
      const int start = shown.Line == from.Line ? from.Column : 0;
      // For "abcd" selected from column 1 into the next line, start is 1 and end is 5, so 4 places
      // are marked. A selection ending at column 0 of a line marks nothing there.
      const int end =
          shown.Line == to.Line ? to.Column : static_cast<int>(shown.Layout->text().size()) + 1;
      if (end > start) selections.append(QTextLayout::FormatRange{start, end - start, selected});
    }
    shown.Layout->draw(&painter, QPointF(0, shown.Top), selections, area);
  }
}

void TListingView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The width decides how lines wrap and the height how many fit, so a change of either needs the
  // range worked out again.
  UpdateScrollRange();
}

void TListingView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    UpdateScrollRange();
  } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
    viewport()->update();
  }
}

// The distances are not used: the bar counts lines, not pixels, so the view is laid out afresh
// from the new top line.
void TListingView::scrollContentsBy(int, int) {
  // A move of the bar itself starts its line at the top; a step keeps its row.
  topRow_ = pendingRow_;
  pendingRow_ = 0;
  Relayout();
}

void TListingView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // A wheel notch is 120 units. What does not make a whole row is kept for the next event, so fine
  // movements add up: 50 units at 3 lines a notch make 150, which is one row with 30 left over. A
  // positive delta means upwards, hence the minus sign below.
  wheelDelta_ += event->angleDelta().y() * QApplication::wheelScrollLines();
  const int rows = wheelDelta_ / 120;
  wheelDelta_ -= rows * 120;
  if (rows != 0) {
    ScrollTo(RowsFrom(TScrollPlace{verticalScrollBar()->value(), topRow_}, -rows), false);
  }
  event->accept();
}

void TListingView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copy();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  // The keys trigger the bar's own actions, so they reach ScrollBarAction and step by rows just as
  // clicks on the bar do.
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up:
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Home:
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case Qt::Key_End:
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TListingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const TPosition at = PositionAt(event->position().toPoint());
  // With Shift the anchor stays where it was, and the click extends the selection from there.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = at;
  cursor_ = at;
  selecting_ = true;
  dragPoint_ = event->position().toPoint();
  viewport()->update();
}

// A double click selects the word under the pointer.
void TListingView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || lineCount() == 0) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  // Asks for the character under the pointer; the default mode would take the right half of a
  // character as the place after it.
  const TPosition at = PositionAt(event->position().toPoint(), QTextLine::CursorOnCharacter);
  const QString text = lineText(at.Line);
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
  words.setPosition(at.Column);
  // In "ab cd", column 1 is inside a word and goes back to 0, while column 3 is a boundary already
  // and stays. The finder has moved by then, so it is set back before looking for the word's end.
  const int start = words.isAtBoundary() ? at.Column : static_cast<int>(words.toPreviousBoundary());
  words.setPosition(at.Column);
  const qsizetype next = words.toNextBoundary();
  anchor_ = TPosition{at.Line, start};
  cursor_ = TPosition{at.Line, next < 0 ? static_cast<int>(text.size()) : static_cast<int>(next)};
  // Keeps small movements before the button is let go from replacing the word with a dragged
  // selection.
  selecting_ = false;
  viewport()->update();
}

void TListingView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  dragPoint_ = event->position().toPoint();
  ExtendSelectionTo(dragPoint_);
  // Beyond the top or bottom the box keeps scrolling while the button is held.
  if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height()) {
    // A running timer is left alone, since starting it again with each movement would keep putting
    // off the next tick.
    if (!autoScroll_.isActive()) autoScroll_.start(AutoScrollMilliseconds, this);
  } else {
    autoScroll_.stop();
  }
}

void TListingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  selecting_ = false;
  autoScroll_.stop();
  QClipboard* clipboard = QApplication::clipboard();
  // Where the platform has a separate mouse selection, as X11 does, the text goes there; the
  // ordinary clipboard is left to copy().
  if (hasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void TListingView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != autoScroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  // The bar moves first, so that the resting pointer is then matched with the newly shown lines.
  // At either end the bar limits the value, and further ticks change nothing.
  bar->setValue(bar->value() + (dragPoint_.y() < 0 ? -1 : 1));
  ExtendSelectionTo(dragPoint_);
}

void TListingView::contextMenuEvent(QContextMenuEvent* event) {
  // exec() returns once the menu is closed, so the menu can be deleted at the end of this scope.
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->exec(event->globalPos());
}

void TListingView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TListingView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace tscsim
