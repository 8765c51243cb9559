// The fit's options, as any front end received them, read into what the fit
// is asked: its settings, how its data files are read, the heating rates and
// the heating.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "presentation/option_values.h"

namespace tscsim {

struct TFitOptions {
  TFitSettings Settings;
  TReadOptions Read;          // how a data file is read
  std::vector<double> Rates;  // K/min, as many as rate gives (none with a record)
  // linear, hyperbolic (1/T falling linearly, at each rate at the start) or
  // the file of a heating record (time in s, temperature).
  std::string Heating = "linear";
};

// heating names a record of the run rather than linear or hyperbolic heating.
bool IsHeatingRecord(const std::string& heating);

// The options of a fit by the names of FitOptionTable(), the data files'
// decimal separator separator unless decimal-separator says. The outputs of
// a single fit (json, csv, png, svg) are refused: a front end that writes
// them takes them out first. Throws EOptionError:
//   {{"rate", "2"}, {"area", "1"}, {"levels", "two"}}
//     -> OutOfRange "--levels needs a whole number from 1 to 10, not two"
//   {{"rate", "2,5"}, {"units", "arbitrary"}} -> Rates {2, 5}, HeatingRate 2
TFitOptions ReadFitOptions(const TOptionTexts& texts, char separator);

}  // namespace tscsim
