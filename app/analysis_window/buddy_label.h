// The label of a field in the analysis window's forms.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tscsim {

// A label whose shortcut moves to the field; a field without an accessible
// name of its own takes the label's text without "&" and ":" as its name:
//   "昇温速度(&H):" -> the field is named "昇温速度(H)".
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent = nullptr);

}  // namespace tscsim
