#include "app/window_placement.h"

#include <QTimer>
#include <QWidget>

namespace tscsim {

void PlaceWindow(QWidget& window, const QRect& outer) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  const int left = client.left() - frame.left();
  const int top = client.top() - frame.top();
  const int right = frame.right() - client.right();
  const int bottom = frame.bottom() - client.bottom();
  window.setGeometry(outer.adjusted(left, top, -right, -bottom));
}

void PlaceOnFirstShow(QWidget& window, const QRect& outer, bool& placed) {
  if (placed) return;
  placed = true;
  PlaceWindow(window, outer);
  QTimer::singleShot(0, &window, [&window, outer] { PlaceWindow(window, outer); });
}

}  // namespace tscsim
