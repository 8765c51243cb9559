/*
 * Gives a menu bar its keyboard access in three parts: a style that lets Alt reach the bar, window
 * shortcuts for F10 and for Alt with a menu's letter, and an event filter for letters pressed
 * while the bar or one of its menus has the keyboard. Shortcuts and filter both open a menu by
 * making its action the bar's active one. The bar must already hold its menus when
 * LetKeyboardOpenMenus runs, since a menu added later gets neither shortcut nor filter.
 */
#include "app/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <algorithm>

namespace tscsim {
namespace {

// The application's style with one change: Alt by itself activates the menu
// bar, which Qt's own styles grant on Windows only.
class TAltKeyNavigationStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// A key that may be an access letter: a plain letter, or one with Alt.
bool IsLetterPress(const QKeyEvent& key) {
  // The keypad flag is masked out before the comparison; Shift or Ctrl with a letter still fails
  // it.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z &&
         (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier);
}

// Watches the bar and the menus directly under it, not their submenus. The bar is its parent and
// so deletes it.
class TMenuKeys final : public QObject {
 public:
  TMenuKeys(QMenuBar& bar, TAccessLetters letters)
      : QObject(&bar), bar_(bar), letters_(std::move(letters)) {
    bar.installEventFilter(this);
    for (QAction* action : bar.actions()) {
      if (QMenu* menu = action->menu()) menu->installEventFilter(this);
    }
  }

  // The action among candidates whose letter is key, or none.
  QAction* Lettered(const QList<QAction*>& candidates, int key) const {
    // Searched in the order given: if two usable candidates share a letter, the first listed wins,
    // and a hidden or disabled one lets the search go on.
    for (const auto& [action, letter] : letters_) {
      if (letter == key && action->isVisible() && action->isEnabled() &&
          candidates.contains(action)) {
        return action;
      }
    }
    return nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!IsLetterPress(key)) return false;
    if (watched == &bar_) {
      QAction* menu = Lettered(bar_.actions(), key.key());
      if (menu == nullptr) return false;
      bar_.setActiveAction(menu);
      return true;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr) return false;
    QAction* item = Lettered(menu->actions(), key.key());
    if (item == nullptr) return false;
    // Chosen as Enter chooses it: the menus close, then the item triggers.
    menu->setActiveAction(item);
    // This press passes through the same filter again, but Return is no letter, so it goes on to
    // the menu itself. sendEvent returns only after delivery, so the event can live on the stack.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
    return true;
  }

 private:
  QMenuBar& bar_;
  TAccessLetters letters_;
};

QAction* FirstMenu(const QMenuBar& bar) {
  const QList<QAction*> actions = bar.actions();
  const auto first = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
    return action->menu() != nullptr && action->isVisible() && action->isEnabled();
  });
  return first == actions.end() ? nullptr : *first;
}

}  // namespace

void LetKeyboardOpenMenus(QMenuBar& bar, TAccessLetters letters) {
  // QProxyStyle takes ownership of its base style, so it gets a fresh instance of the
  // application's style, not the shared one. setStyle takes no ownership, hence the bar as parent.
  auto* style = new TAltKeyNavigationStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(&bar);
  bar.setStyle(style);

  QWidget* window = bar.window();
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
  QObject::connect(f10, &QShortcut::activated, &bar, [&bar] {
    if (QAction* first = FirstMenu(bar)) bar.setActiveAction(first);
  });
  for (const auto& [action, letter] : letters) {
    // Letters of items inside the menus get no window shortcut; they work only through the filter,
    // in the open menu.
    if (action->menu() == nullptr || !bar.actions().contains(action)) continue;
    QAction* menu = action;
    auto* open = new QShortcut(QKeySequence(Qt::ALT | letter), window);
    QObject::connect(open, &QShortcut::activated, &bar,
                     [&bar, menu] { bar.setActiveAction(menu); });
  }
  // Comes last because the move takes the letters that the loop above reads.
  new TMenuKeys(bar, std::move(letters));
}

}  // namespace tscsim
