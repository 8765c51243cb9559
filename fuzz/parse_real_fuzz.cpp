// Any bytes as one field's text: ParseReal gives a finite double or one of
// its two errors with the program's message; an accepted text is one the
// number grammar allows, and its value written by FormatReal reads back to
// the same 15 digits.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/parse_real.h"
#include "fuzz/field_texts.h"
#include "fuzz/fuzz_check.h"
#include "presentation/number_format.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The grammar of a number, written plainly: blanks, sign, mantissa with at
// least one digit or the separator, optional exponent with any number of
// digits, blanks. The limit on exponent digits is left out on purpose.
struct TGrammar {
  bool matches = false;
  std::size_t mantissaDigits = 0;
  long exponentValue = 0;  // capped, sign dropped
};

TGrammar ReadGrammar(std::string_view text, char separator) {
  TGrammar g;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool mantissa = false;
  while (i < text.size() && IsDigit(text[i])) ++i, ++g.mantissaDigits, mantissa = true;
  if (i < text.size() && text[i] == separator) {
    ++i;
    mantissa = true;
    while (i < text.size() && IsDigit(text[i])) ++i, ++g.mantissaDigits;
  }
  if (!mantissa) return g;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && IsDigit(text[i])) {
      g.exponentValue = std::min(g.exponentValue * 10 + (text[i] - '0'), 1000000L);
      ++i;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  g.matches = i == text.size();
  return g;
}

void CheckRoundTrip(double value, char separator) {
  const std::string written = FormatReal(value, separator);
  double reread;
  try {
    reread = ParseReal(written, separator);
  } catch (const EOverflow&) {
    // The largest doubles round up to 15 digits beyond the double range.
    const std::string_view magnitude =
        std::string_view(written).substr(written.front() == '-' ? 1 : 0);
    Check(magnitude == std::string("1") + separator + "79769313486232E308",
          "only the largest doubles overflow when their text is read back", written);
    return;
  }
  const double tolerance =
      5.2e-15 * std::fabs(value) + 2 * std::numeric_limits<double>::denorm_min();
  Check(std::fabs(reread - value) <= tolerance, "text read back within 15 digits", written);
  if (std::fabs(value) >= std::numeric_limits<double>::min()) {
    Check(FormatReal(reread, separator) == written, "text of a normal double is stable",
          written + " -> " + FormatReal(reread, separator));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char separator = TakeSeparator(input);
  const std::string text(input);
  const TGrammar grammar = ReadGrammar(text, separator);

  double value;
  try {
    value = ParseReal(text, separator);
  } catch (const EConvertError& e) {
    // what() is a C string: a zero byte in the text ends the message there.
    const std::string message = "'" + text + "' は浮動小数点数ではありません";
    Check(e.what() == message.substr(0, message.find('\0')),
          "the conversion error names the whole text", Escaped(e.what()));
    // A text of the grammar is refused only for an exponent at the digit
    // limit or a value beyond the extended range.
    Check(!grammar.matches || grammar.exponentValue >= 500 || grammar.mantissaDigits >= 4000,
          "a number of the grammar is read", Escaped(text));
    return 0;
  } catch (const EOverflow& e) {
    Check(std::string(e.what()) == "浮動小数点数のオーバーフロー", "the overflow message");
    Check(grammar.matches, "only a number of the grammar overflows", Escaped(text));
    return 0;
  }
  Check(std::isfinite(value), "an accepted text reads as a finite double", Escaped(text));
  Check(grammar.matches, "an accepted text is a number of the grammar", Escaped(text));

  // Blanks around a number change nothing.
  Check(ParseReal(" " + text + " ", separator) == value || std::isnan(value),
        "blanks around a number are skipped", Escaped(text));

  if (!IsAmbiguousSeparator(separator)) CheckRoundTrip(value, separator);
  return 0;
}
