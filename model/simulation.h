// The current of trap levels at a list of temperatures: one level or the sum
// of several, each with its own kinetics (model/kinetics.h), all emptied by
// one heating (model/heating.h). In amperes, I = q Nt S (-du/dt), or in
// arbitrary units for glow curves, I = Nt (-du/dt) with Nt read as the amount
// in the curve's own units.
//   First order, E 0.8 eV, s 1e8 Hz, Nt 1e13 cm-2, S 1 mm2, 2 K/min from 200 K:
//   the peak near 378 K at 1.36e-11 A.
#pragma once

#include <vector>

#include "model/constants.h"
#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

struct TCurveUnits {
  bool Arbitrary = false;  // arbitrary units: no q and S
  double AreaMm2 = 1;      // S in mm2, amperes only
};

// ln of the level's scale: ln(q Nt S) in ln C, or ln Nt in arbitrary units.
long double LogLevelCharge(const TTrapLevel& level, const TCurveUnits& units,
                           const TPhysicalConstants& constants);

// ln I of one level at each temperature (K); -inf where the level is empty or
// not yet released to within the extended range. Throws EModelInput for a
// level or heating refused by CheckTrapLevel or CheckHeating, for a
// non-positive area, and for a temperature outside the heating's range.
std::vector<long double> LogLevelCurrents(const TTrapLevel& level, const THeating& heating,
                                          const std::vector<double>& temperatures,
                                          const TCurveUnits& units = {},
                                          const TPhysicalConstants& constants = SIConstants);

// I of one level at each temperature, in A (or arbitrary units).
std::vector<double> LevelCurrents(const TTrapLevel& level, const THeating& heating,
                                  const std::vector<double>& temperatures,
                                  const TCurveUnits& units = {},
                                  const TPhysicalConstants& constants = SIConstants);

// The sum of the levels' currents at each temperature.
std::vector<double> CurveCurrents(const std::vector<TTrapLevel>& levels, const THeating& heating,
                                  const std::vector<double>& temperatures,
                                  const TCurveUnits& units = {},
                                  const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
