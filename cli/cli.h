// tscsim-cli: one run of the calculation from the command line, without a
// window. The listing goes to standard output, the peak and every message to
// standard error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tscsim {

// Exit statuses.
inline constexpr int ExitCompleted = 0;
inline constexpr int ExitRefused = 1;        // a temperature, step or interval check
inline constexpr int ExitFailed = 2;         // a field that is not a number, a floating-point fault
inline constexpr int ExitUsage = 64;         // bad command line
inline constexpr int ExitOutputFailed = 74;  // the --output file could not be written

// Runs the command line (without the program name). localeSeparator is the
// decimal separator used when --decimal-separator is not given.
int RunCli(const std::vector<std::string>& arguments, char localeSeparator, std::ostream& out,
           std::ostream& err);

}  // namespace tscsim
