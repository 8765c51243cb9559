// The main window's listing box: a read-only view of a text that may run to
// hundreds of thousands of lines. It keeps the text as UTF-8 bytes with the
// start of every line (TListingLines) and lays out only the lines on screen,
// so taking a whole listing costs one pass over its bytes, or nothing when it
// comes already split. It scrolls by lines, wraps long lines
// at its width and lets the user select and copy, like a read-only memo.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QTextLine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/listing_lines.h"

class QMenu;

namespace tscsim {

class TListingView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TListingView(QWidget* parent = nullptr);
  ~TListingView() override;

  // Replaces the whole text: UTF-8, lines ended by CR LF, LF or a lone CR.
  // A break after the last line starts no further line; an empty text has no
  // line at all. Scrolls to the top and drops the selection.
  void setListingText(std::string utf8);
  // The same for a text already split into lines, copied into the box's own
  // storage: a box that showed as long a text before takes no fresh memory.
  void setListingLines(const TListingLines& lines);
  // The same, giving back the text shown until now.
  TListingLines replaceListingLines(TListingLines lines);

  int lineCount() const { return lines_.Count(); }
  // One line without its break; line is in [0, lineCount()).
  QString lineText(int line) const;
  // The lines joined by "\n", no break after the last one.
  QString toPlainText() const;

  bool isReadOnly() const { return true; }
  bool wordWrap() const { return true; }

  // The first line on screen, which is the vertical scroll bar's value.
  int firstVisibleLine() const;

  bool hasSelection() const { return anchor_ != cursor_; }
  // The selected text with "\n" between lines.
  QString selectedText() const;
  void selectAll();
  void clearSelection();
  // Puts the selected text on the clipboard; nothing without a selection.
  void copy() const;
  // The box's context menu: "コピー" and "すべて選択". The caller owns it.
  QMenu* createStandardContextMenu();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  friend class TListingAccessible;

  // A place in the text: a line and a column in that line's UTF-16 text.
  struct TPosition {
    int Line = 0;
    int Column = 0;
    friend bool operator==(const TPosition&, const TPosition&) = default;
    friend auto operator<=>(const TPosition&, const TPosition&) = default;
  };
  // Where the box is scrolled to: the line at the top (the bar's value) and
  // its first row on screen.
  struct TScrollPlace {
    int Line = 0;
    int Row = 0;
    friend auto operator<=>(const TScrollPlace&, const TScrollPlace&) = default;
  };
  // A line laid out on screen; Top is in viewport coordinates.
  struct TShownLine {
    int Line = 0;
    qreal Top = 0;
    qreal Height = 0;
    std::unique_ptr<QTextLayout> Layout;
  };

  // Byte range of a line's text, without its break.
  std::size_t LineBegin(int line) const { return lines_.Begin(line); }
  std::size_t LineEnd(int line) const { return lines_.End(line); }
  // The UTF-8 lines first..last joined by "\n".
  std::string JoinedLines(int first, int last) const;

  // After the whole text has been replaced.
  void TextReplaced();
  std::unique_ptr<QTextLayout> LayOut(int line, qreal* height) const;
  qreal LineHeight(int line) const;
  int RowCount(int line) const;
  const std::vector<TShownLine>& ShownLines() const;
  void Relayout();
  void UpdateScrollRange();
  TScrollPlace RowsFrom(TScrollPlace place, int rows) const;
  void ScrollTo(TScrollPlace place, bool inAction);
  void ScrollBarAction(int action);
  // The place nearest to a point of the viewport, or the character under it.
  TPosition PositionAt(QPoint point,
                       QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters) const;
  void ExtendSelectionTo(QPoint point);

  TListingLines lines_;
  // Counts the texts shown, so that a screen reader's copy knows when to renew.
  std::uint64_t textVersion_ = 0;
  TPosition anchor_;
  TPosition cursor_;
  bool selecting_ = false;
  QPoint dragPoint_;
  QBasicTimer autoScroll_;
  int topRow_ = 0;
  int pendingRow_ = 0;  // the row a step goes to, once the bar has moved
  int endRow_ = 0;      // the top row at the end of the bar
  int wheelDelta_ = 0;
  mutable int rowCountLine_ = -1;
  mutable int rowCount_ = 0;
  mutable std::vector<TShownLine> shown_;
  mutable bool shownValid_ = false;
};

}  // namespace tscsim
