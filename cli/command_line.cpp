/*
 * Takes a command's arguments apart in one pass from left to right. ReadCommandLine has
 * SplitOption tell options from words and, for an option with a value, calls TakeOptionValue,
 * which may move the shared index past the next argument. What cannot be read leaves as a
 * TUsageError, so the caller never gets a half-filled TCommandLine.
 */
#include "cli/command_line.h"

#include <algorithm>

namespace tscsim {

std::optional<TOption> SplitOption(const std::string& argument) {
  if (!argument.starts_with("--")) return std::nullopt;
  TOption option{argument.substr(2), std::nullopt};
  // The first "=" divides: "--name=a=b" gives the value "a=b", and "--name=" gives an empty value
  // rather than none.
  if (const auto equals = option.name.find('='); equals != std::string::npos) {
    option.value = option.name.substr(equals + 1);
    option.name.resize(equals);
  }
  return option;
}

std::string TakeOptionValue(const TOption& option, const std::vector<std::string>& arguments,
                            std::size_t& i) {
  if (option.value) return *option.value;
  if (i + 1 >= arguments.size()) throw TUsageError("--" + option.name + " needs a value");
  // The next argument is taken whatever it begins with, so that "--name -5" gives "-5".
  return arguments[++i];
}

std::optional<std::string> TCommandLine::Last(std::string_view name) const {
  for (auto value = Values.rbegin(); value != Values.rend(); ++value) {
    if (value->first == name) return value->second;
  }
  return std::nullopt;
}

bool TCommandLine::HasFlag(std::string_view name) const {
  return std::find(Flags.begin(), Flags.end(), name) != Flags.end();
}

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                             std::span<const std::string_view> valueNames,
                             std::span<const std::string_view> flagNames) {
  const auto named = [](std::span<const std::string_view> names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  TCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      // Reading goes on after help, so a bad option later in the line still throws.
      line.Help = true;
      continue;
    }
    const std::optional<TOption> option = SplitOption(argument);
    if (!option) {
      line.Words.push_back(argument);
    } else if (named(valueNames, option->name)) {
      line.Values.emplace_back(option->name, TakeOptionValue(*option, arguments, i));
    } else if (named(flagNames, option->name) && !option->value) {
      // A flag written with "=" does not get here but ends as an unknown option.
      line.Flags.push_back(option->name);
    } else {
      throw TUsageError("unknown option: " + argument);
    }
  }
  return line;
}

char ReadSeparatorOption(const std::string& text) {
  if (text.size() != 1) throw TUsageError("--decimal-separator needs a single one-byte character");
  return text[0];
}

}  // namespace tscsim
