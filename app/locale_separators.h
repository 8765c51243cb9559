// The number separators of the user's regional settings: the decimal
// separator with which fields are read and numbers written, and the thousands
// separator of the chart's temperature labels.
#pragma once

#include <QLocale>
#include <QString>
#include <string>

namespace tscsim {

struct TNumberSeparators {
  char Decimal = '.';                       // one ASCII character
  QString Thousands = QStringLiteral(",");  // the first character of the setting
};

// The locale's separators; "." when its decimal separator is not a single
// ASCII character, "," when it has no thousands separator.
//   en_US -> '.', ","    de_DE -> ',', "."    fr_FR -> ',', U+202F
TNumberSeparators ReadNumberSeparators(const QLocale& locale);

// A number text of the program's own written with the decimal separator in
// force, so that a run reads it back: ("0.05", ',') -> "0,05"; "1e8" stays.
QString WithDecimalSeparator(const std::string& text, char decimalSeparator);

}  // namespace tscsim
