// What the data determine of a fit: the covariance of the solver's values
// and the Jacobian's condition, the correlation of two levels, whether levels
// trade against each other, and whether each level stands on the data.
#pragma once

#include <cstddef>

#include "analysis/fit/fit_problem.h"
#include "analysis/fit/gsl_handles.h"

namespace tscsim::fit {

// Two levels whose parameters correlate beyond this are not told apart.
inline constexpr double TradingCorrelation = 0.95;

// The covariance of the solver's values from the Jacobian, scaled by the
// residual variance unless the weights are absolute standard deviations;
// conditionNumber: of the Jacobian with its columns scaled to unit length.
TGslMatrix Covariance(const TTrial& trial, bool absolute, double* conditionNumber);

// The strongest correlation, with its sign, between the energy, peak
// temperature and amounts of levels a and b (solver order).
double LevelCorrelation(const TProblem& problem, const gsl_matrix* cz, std::size_t a,
                        std::size_t b);

// Two levels of the trial correlate beyond TradingCorrelation.
bool AnyLevelsTrade(const TTrial& trial, bool absolute);

// How well the energy of each level must be known (its error over its
// value): for a count BIC may choose, where a level of seven overlapping
// ones at signal-to-noise 10 is known to 15-25 %; and for a fit of a count
// asked for to need no further starts.
inline constexpr double StandingEnergyShare = 0.3;
inline constexpr double SharpEnergyShare = 0.1;

// Whether each level of a trial stands on the data: no parameter at a bound,
// energy known to energyShare and amount to 50 %, and a peak of at least 0.5 %
// of the curve. A level that trades with a neighbour (reported so) need only
// be known to 50 % and a factor e: the data hold the pair, not how it parts.
// A level count is chosen only among trials where all levels stand.
bool AllLevelsDetermined(const TTrial& trial, bool absolute, double energyShare);

}  // namespace tscsim::fit
