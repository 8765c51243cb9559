/*
 * Presents a QTabBar to screen readers as a tab list with one child per tab. The installed factory
 * answers Qt's request for a bar's interface with a TTabBarAccessible, which creates a
 * TTabAccessible when a tab is first asked for and keeps its id for later calls. The tabs read
 * text, state and place from the live bar at each call. The factory also connects to the bar's
 * currentChanged, so that a switch is announced for both tabs concerned. Qt caches interfaces, so
 * the factory has to be installed before a bar is first queried.
 */
#include "app/tab_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <map>

namespace tscsim {

namespace {

// Stands for a position in the bar, not for a certain page: after a removal it describes whatever
// tab now has its index. With three tabs, the one at index 2 turns invalid when any tab is
// removed.
class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TTabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  bool isValid() const override { return bar_ != nullptr && index_ < bar_->count(); }
  // A tab is no QObject of its own, so its window comes from the parent.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent()->window(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(bar_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    switch (kind) {
      case QAccessible::Name:
        // Drops the access key marker, so "&File" is read as "File".
        return QString(bar_->tabText(index_)).remove(QLatin1Char('&'));
      case QAccessible::Description:
        return bar_->tabToolTip(index_);
      default:
        return {};
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    // Flags not set below stay as the bar has them. Keyboard focus belongs to the bar, so a tab
    // claims none.
    state = parent()->state();
    state.focused = false;
    state.focusable = false;
    state.selectable = true;
    state.selected = index_ == bar_->currentIndex();
    state.disabled = !bar_->isTabEnabled(index_);
    state.invisible = !bar_->isTabVisible(index_);
    return state;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(index_);
    // tabRect is in the bar's coordinates, while accessibility works in screen coordinates.
    return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast has to come before the conversion to void*, because the second base lies at another
    // address than the object's start.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    // Changing the index emits currentChanged, so an action from a screen reader is announced like
    // a click.
    if (isValid() && action == pressAction()) bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QTabBar> bar_;
  int index_;
};

class TTabBarAccessible : public QAccessibleWidget {
 public:
  explicit TTabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TTabBarAccessible() override {
    // Registered interfaces live in Qt's cache until deleted by id, so the tabs' interfaces are
    // released here with the bar's.
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  QTabBar* Bar() const { return static_cast<QTabBar*>(object()); }

  int childCount() const override { return Bar()->count(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= Bar()->count()) return nullptr;
    // The same index gives the same object each time, which indexOfChild relies on when it
    // compares pointers.
    if (const auto found = tabs_.find(index); found != tabs_.end()) {
      return QAccessible::accessibleInterface(found->second);
    }
    auto* tab = new TTabAccessible(Bar(), index);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : tabs_) {
      if (QAccessible::accessibleInterface(id) == child) return index;
    }
    return -1;
  }

  // An empty bar has current index -1, for which child returns null.
  QAccessibleInterface* focusChild() const override { return child(Bar()->currentIndex()); }

  QString text(QAccessible::Text kind) const override {
    // A bar without a name of its own is announced by its current tab's text.
    if (kind == QAccessible::Name && Bar()->accessibleName().isEmpty()) {
      return QString(Bar()->tabText(Bar()->currentIndex())).remove(QLatin1Char('&'));
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* TabBarFactory(const QString& className, QObject* object) {
  // Qt tries the class names up the inheritance chain, so classes derived from QTabBar arrive here
  // too. Null leaves the object to other factories.
  if (className != QLatin1String("QTabBar") || !object->isWidgetType()) return nullptr;
  auto* bar = static_cast<QTabBar*>(object);
  // The tab left and the tab chosen change their selected state.
  QObject::connect(bar, &QTabBar::currentChanged, bar,
                   [bar, shown = bar->currentIndex()](int index) mutable {
                     // In a state change event a set flag means that this state changed, not that
                     // it is now on; the new value is read from the tab's state().
                     QAccessible::State selected;
                     selected.selected = true;
                     QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
                     // Going from tab 0 to tab 2 announces 0 and then 2, and shown becomes 2 for
                     // the next change. An index of -1 has no child and is skipped.
                     for (int changed : {shown, index}) {
                       if (QAccessibleInterface* tab = tabs->child(changed)) {
                         QAccessibleStateChangeEvent event(tab, selected);
                         QAccessible::updateAccessibility(&event);
                       }
                     }
                     shown = index;
                   });
  return new TTabBarAccessible(bar);
}

}  // namespace

void InstallTabBarAccessible() {
  // The static is initialised on the first call alone, so later calls install nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(TabBarFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tscsim
