/*
 * Builds widgets without a parent, which the caller must place or own, and reads number fields so
 * that blank input comes back as nullopt while malformed input throws.
 */
#include "app/analysis_window/window_widgets.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/analysis_window/analysis_engine.h"
#include "core/errors.h"
#include "core/parse_real.h"

namespace tscsim {

QPushButton* Button(const QString& text, const char* objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(QLatin1String(objectName));
  // remove() edits in place, so it works on a copy: "&Save..." is announced as "Save" and the
  // button keeps its mnemonic.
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

std::optional<double> FieldNumber(const QLineEdit* field, const QString& what) {
  const QString text = field->text().trimmed();
  // Spaces alone count as empty, since the text is trimmed first.
  if (text.isEmpty()) return std::nullopt;
  try {
    return ParseReal(text.toStdString(), '.');
  } catch (const Exception&) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside what is not replaced.
    throw EAnalysisModelError(
        QCoreApplication::translate("tscsim::TWindowWidgets", "%1「%2」は数ではありません")
            .arg(what, text)
            .toStdString());
  }
}

}  // namespace tscsim
