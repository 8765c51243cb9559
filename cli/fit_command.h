// tscsim-cli fit DATA...: fits trap levels of any kinetics (first, second,
// general or mixed order, OTOR, Gaussian or exponential spread of energies)
// to measured curves.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tscsim {

// Exit statuses of the fit besides those of a run.
inline constexpr int ExitDataError = 65;  // the data file is not a curve
inline constexpr int ExitNoInput = 66;    // the data file cannot be read

// Runs "fit" with its arguments (those after the word fit). The result goes
// to out, messages to err.
int RunFitCommand(const std::vector<std::string>& arguments, char localeSeparator,
                  std::ostream& out, std::ostream& err);

}  // namespace tscsim
