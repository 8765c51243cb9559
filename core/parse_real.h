// Reading a field's text as a real number.
#pragma once

#include <string>

namespace tscsim {

// Reads text (as the field holds it, UTF-8) as a double, with decimalSeparator
// as the only separator. Throws EConvertError ("'<text>' は浮動小数点数ではありません")
// for a text that is not a number and EOverflow for a number beyond the double
// range.
//
//   " 200 " -> 200      "5." -> 5      ".5" -> 0.5     "." -> 0
//   "1e"    -> 1        "2E-3" -> 0.002                "1e-400" -> 0
//   "1e400" -> EOverflow                "1e4999", "1e5000", "", "e5" -> EConvertError
double ParseReal(const std::string& text, char decimalSeparator);

}  // namespace tscsim
