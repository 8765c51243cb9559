// tscsim-cli: the program without a window. With options only it makes one
// run of the listing program's calculation (the listing to standard output,
// the peak and every message to standard error); its commands simulate, fit,
// fit-batch and analyze simulate levels of any kinetics, fit them to measured
// curves and make the classic analyses.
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

// Runs the command line (without the program name): a run, or the command
// its first word names. localeSeparator is the decimal separator used when
// --decimal-separator is not given.
int RunCli(const std::vector<std::string>& arguments, char localeSeparator, std::ostream& out,
           std::ostream& err);

}  // namespace tscsim
