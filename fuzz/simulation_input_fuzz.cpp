// Any bytes as a levels table or a heating record of tscsim-cli simulate (the
// first byte chooses: 'L' a table, 'C' a record in degrees Celsius, anything
// else a record in kelvins): the reader gives values the model accepts, or
// EDataError and nothing else; a fault on a line names a line of the text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/measured_curve.h"
#include "analysis/simulation_input.h"
#include "fuzz/fuzz_check.h"
#include "model/model_input.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

// A message "line N: ..." names a line the text has.
void CheckLineNumber(const std::string& message, const std::string& text) {
  if (message.rfind("line ", 0) != 0) return;
  const std::size_t lines = 1 + std::count(text.begin(), text.end(), '\n');
  const unsigned long line = std::stoul(message.substr(5));
  Check(line >= 1 && line <= lines, "the line named lies in the text", Escaped(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char choice = static_cast<char>(data[0]);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (choice == 'L') {
      const std::vector<TTrapLevel> levels = ReadLevelsTable(text);
      Check(!levels.empty(), "a table gives at least one level");
      for (const TTrapLevel& level : levels) CheckTrapLevel(level);
    } else {
      const THeating heating = ReadHeatingRecord(text, choice == 'C');
      CheckHeating(heating);
      Check(heating.Kind == THeatingKind::Record, "a record is a record");
    }
  } catch (const EDataError& fault) {
    CheckLineNumber(fault.what(), text);
  } catch (const EModelInput& fault) {
    Fail("values accepted by the reader are refused by the model", Escaped(fault.what()));
  }
  return 0;
}
