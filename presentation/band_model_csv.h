// A band model's run as CSV, a row per output point: time [s], temperature
// [K], n_c, each trap's n, each centre's m, each deep trap's d [cm-3], the
// conduction current [A], the TL intensity and the released-charge rate
// [cm-3 s-1], after comment lines (#) that give the model.
#pragma once

#include <string>
#include <vector>

#include "model/band_model.h"
#include "model/band_run.h"

namespace tscsim {

// The column names, in the order of the rows: "time [s]", "temperature [K]",
// "n_c [cm-3]", "n1 [cm-3]", ..., "m1 [cm-3]", ..., "d1 [cm-3]", ...,
// "current [A]", "TL intensity [cm-3 s-1]", "released-charge rate [cm-3 s-1]".
std::vector<std::string> BandModelColumns(const TBandModel& model);

std::string FormatBandModelCsv(const TBandModel& model, const std::vector<TBandPoint>& points);

}  // namespace tscsim
