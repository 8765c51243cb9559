// The options of the fit and of the classic analyses, as every front end
// offers them: each option's name, the kind of value it takes, its unit, what
// it allows and a line of help. The names are those of the command line
// without "--"; Python's keywords are the same with '_' for '-'.
#pragma once

#include <span>
#include <string_view>

namespace tscsim {

enum class EOptionKind {
  Number,     // one number, typed with '.'
  Whole,      // one whole number
  Numbers,    // numbers separated by commas
  Choice,     // one word of Allowed
  Choices,    // words of Allowed separated by commas
  Columns,    // two whole numbers T,I
  Character,  // one byte
  Text,       // a word or a file's path
  Starts      // E:Tm:share;E:Tm:share
};

struct TOptionEntry {
  std::string_view Name;
  EOptionKind Kind;
  std::string_view Unit;     // empty for none
  std::string_view Allowed;  // the range or choices, as the messages say them
  std::string_view Help;
};

// The fit's options, the outputs of a single fit included.
std::span<const TOptionEntry> FitOptionTable();

// The options of the classic analyses (initial-rise, bucci, ...).
std::span<const TOptionEntry> ClassicOptionTable();

// The entry named name in table; null when there is none.
const TOptionEntry* FindOption(std::span<const TOptionEntry> table, std::string_view name);

}  // namespace tscsim
