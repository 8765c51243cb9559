// The main menu from the keyboard, as desktops have it: F10 opens the first
// menu; Alt pressed and let go by itself takes the keyboard to the menu bar,
// where the arrows move and Enter or Down opens; Alt with a menu's access
// letter opens that menu (so does the letter alone while the bar has the
// keyboard), and an item's letter in its open menu chooses the item.
//
// The letters are given here rather than in the texts, which carry none, so
// the menus read as they always have.
#pragma once

#include <QKeySequence>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;

namespace tscsim {

// A menu's action (QMenu::menuAction) or an item, and its letter (Qt::Key_F).
using TAccessLetters = std::vector<std::pair<QAction*, Qt::Key>>;

// Gives bar's window the keys above, for as long as the bar lives.
void LetKeyboardOpenMenus(QMenuBar& bar, TAccessLetters letters);

}  // namespace tscsim
