// tscsim-cli analyze METHOD DATA...: the classic analyses of measured curves.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tscsim {

// Runs "analyze" with its arguments (those after the word analyze). Data
// files are read with localeSeparator unless --decimal-separator says
// otherwise; numbers typed and written use '.'. The result goes to out,
// messages to err; exit statuses as those of fit.
int RunAnalyzeCommand(const std::vector<std::string>& arguments, char localeSeparator,
                      std::ostream& out, std::ostream& err);

}  // namespace tscsim
