/*
 * Turns the text of single options into values, or throws an EOptionError that carries the fault's
 * kind, the option's name and the message. The functions share no state and need no order among
 * themselves: checking names against a table is separate from reading values, and the limits of a
 * whole number come from the caller.
 */
#include "presentation/option_values.h"

#include "core/parse_real.h"

namespace tscsim {

void CheckKnownOptions(std::span<const TOptionEntry> table, const TOptionTexts& texts) {
  for (const auto& [name, text] : texts) {
    if (!FindOption(table, name)) {
      throw EOptionError(EOptionFault::Unknown, name, {"unknown option: ", Named(name)});
    }
  }
}

double ReadOptionNumber(const std::string& option, const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const Exception&) {
    throw EOptionError(EOptionFault::NotANumber, option,
                       {Named(option), " is not a number: " + text});
  }
}

int ReadOptionWhole(const std::string& option, const std::string& text, int low, int high) {
  int value = 0;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // No digits and a value too large for int both make stoi throw; zero here sends them to the
    // same message.
    used = 0;
  }
  // Comparing with the full length refuses trailing text: "2.5" stops after 1 of 3 characters.
  if (used == 0 || used != text.size() || value < low || value > high) {
    throw EOptionError(EOptionFault::OutOfRange, option,
                       {Named(option), " needs a whole number from " + std::to_string(low) +
                                           " to " + std::to_string(high) + ", not " + text});
  }
  return value;
}

std::vector<std::string> SplitOptionList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the count is npos, which takes the rest, so empty text gives one
    // empty item.
    items.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

char ReadDecimalSeparatorOption(const std::string& text) {
  if (text.size() != 1) {
    throw EOptionError(EOptionFault::Malformed, "decimal-separator",
                       {Named("decimal-separator"), " needs a single one-byte character"});
  }
  return text[0];
}

}  // namespace tscsim
