#include "app/analysis_window/window_widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace tscsim {

QPushButton* Button(const QString& text, const char* objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(QLatin1String(objectName));
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
  return button;
}

QPlainTextEdit* ReadOnlyText(const QString& accessibleName, const char* objectName) {
  auto* text = new QPlainTextEdit;
  text->setObjectName(QLatin1String(objectName));
  text->setReadOnly(true);
  text->setAccessibleName(accessibleName);
  text->setMaximumHeight(110);
  return text;
}

}  // namespace tscsim
