// The options of a classic analysis (initial-rise, bucci, peak-shape,
// heating-rate, thermal-sampling, charge), as any front end received them,
// read into what the analysis is asked, with the method and its number of
// curves checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/measured_curve.h"
#include "analysis/thermal_sampling.h"
#include "presentation/option_values.h"

namespace tscsim {

struct TClassicOptions {
  std::vector<double> Rates;       // K/s: one per curve for heating-rate, else none or one
  std::optional<double> From, To;  // K, in the data's unit as typed
  std::optional<double> Fraction;
  std::optional<double> Area;   // mm2 (charge only)
  std::optional<double> Field;  // V/m, given or voltage over thickness (charge only)
  // none, constant, linear or a baseline's file; linear, hyperbolic or a
  // heating record's file.
  std::optional<std::string> Background, Heating;
  std::optional<std::string> Json, Csv;  // the front end writes them
  TReadOptions Read;  // separator, temperature unit and current scale of the data
  TWindowMethod Windows = TWindowMethod::BucciFieschi;
};

// The options by the names of ClassicOptionTable(), for method on curves
// curves, the data's decimal separator separator unless decimal-separator
// says. Throws EOptionError:
//   ("bucci", 1, {}) -> Missing "bucci needs --rate"
//   ("heating-rate", 2, {{"rate", "2,4"}}) -> Rates {2/60, 4/60}
TClassicOptions ReadClassicOptions(const std::string& method, std::size_t curves,
                                   const TOptionTexts& texts, char separator);

}  // namespace tscsim
