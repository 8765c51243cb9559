// One call of tscsim-cli's entry point in the test's own process, with the
// point (or the given character) as the locale's decimal separator: its status
// and both outputs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tscsim {

struct TCliResult {
  int Status = 0;
  std::string Out, Err;
};

inline TCliResult RunCliWith(const std::vector<std::string>& arguments,
                             char localeSeparator = '.') {
  std::ostringstream out, err;
  const int status = RunCli(arguments, localeSeparator, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace tscsim
