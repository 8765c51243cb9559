// tscsim-cli simulate: the current of trap levels of any kinetics under
// linear, hyperbolic or recorded heating, as CSV.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tscsim {

// Runs "simulate" with its arguments (those after the word simulate). The CSV
// goes to out (or to --csv FILE), the peak and messages to err.
int RunSimulateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err);

}  // namespace tscsim
