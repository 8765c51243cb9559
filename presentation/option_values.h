// Reading one option's text into its value, with the fault said in the
// option's own words (EOptionError). Numbers are typed with '.', whatever the
// data files' separator.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "presentation/option_error.h"
#include "presentation/option_table.h"

namespace tscsim {

// Options as a front end received them, in the order given, each by the
// table's name: {{"rate-unit", "K/s"}, {"rate", "2"}}.
using TOptionTexts = std::vector<std::pair<std::string, std::string>>;

// Unknown fault "unknown option: --colour" for the first name not in table.
void CheckKnownOptions(std::span<const TOptionEntry> table, const TOptionTexts& texts);

// "2.5" -> 2.5; NotANumber "--area is not a number: big".
double ReadOptionNumber(const std::string& option, const std::string& text);

// OutOfRange "--levels needs a whole number from 1 to 10, not two".
int ReadOptionWhole(const std::string& option, const std::string& text, int low, int high);

// "a,b,,c" -> {"a", "b", "", "c"}.
std::vector<std::string> SplitOptionList(const std::string& text);

// Malformed "--decimal-separator needs a single one-byte character".
char ReadDecimalSeparatorOption(const std::string& text);

// NotAChoice "--units takes si|arbitrary, not metric".
template <typename T>
T ReadOptionChoice(const std::string& option, const std::string& text,
                   const std::vector<std::pair<std::string, T>>& choices) {
  for (const auto& [word, value] : choices) {
    if (word == text) return value;
  }
  std::string words;
  for (const auto& choice : choices) words += (words.empty() ? "" : "|") + choice.first;
  throw EOptionError(EOptionFault::NotAChoice, option,
                     {Named(option), " takes " + words + ", not " + text});
}

}  // namespace tscsim
