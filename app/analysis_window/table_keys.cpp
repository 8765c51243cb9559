#include "app/analysis_window/table_keys.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

namespace tscsim {

namespace {

enum class TTabKey { None, Leave, Cell };

// Which way a key moves focus, and whether it leaves the table.
TTabKey TabKeyOf(const QKeyEvent& key, bool* forward) {
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return TTabKey::None;
  *forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
  if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return TTabKey::None;
  return key.modifiers() & Qt::ControlModifier ? TTabKey::Cell : TTabKey::Leave;
}

class TTableTabKeys : public QObject {
 public:
  explicit TTableTabKeys(QTableWidget& table)
      : QObject(&table), table_(table), viewport_(table.viewport()) {
    table.setTabKeyNavigation(false);
    table.installEventFilter(this);
    viewport_->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport as it was set up: events still come while the table is
    // being destroyed, when it can no longer be asked for its viewport.
    if (watched == viewport_ && event->type() == QEvent::ChildPolished) {
      AdoptEditor(static_cast<QChildEvent*>(event)->child());
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    bool forward = true;
    const TTabKey kind = TabKeyOf(*key, &forward);
    if (kind == TTabKey::None) return false;
    // Ctrl+Tab is the table's own, not a shortcut of the window around it.
    if (event->type() == QEvent::ShortcutOverride) {
      if (kind == TTabKey::Cell) event->accept();
      return false;
    }
    if (watched == &table_) {
      if (kind == TTabKey::Cell) MoveCell(forward);
      return kind == TTabKey::Cell;
    }
    // In an editor: keep its text, close it, then go on as from the table.
    auto* editor = qobject_cast<QWidget*>(watched);
    QAbstractItemDelegate* delegate = table_.itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (kind == TTabKey::Cell) {
      MoveCell(forward);
    } else {
      QKeyEvent again(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
      QApplication::sendEvent(&table_, &again);
    }
    return true;
  }

 private:
  // An editor the table has opened on a cell; the cell widgets (which have
  // names of their own) and labels are left alone.
  void AdoptEditor(QObject* child) {
    auto* editor = qobject_cast<QWidget*>(child);
    if (editor == nullptr || qobject_cast<QLabel*>(editor) != nullptr) return;
    if (!editor->accessibleName().isEmpty()) return;
    const QModelIndex cell = table_.currentIndex();
    if (!cell.isValid()) return;
    editor->setAccessibleName(cell.data(Qt::AccessibleTextRole).toString());
    editor->installEventFilter(this);
  }

  // To the next (or previous) cell, row by row, round from the last to the first.
  void MoveCell(bool forward) {
    const int rows = table_.rowCount(), columns = table_.columnCount();
    if (rows == 0 || columns == 0) return;
    const QModelIndex current = table_.currentIndex();
    int place = current.isValid() ? current.row() * columns + current.column() : -1;
    place =
        ((forward ? place + 1 : place - 1) % (rows * columns) + rows * columns) % (rows * columns);
    table_.setCurrentCell(place / columns, place % columns);
  }

  QTableWidget& table_;
  QObject* viewport_;
};

}  // namespace

void LetTabLeaveTable(QTableWidget& table) {
  new TTableTabKeys(table);
}

}  // namespace tscsim
