// An option that cannot be taken, from any front end: which option, what is
// wrong with it, and the message in words where each option's name is left
// for the front end to spell ("--rate-unit" on the command line, "rate_unit="
// in Python).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"

namespace tscsim {

enum class EOptionFault {
  Unknown,     // no option of that name
  NotANumber,  // a number that does not read
  OutOfRange,  // a number or whole number outside what the option allows
  NotAChoice,  // a word not among the option's choices
  Malformed,   // a list or character of the wrong shape
  Missing,     // an option the request needs is absent
  Excluded,    // options that exclude each other
  NeedsOther,  // an option that needs another one (or another value of it)
  Misplaced,   // an option of another method or command
  Method,      // the method or the number of curves it is given
  Other
};

// A piece of a message: plain words, or the name of an option.
struct TOptionWord {
  std::string Text;
  bool IsOption = false;
  TOptionWord(const char* text) : Text(text) {}
  TOptionWord(std::string text) : Text(std::move(text)) {}
  TOptionWord(std::string text, bool isOption) : Text(std::move(text)), IsOption(isOption) {}
};

// The option named in a message: {"--", Named("rate-unit")}.
inline TOptionWord Named(std::string option) {
  return {std::move(option), true};
}

// How a front end spells an option's name (the names are the table's:
// "rate-unit", "from").
using TOptionSpelling = std::function<std::string(const std::string&)>;

// The command line's spelling: "rate-unit" -> "--rate-unit".
std::string FlagSpelling(const std::string& option);

class EOptionError : public Exception {
 public:
  // what() spells the options as the command line does.
  EOptionError(EOptionFault fault, std::string option, std::vector<TOptionWord> words);
  // A message that names no option.
  explicit EOptionError(const std::string& message);

  EOptionFault Fault = EOptionFault::Other;
  std::string Option;  // the option at fault, by the table's name; empty if none
  std::vector<TOptionWord> Words;
};

// The message with each option spelled by spelling:
//   {{"fit needs "}, Named("rate"), {" or "}, Named("heating"), {" FILE"}} with FlagSpelling
//   -> "fit needs --rate or --heating FILE".
std::string OptionMessage(const EOptionError& error, const TOptionSpelling& spelling);

}  // namespace tscsim
