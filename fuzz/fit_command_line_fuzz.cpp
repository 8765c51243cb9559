// Any words (one per line of the input) as the command line of tscsim-cli
// fit: they are read into a request the fit can take, or refused with
// TUsageError and nothing else. The series and level options are the ones to
// try: --rate lists, --levels N|auto, --kinetics lists, --columns, --order,
// --mixing, --sigma-column, --heating.
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/fit_command_line.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

// Splits at each line break and keeps empty words: "--order\n2" gives "--order" and "2", "a\n"
// gives "a" and "", and an empty input gives one empty word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no line break left, find returns npos and min cuts it to text.size(); start then
    // becomes size + 1, which ends the loop after the last word.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void CheckRequest(const TFitCommandLine& line) {
  const TFitRequest& request = line.Request;
  const TFitSettings& settings = request.Settings;
  Check(!request.Data.empty(), "a fit names a data file");
  // Any heating other than these two words counts as a record, which must come with no rates.
  const bool record = request.Heating != "linear" && request.Heating != "hyperbolic";
  if (record) {
    Check(request.Rates.empty() && request.Data.size() == 1,
          "a heating record gives the rate of its one data file");
  } else {
    Check(request.Rates.size() == request.Data.size(), "one rate per data file");
    // front() needs a non-empty list, which follows from the checks above: at least one data file
    // and as many rates as files.
    Check(settings.HeatingRate == request.Rates.front(), "the first rate is the settings' rate");
  }
  for (const double rate : request.Rates) Check(std::isfinite(rate), "a rate is a number");
  Check(settings.Levels >= 0 && settings.Levels <= MaxLevels, "the levels lie in 0 (auto) to 10");
  // With automatic levels (0) the list must be empty; an empty list goes with any number of
  // levels.
  if (!settings.KineticsPerLevel.empty()) {
    Check(settings.Levels > 0 &&
              settings.KineticsPerLevel.size() == static_cast<std::size_t>(settings.Levels),
          "a kinetics per level for each of a given number of levels");
  }
  // A NaN fails both comparisons, so it is caught here too.
  if (settings.Order) Check(*settings.Order > 1 && *settings.Order <= 3, "b lies in (1, 3]");
  if (settings.Mixing)
    Check(*settings.Mixing >= 0 && *settings.Mixing <= 1, "alpha lies in [0, 1]");
  // Only NaN is ruled out; an infinite, zero or negative area passes this check.
  if (settings.Units == EUnits::SI) {
    Check(!std::isnan(settings.ElectrodeArea), "an area in SI units is a number");
  }
  const TReadOptions& read = request.Read;
  Check(read.TemperatureColumn >= 1 && read.CurrentColumn >= 1, "columns count from 1");
  Check(read.TemperatureColumn != read.CurrentColumn, "temperature and current columns differ");
  // Column 0 stands for no sigma column. Sigma weights without a column are not checked here.
  if (read.SigmaColumn != 0) {
    Check(settings.Weights == EWeights::Sigma, "a sigma column weighs by its sigmas");
    Check(read.SigmaColumn != read.TemperatureColumn && read.SigmaColumn != read.CurrentColumn,
          "the sigma column is a column of its own");
  }
  Check(read.CurrentScale > 0, "the current scale is above 0");
  Check(read.DecimalSeparator == line.Separator, "the data are read with the separator named");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const TFitCommandLine line = ReadFitCommandLine(Words(text), ',');
    // A help request is not held to the rules of a fit.
    if (!line.Help) CheckRequest(line);
  } catch (const TUsageError&) {
  } catch (const std::exception& fault) {
    // Usage errors are caught before this handler, so only other standard exceptions arrive here.
    Fail("the command line is refused with something else than a usage error",
         Escaped(fault.what()));
  }
  return 0;
}
