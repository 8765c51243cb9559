#include "cli/command_line.h"

namespace tscsim {

std::optional<TOption> SplitOption(const std::string& argument) {
  if (!argument.starts_with("--")) return std::nullopt;
  TOption option{argument.substr(2), std::nullopt};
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
  return arguments[++i];
}

char ReadSeparatorOption(const std::string& text) {
  if (text.size() != 1) throw TUsageError("--decimal-separator needs a single one-byte character");
  return text[0];
}

}  // namespace tscsim
