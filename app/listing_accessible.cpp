/*
 * Translates between the single character offsets that assistive tools use and the line and column
 * positions that the listing view keeps. Queries go through Refresh, which caches the joined text
 * and its line starts for as long as the view's text version is unchanged. OffsetOf and PlaceOf
 * convert in the two directions, and the setters write the view's anchor and cursor directly and
 * then ask it to repaint.
 */
#include "app/listing_accessible.h"

#include <QAccessible>
#include <QScrollBar>
#include <algorithm>

#include "app/listing_view.h"

namespace tscsim {

namespace {

// The null result leaves objects of other classes to Qt's remaining factories.
QAccessibleInterface* ListingFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("tscsim::TListingView") && object->isWidgetType()) {
    return new TListingAccessible(static_cast<TListingView*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallListingAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(ListingFactory);
    return true;
  }();
  (void)installed;
}

TListingAccessible::TListingAccessible(TListingView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

TListingView* TListingAccessible::View() const {
  return static_cast<TListingView*>(widget());
}

QAccessible::State TListingAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

void* TListingAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The text interface is a second base class, so the cast must happen before the pointer becomes
  // void*; a plain "this" could carry the wrong address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void TListingAccessible::Refresh() const {
  const TListingView* view = View();
  if (cached_ && version_ == view->textVersion_) return;
  text_ = view->toPlainText();
  // The first line starts at 0 even in an empty text, so PlaceOf finds a line for every clamped
  // offset. "ab\ncd" gives the starts 0 and 3.
  lineStarts_.assign(1, 0);
  for (int i = 0; i < text_.size(); ++i) {
    if (text_[i] == u'\n') lineStarts_.push_back(i + 1);
  }
  version_ = view->textVersion_;
  cached_ = true;
}

int TListingAccessible::OffsetOf(int line, int column) const {
  Refresh();
  if (line >= static_cast<int>(lineStarts_.size())) return static_cast<int>(text_.size());
  return std::min(lineStarts_[line] + column, static_cast<int>(text_.size()));
}

std::pair<int, int> TListingAccessible::PlaceOf(int offset) const {
  Refresh();
  offset = std::clamp(offset, 0, static_cast<int>(text_.size()));
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  const int line = static_cast<int>(after - lineStarts_.begin()) - 1;
  return {line, offset - lineStarts_[line]};
}

QString TListingAccessible::text(int startOffset, int endOffset) const {
  Refresh();
  startOffset = std::clamp(startOffset, 0, static_cast<int>(text_.size()));
  // A negative end means the end of the text; an end before the start gives an empty string.
  endOffset = endOffset < 0 ? static_cast<int>(text_.size())
                            : std::clamp(endOffset, startOffset, static_cast<int>(text_.size()));
  return text_.mid(startOffset, endOffset - startOffset);
}

int TListingAccessible::characterCount() const {
  Refresh();
  return static_cast<int>(text_.size());
}

int TListingAccessible::cursorPosition() const {
  const TListingView* view = View();
  return OffsetOf(view->cursor_.Line, view->cursor_.Column);
}

void TListingAccessible::setCursorPosition(int position) {
  const auto [line, column] = PlaceOf(position);
  TListingView* view = View();
  // Moving both ends together also drops any selection.
  view->cursor_ = view->anchor_ = {line, column};
  view->viewport()->update();
}

int TListingAccessible::selectionCount() const {
  return View()->hasSelection() ? 1 : 0;
}

void TListingAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const TListingView* view = View();
  if (selectionIndex != 0 || !view->hasSelection()) return;
  // The anchor lies after the cursor when the user selected backwards, so the two are put in order
  // first.
  const auto [from, to] = std::minmax(view->anchor_, view->cursor_);
  *startOffset = OffsetOf(from.Line, from.Column);
  *endOffset = OffsetOf(to.Line, to.Column);
}

void TListingAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  TListingView* view = View();
  const auto [fromLine, fromColumn] = PlaceOf(startOffset);
  const auto [toLine, toColumn] = PlaceOf(endOffset);
  view->anchor_ = {fromLine, fromColumn};
  view->cursor_ = {toLine, toColumn};
  view->viewport()->update();
}

// The view holds one selection only, so adding one replaces it.
void TListingAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void TListingAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) View()->clearSelection();
}

QRect TListingAccessible::characterRect(int) const {
  return {};
}

int TListingAccessible::offsetAtPoint(const QPoint&) const {
  return -1;
}

void TListingAccessible::scrollToSubstring(int startIndex, int) {
  // The scroll bar counts lines, so the line number serves as its value unchanged.
  View()->verticalScrollBar()->setValue(PlaceOf(startIndex).first);
}

QString TListingAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

}  // namespace tscsim
