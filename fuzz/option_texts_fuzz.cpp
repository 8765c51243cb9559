// Any options (one per line of the input) as a front end hands them to the
// one reader of options: the first line is "fit" or a classic analysis's
// method, the second as long as the number of curves (the classic analyses:
// "..." three), then name
// and value lines by turns. They are read into a request the fit or the
// analysis can take, or refused with EOptionError and nothing else, its
// message spelled by either front end and the option at fault one of the
// table's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "presentation/classic_options.h"
#include "presentation/fit_options.h"
#include "presentation/option_error.h"
#include "presentation/option_table.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void CheckRead(const TReadOptions& read) {
  Check(read.TemperatureColumn >= 1 && read.CurrentColumn >= 1, "columns count from 1");
  Check(read.TemperatureColumn != read.CurrentColumn, "temperature and current columns differ");
  Check(read.CurrentScale > 0, "the current scale is above 0");
}

void CheckFit(const TFitOptions& fit, char separator, bool separatorGiven) {
  const TFitSettings& settings = fit.Settings;
  if (IsHeatingRecord(fit.Heating)) {
    Check(fit.Rates.empty(), "a heating record gives the rate");
  } else {
    Check(!fit.Rates.empty(), "a fit has a rate or a heating record");
    Check(settings.HeatingRate == fit.Rates.front(), "the first rate is the settings' rate");
  }
  for (const double rate : fit.Rates) {
    Check(std::isfinite(rate) && rate > 0, "a rate is a number above 0");
  }
  Check(settings.Levels >= 0 && settings.Levels <= MaxLevels, "the levels lie in 0 (auto) to 10");
  if (!settings.KineticsPerLevel.empty()) {
    Check(settings.Levels > 0 &&
              settings.KineticsPerLevel.size() == static_cast<std::size_t>(settings.Levels),
          "a kinetics per level for each of a given number of levels");
  }
  if (!settings.StartFrom.empty()) {
    Check(settings.StartFrom.size() == static_cast<std::size_t>(settings.Levels),
          "a start for each level");
  }
  if (settings.Order) Check(*settings.Order > 1 && *settings.Order <= 3, "b lies in (1, 3]");
  if (settings.Mixing) {
    Check(*settings.Mixing >= 0 && *settings.Mixing <= 1, "alpha lies in [0, 1]");
  }
  if (settings.Units == EUnits::SI) {
    Check(settings.ElectrodeArea > 0 && std::isfinite(settings.ElectrodeArea),
          "an area in SI units is a number above 0");
  }
  const TReadOptions& read = fit.Read;
  CheckRead(read);
  if (read.SigmaColumn != 0) {
    Check(settings.Weights == EWeights::Sigma, "a sigma column weighs by its sigmas");
    Check(read.SigmaColumn != read.TemperatureColumn && read.SigmaColumn != read.CurrentColumn,
          "the sigma column is a column of its own");
  }
  if (!separatorGiven) Check(read.DecimalSeparator == separator, "the separator passed in");
}

void CheckClassic(const TClassicOptions& asked, const std::string& method, std::size_t curves) {
  if (!asked.Rates.empty()) {
    Check(asked.Rates.size() == (method == "heating-rate" ? curves : 1), "one rate per curve");
  }
  for (const double rate : asked.Rates) Check(rate > 0, "a rate is above 0");
  CheckRead(asked.Read);
  if (method != "charge") {
    Check(!asked.Area && !asked.Field, "area and field are the charge's");
  }
  if (asked.Field) Check(asked.Area.has_value(), "a field comes with an area");
}

void CheckFault(const EOptionError& fault, std::span<const TOptionEntry> table) {
  const std::string message = OptionMessage(fault, FlagSpelling);
  Check(!message.empty(), "a fault says something");
  // what() ends at a NUL byte that a typed text may hold.
  Check(std::string(message.c_str()) == fault.what(), "what() spells flags");
  if (!fault.Option.empty() && fault.Fault != EOptionFault::Unknown) {
    Check(FindOption(table, fault.Option) != nullptr, "the option at fault is the table's",
          Escaped(fault.Option));
  }
  for (const TOptionWord& word : fault.Words) {
    if (word.IsOption && fault.Fault != EOptionFault::Unknown) {
      Check(FindOption(table, word.Text) != nullptr, "an option named is the table's",
            Escaped(word.Text));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      Lines(std::string(reinterpret_cast<const char*>(data), size));
  if (lines.size() < 2) return 0;
  const bool fit = lines[0] == "fit";
  const std::size_t curves = std::min<std::size_t>(lines[1].size(), 20);  // its length
  TOptionTexts texts;
  bool separatorGiven = false;
  for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
    texts.emplace_back(lines[i], lines[i + 1]);
    separatorGiven = separatorGiven || lines[i] == "decimal-separator";
  }
  const auto table = fit ? FitOptionTable() : ClassicOptionTable();
  try {
    if (fit) {
      CheckFit(ReadFitOptions(texts, ','), ',', separatorGiven);
    } else {
      CheckClassic(ReadClassicOptions(lines[0], curves, texts, ','), lines[0], curves);
    }
  } catch (const EOptionError& fault) {
    CheckFault(fault, table);
  } catch (const std::exception& fault) {
    Fail("options are refused with something else than an option error", Escaped(fault.what()));
  }
  return 0;
}
