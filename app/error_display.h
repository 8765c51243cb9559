// How the program shows an error that ends a command: a box with the error
// icon, the message with a full stop added where it needs one, and the
// application's title derived from the program's file name.
#pragma once

#include <QString>

class QWidget;

namespace tscsim {

// The application's title from the program's path: the file name without its
// folder, cut at its first ".", its first character in upper case and the rest
// in lower case.
//   "/opt/bin/tscsim" -> "Tscsim"    "C:\\TSC\\TSCSIM.EXE" -> "Tscsim"
//   "tscsim.tar.gz"   -> "Tscsim"    ".hidden" -> ""
QString ApplicationTitle(const QString& programPath);

// The message with "." appended when it is not empty and its last character
// sorts after "." (so one that ends in a letter, a digit or a Japanese
// character gets a full stop; one that ends in ".", ")" or "!" does not).
QString MessageWithFullStop(const QString& message);

// The title of the error box: ApplicationTitle of the running program.
QString ErrorBoxTitle();

// The program's file name without its folder, e.g. "tscsim": the title of the
// math-error report.
QString ProgramFileName();

// Shows the modal error box for a message (UTF-8) and returns when it is closed.
void ShowErrorBox(QWidget* owner, const char* message);

}  // namespace tscsim
