// Reading "--name value" and "--name=value" options, shared by the run and
// the fit commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// The value of --decimal-separator: exactly one byte.
char ReadSeparatorOption(const std::string& text);

}  // namespace tscsim
