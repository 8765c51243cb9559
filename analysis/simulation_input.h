// The files of a simulation (tscsim-cli simulate, the analysis window), read
// into the model's values: a table of trap levels, and a heating record of
// time and temperature.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

// The kinetics of that name (model/kinetics.h); throws EModelInput naming the
// word and the names there are otherwise.
TKinetics KineticsRequired(std::string_view name);

// A table of levels, one a line: kinetics, energy [eV], frequency [Hz],
// density [cm-2], and for general, mixed, gaussian and exponential kinetics
// the order b, the mixing alpha or the width sigma [eV] (the energy then the
// threshold of the exponential distribution); for otor the retrapping ratio R
// and, when not 1, the filling F (the density is then n0 = F N):
//   # kinetics energy frequency density parameter
//   first    0.8  1e8   1e13
//   general  0.9  1e9   5e12  1.5
//   otor     1.0  1e10  1e13  0.5   0.2
// Columns are separated by blanks, tabs, commas or semicolons; numbers have a
// decimal point; "#" starts a comment; blank lines are skipped. Throws
// EDataError naming the line and the fault (including a level refused by
// CheckTrapLevel).
std::vector<TTrapLevel> ReadLevelsTable(const std::string& text);

// A heating record: two columns, time [s] and temperature [K, or degrees
// Celsius when celsius], read by the measured curves' reader (with a decimal
// point) as it stands, nothing repaired; times from 0 s; times and
// temperatures must rise from row to row. Throws EDataError naming the line of
// the fault.
THeating ReadHeatingRecord(const std::string& text, bool celsius);

}  // namespace tscsim
