// The command line speaks English; where it repeats a listing file's message
// (the program's own Japanese text, as the window shows it) an English line
// follows it.
#pragma once

#include <ostream>
#include <string>

#include "core/errors.h"

namespace tscsim {

// The English line for a failure to write or read fileName:
//   EFCreateError -> "run.csv: the file cannot be created"
//   EWriteError   -> "run.csv: the file could not be written whole"
//   any other     -> "run.csv: " + the failure's own text
std::string EnglishFileMessage(const Exception& failure, const std::string& fileName);

// Writes the failure's own text and, when that differs, the English line.
void ReportFileFailure(std::ostream& err, const Exception& failure, const std::string& fileName);

}  // namespace tscsim
