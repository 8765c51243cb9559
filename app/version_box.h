// The version box of the menu item "バージョン情報".
#pragma once

#include <QString>

class QWidget;

namespace tscsim {

// The nine lines of the box, joined by a line feed alone.
QString VersionText();

// Shows the modal box (title "バージョン情報", no icon, OK) owned by owner and
// returns when it is closed.
void ShowVersionBox(QWidget* owner);

}  // namespace tscsim
