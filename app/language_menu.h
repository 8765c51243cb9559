// The language items of the main window's 表示 menu: one per language, named
// in its own language, the one in use checked. A choice is kept in the
// settings and takes effect at the next start, which a box says.
#pragma once

class QMenu;
class QWidget;

namespace tscsim {

void AddLanguageItems(QMenu& menu, QWidget* owner);

}  // namespace tscsim
