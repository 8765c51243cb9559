#include "app/window_placement.h"

#include <QTimer>
#include <QWidget>

namespace tscsim {
namespace {

// The widths of the frame around the window's client area, all zero while
// the window system has not framed the window (or draws no frame).
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

// Watches a newly shown window for the frame the window manager puts around
// it, which arrives some time after the window is mapped and without an event
// of its own, and places the window again by its frame each time the frame's
// widths become known or change. It stops after a while: by then a frame has
// come, or none will (no window manager, or one that draws none).
class TFramePlacer : public QObject {
 public:
  TFramePlacer(QWidget& window, const QRect& outer)
      : QObject(&window), window_(window), outer_(outer) {
    connect(&poll_, &QTimer::timeout, this, &TFramePlacer::Check);
    poll_.start(PollMs);
    QTimer::singleShot(WaitForFrameMs, this, [this] { deleteLater(); });
  }

 private:
  static constexpr int PollMs = 20;
  static constexpr int WaitForFrameMs = 3000;

  void Check() {
    const QMargins margins = FrameMargins(window_);
    if (margins.isNull() || margins == applied_) return;
    applied_ = margins;
    PlaceWindow(window_, outer_);
  }

  QWidget& window_;
  QRect outer_;
  QMargins applied_;
  QTimer poll_;
};

}  // namespace

void PlaceWindow(QWidget& window, const QRect& outer) {
  const QMargins margins = FrameMargins(window);
  window.setGeometry(outer.marginsRemoved(margins));
}

void PlaceOnFirstShow(QWidget& window, const QRect& outer, bool& placed) {
  if (placed) return;
  placed = true;
  PlaceWindow(window, outer);
  new TFramePlacer(window, outer);
}

}  // namespace tscsim
