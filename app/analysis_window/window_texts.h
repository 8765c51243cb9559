// Numbers and file names as the analysis window writes them.
#pragma once

#include <QFile>
#include <QString>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "presentation/value_with_error.h"

namespace tscsim {

// The unit of a curve's values: amperes, or a glow curve's arbitrary units.
inline QString CurrentUnit(bool arbitraryUnits) {
  return arbitraryUnits ? QStringLiteral("a.u.") : QStringLiteral("A");
}

// Six significant digits for the controls: 0.123456789 -> "0.123457".
inline QString Shown(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", value);
  return QString::fromLatin1(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Seventeen for the files, which read back to the same double, with a point
// whatever the locale: 0.1 -> "0.10000000000000001".
inline std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  std::string s = text;
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  return s;
}

// The shortest text that reads back to the same double, for fields the user
// reads and edits: 19.6 -> "19.6", 504.00000000000006 -> "504.00000000000006".
inline QString Typed(double value) {
  char text[40];
  const auto [end, fault] = std::to_chars(text, text + sizeof text, value);
  return fault == std::errc() ? QString::fromLatin1(text, static_cast<int>(end - text))
                              : QString::fromStdString(Exact(value));
}

// A fitted value to its error's second digit, the model's own with six
// digits and no error.
inline TValueWithError ShownWithError(double value, double error, bool fitted) {
  return fitted ? RoundedToError(value, error) : TValueWithError{Shown(value).toStdString(), {}};
}

// The name as the file system spells it.
inline std::string LocalName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

}  // namespace tscsim
