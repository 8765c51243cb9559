// Reading "--name value" and "--name=value" options, shared by every command.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace tscsim {

// A command line that cannot be taken; the message is shown before the usage.
class TUsageError : public Exception {
 public:
  using Exception::Exception;
};

struct TOption {
  std::string name;                  // without the leading "--"
  std::optional<std::string> value;  // the text after "=", if any
};

// "--rate=2" -> {"rate", "2"}; "--rate" -> {"rate", none}; "data.txt" -> none.
std::optional<TOption> SplitOption(const std::string& argument);

// The option's value: the text after "=", or else the next argument, which is
// taken by advancing i. TUsageError when there is none.
std::string TakeOptionValue(const TOption& option, const std::vector<std::string>& arguments,
                            std::size_t& i);

// A command line taken apart:
//   {"a.csv", "--rate=2", "--check", "--png", "p.png", "--png", "q.png", "-h"}
//   -> Words {"a.csv"}, Values {{"rate", "2"}, {"png", "p.png"}, {"png", "q.png"}},
//      Flags {"check"}, Help.
struct TCommandLine {
  std::vector<std::string> Words;                           // the arguments that are not options
  std::vector<std::pair<std::string, std::string>> Values;  // in the order given
  std::vector<std::string> Flags;
  bool Help = false;  // --help or -h

  // The value given last for the option: "--rate 1 --rate 2" -> "2".
  std::optional<std::string> Last(std::string_view name) const;
  bool HasFlag(std::string_view name) const;
};

// Options named in valueNames take a value, those in flagNames none; any other
// option is a TUsageError ("unknown option: --x").
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                             std::span<const std::string_view> valueNames,
                             std::span<const std::string_view> flagNames = {});

// The value of --decimal-separator: exactly one byte.
char ReadSeparatorOption(const std::string& text);

}  // namespace tscsim
