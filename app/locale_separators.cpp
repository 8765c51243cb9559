/*
 * Reads the two separators out of a QLocale, keeping the struct's defaults where the locale offers
 * nothing usable, and puts the decimal one in place of '.' in finished number texts.
 */
#include "app/locale_separators.h"

namespace tscsim {

TNumberSeparators ReadNumberSeparators(const QLocale& locale) {
  TNumberSeparators separators;
  const QString decimal = locale.decimalPoint();
  if (decimal.size() == 1 && decimal[0].unicode() > 0x20 && decimal[0].unicode() < 0x7F) {
    separators.Decimal = static_cast<char>(decimal[0].unicode());
  }
  // UCS-4 keeps a first character beyond U+FFFF whole, where the first QChar would be half a
  // surrogate pair.
  const QList<uint> thousands = locale.groupSeparator().toUcs4();
  if (!thousands.isEmpty()) {
    const char32_t first = thousands.front();
    separators.Thousands = QString::fromUcs4(&first, 1);
  }
  return separators;
}

QString WithDecimalSeparator(const std::string& text, char decimalSeparator) {
  std::string written = text;
  for (char& c : written) {
    if (c == '.') c = decimalSeparator;
  }
  return QString::fromStdString(written);
}

}  // namespace tscsim
