// The words of "tscsim-cli fit" read into what they ask for, without reading
// a file: the data named, the fit's settings, how to read the data and where
// the outputs go. A pure function of the words, so that fit and fit-batch
// read them alike (and a fuzz target can try any).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/fit_request.h"
#include "presentation/picture_job.h"

namespace tscsim {

struct TFitCommandLine {
  bool Help = false;  // --help or -h: the rest is not read
  TFitRequest Request;
  std::optional<std::string> Json, Csv;  // --json FILE ('-': standard output), --csv FILE
  std::vector<TPictureRequest> Pictures;
  char Separator = '.';  // the data files' decimal separator
};

// Throws TUsageError with the message shown before the usage:
//   {"a.txt", "--rate", "2,5"} -> "--rate needs one heating rate per data file: 1 file(s), 2
//   rate(s)"
//   {"a.txt", "--rate", "2", "--area", "1", "--levels", "auto", "--json", "-"}
//     -> Request {Data {"a.txt"}, Rates {2}, Settings.Levels 0}, Json "-"
TFitCommandLine ReadFitCommandLine(const std::vector<std::string>& arguments, char localeSeparator);

}  // namespace tscsim
