// Puts a top-level window at its designed place with its designed outer size
// (frame included), whatever frame the window system draws around it.
#pragma once

#include <QRect>

class QWidget;

namespace tscsim {

// Sets the window's geometry so that its frame covers outer. Before the window
// is shown the frame is not known yet and the client area is given the whole
// rectangle; call it again once the window is shown to correct for the frame.
void PlaceWindow(QWidget& window, const QRect& outer);

// For a window's showEvent: the first time the window is shown, places it
// again now and again whenever the window manager reports the frame it put
// around the window (which comes only after the window is mapped). Later
// showings leave the window where the user left it.
void PlaceOnFirstShow(QWidget& window, const QRect& outer, bool& placed);

}  // namespace tscsim
