// tscsim-cli fit-batch FILE... | DIR: fits every curve alone, on all cores,
// one JSON line per curve.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tscsim {

// Runs "fit-batch" with its arguments (those after the word fit-batch). The
// lines go to out (or --output), messages to err; with showProgress a
// progress line is kept up to date on err (a terminal).
int RunFitBatchCommand(const std::vector<std::string>& arguments, char localeSeparator,
                       std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace tscsim
