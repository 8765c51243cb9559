// The number separators of the user's regional settings: the decimal
// separator with which fields are read and numbers written, and the thousands
// separator of the chart's temperature labels.
#pragma once

#include <QLocale>
#include <QString>

namespace tscsim {

struct TNumberSeparators {
  char Decimal = '.';                       // one ASCII character
  QString Thousands = QStringLiteral(",");  // the first character of the setting
};

// The locale's separators; "." when its decimal separator is not a single
// ASCII character, "," when it has no thousands separator.
//   en_US -> '.', ","    de_DE -> ',', "."    fr_FR -> ',', U+202F
TNumberSeparators ReadNumberSeparators(const QLocale& locale);

}  // namespace tscsim
