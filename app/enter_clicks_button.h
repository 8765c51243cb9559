// Enter or Return on a focused button clicks it, as Space does, in windows
// that are not dialogs (Qt leaves Enter to a dialog's default button).
#pragma once

class QWidget;

namespace tscsim {

// Lets Enter click every push button inside window, now and for good.
void LetEnterClickButtons(QWidget& window);

}  // namespace tscsim
