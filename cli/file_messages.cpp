/*
 * Turns a file failure into an English line chosen by the exception's type, falling back on the
 * exception's own text, and reports both wordings when they differ.
 */
#include "cli/file_messages.h"

#include "presentation/listing_file.h"

namespace tscsim {

std::string EnglishFileMessage(const Exception& failure, const std::string& fileName) {
  const std::string prefix = fileName + ": ";
  if (dynamic_cast<const EFCreateError*>(&failure)) return prefix + "the file cannot be created";
  if (dynamic_cast<const EFOpenError*>(&failure)) return prefix + "the file cannot be opened";
  if (dynamic_cast<const EWriteError*>(&failure)) {
    return prefix + "the file could not be written whole";
  }
  if (dynamic_cast<const EListingTooLarge*>(&failure)) return prefix + "the file is too large";
  return prefix + failure.what();
}

void ReportFileFailure(std::ostream& err, const Exception& failure, const std::string& fileName) {
  const std::string english = EnglishFileMessage(failure, fileName);
  // For a type without its own wording the English line is just the file name and what(), so the
  // two are equal and one line is enough.
  if (english != fileName + ": " + failure.what()) err << failure.what() << '\n';
  err << english << '\n';
}

}  // namespace tscsim
