// The level table from the keyboard and a screen reader: Tab and Shift+Tab
// leave the table (also from a cell being edited, whose text is kept), Ctrl+Tab
// and Ctrl+Shift+Tab go from cell to cell inside it, and an editor opened on a
// cell is named as the cell is (its Qt::AccessibleTextRole).
#pragma once

class QTableWidget;

namespace tscsim {

void LetTabLeaveTable(QTableWidget& table);

}  // namespace tscsim
