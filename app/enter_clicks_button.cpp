/*
 * An event filter owned by the window turns a plain Enter key press on an enabled push button into
 * a click and swallows the key.
 */
#include "app/enter_clicks_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tscsim {
namespace {

class TEnterClicksButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's own Enter carries KeypadModifier, so that one is masked out; with Ctrl, Shift
    // or Alt held the key is left alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != 0) {
      return false;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled()) return false;
    button->click();
    return true;
  }
};

}  // namespace

void LetEnterClickButtons(QWidget& window) {
  auto* filter = new TEnterClicksButton(&window);
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    button->installEventFilter(filter);
  }
}

}  // namespace tscsim
