// What a screen reader sees of the listing box: a read-only, multi-line text
// named by its label, whose lines, cursor and selection it can read.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <cstdint>
#include <vector>

namespace tscsim {

class TListingView;

class TListingAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TListingAccessible(TListingView* view);

  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // The text: the lines joined by "\n".
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  using QAccessibleWidget::text;

 private:
  TListingView* View() const;
  // The joined text and where each line starts in it, rebuilt only after the
  // box's text has changed: a listing may hold megabytes.
  void Refresh() const;
  int OffsetOf(int line, int column) const;
  // The line and column of an offset, clamped to the text.
  std::pair<int, int> PlaceOf(int offset) const;

  mutable std::uint64_t version_ = 0;
  mutable bool cached_ = false;
  mutable QString text_;
  mutable std::vector<int> lineStarts_;
};

// Makes the listing boxes speak through TListingAccessible; installed once.
void InstallListingAccessible();

}  // namespace tscsim
