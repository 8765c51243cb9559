// Any bytes as an analysis file the user opens: the reader either refuses it
// with its own error or returns a file that is written and read back to the
// same values; and any JSON text it accepts is written and read back to the
// same text.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "presentation/analysis_file.h"
#include "presentation/json_text.h"

using namespace tscsim;
using namespace tscsim::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    const std::string written = WriteJson(ParseJson(input));
    Check(WriteJson(ParseJson(written)) == written, "written JSON reads back to the same text",
          Escaped(written.substr(0, 200)));
  } catch (const EJsonError&) {
  }
  TAnalysisFile file;
  try {
    file = ReadAnalysisFile(input);
  } catch (const EAnalysisFileError& error) {
    Check(std::string(error.what()).size() > 0, "a refusal has a message");
    return 0;
  }
  const std::string written = WriteAnalysisFile(file);
  try {
    Check(ReadAnalysisFile(written) == file, "a written analysis file reads back the same",
          Escaped(written.substr(0, 200)));
  } catch (const EAnalysisFileError& error) {
    Fail("a written analysis file is refused", error.what());
  }
  return 0;
}
