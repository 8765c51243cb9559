// Reading the data files of "analyze" with the options that say what their
// columns mean: the temperature unit, a factor for the currents, the heating
// rate and its unit. Numbers typed on the command line are read with '.'.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/measured_curve.h"
#include "core/curve.h"

namespace tscsim {

struct TDataOptions {
  bool Celsius = false;         // --temperature-unit C
  double CurrentScale = 1;      // --current-scale, A per unit of the file
  bool RatePerSecond = false;   // --rate-unit K/s
  char DecimalSeparator = '.';  // of the file
};

// The heating rate in K/s from the typed text; TUsageError when not a number
// above zero.
double ReadHeatingRate(const std::string& text, const TDataOptions& options);

// How the data files are read with these options: the unit converted and the
// currents scaled as each line is read, before any check.
TReadOptions ReadOptionsOf(const TDataOptions& options);

// A number typed on the command line; TUsageError naming the option.
double ReadNumberArgument(const std::string& option, const std::string& text);

// A temperature typed on the command line, in K, read in the files' unit:
//   "25" with --temperature-unit C -> 298.15.
double ReadTemperatureArgument(const std::string& option, const std::string& text,
                               const TDataOptions& options);

}  // namespace tscsim
