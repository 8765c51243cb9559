// The analysis window's buttons and read-only texts, named alike in every panel.
#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tscsim {

// A button named for a screen reader by its text without "&" and "...".
QPushButton* Button(const QString& text, const char* objectName);

// A read-only text of a few lines: the results of a fit or an analysis.
QPlainTextEdit* ReadOnlyText(const QString& accessibleName, const char* objectName);

// The number typed in a field, empty for an empty field. Throws
// EAnalysisModelError naming the field (what) and its text when it is no number.
std::optional<double> FieldNumber(const QLineEdit* field, const QString& what);

}  // namespace tscsim
