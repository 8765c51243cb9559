// tscsim-cli simulate --band-model FILE: a band model's file run through its
// steps, its points as CSV.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace tscsim {

// Reads the model from file, runs it and writes the CSV to csvFile (or to
// out without one); the largest current and TL intensity and any
// fault go to err. The exit status: 0 completed, 65 a bad file, 66 a file that
// cannot be read, 2 an integration that failed or lost charge, 74 the CSV
// could not be written.
int RunBandModelSimulation(const std::string& file, const std::optional<std::string>& csvFile,
                           std::ostream& out, std::ostream& err);

}  // namespace tscsim
