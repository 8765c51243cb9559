/*
 * Composes option error messages from word lists, passing only the option names through a spelling
 * function, so one error can be worded for different front ends.
 */
#include "presentation/option_error.h"

#include <utility>

namespace tscsim {

namespace {

std::string Joined(const std::vector<TOptionWord>& words, const TOptionSpelling& spelling) {
  std::string message;
  for (const TOptionWord& word : words) message += word.IsOption ? spelling(word.Text) : word.Text;
  return message;
}

}  // namespace

std::string FlagSpelling(const std::string& option) {
  return "--" + option;
}

// The base is initialised before the members, so Joined reads words before they are moved from.
EOptionError::EOptionError(EOptionFault fault, std::string option, std::vector<TOptionWord> words)
    : Exception(Joined(words, FlagSpelling)),
      Fault(fault),
      Option(std::move(option)),
      Words(std::move(words)) {}

// The single plain word makes OptionMessage return this message under any spelling.
EOptionError::EOptionError(const std::string& message)
    : Exception(message), Words{TOptionWord(message)} {}

std::string OptionMessage(const EOptionError& error, const TOptionSpelling& spelling) {
  return Joined(error.Words, spelling);
}

}  // namespace tscsim
