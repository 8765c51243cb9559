/*
 * Creates a form's label tied to its field; the name is cut from a copy, so the label keeps its
 * "&".
 */
#include "app/analysis_window/buddy_label.h"

namespace tscsim {

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  if (buddy->accessibleName().isEmpty()) {
    buddy->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
  }
  return label;
}

}  // namespace tscsim
