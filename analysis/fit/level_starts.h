// Where the solver starts a fit of some levels: from the peaks found on the
// first curve, from the fit of one level less grown by a level, spread about
// a solution, or from the same levels fitted as first order first.
#pragma once

#include <vector>

#include "analysis/fit/fit_problem.h"
#include "analysis/fit/start_peaks.h"

namespace tscsim::fit {

// The parameters of a start of levels, energies scaled by energyFactor.
std::vector<double> StartVector(const TProblem& problem, const std::vector<TLevelStart>& levels,
                                double energyFactor);

// The levels of a solution as starts for one level more: one added where the
// residuals hold the largest bump, and the level nearest that bump split.
std::vector<std::vector<TLevelStart>> GrownStarts(const TProblem& smaller,
                                                  const TSolution& solution);

// Two starts spread about a solution: each level's peak temperature moved by
// a tenth of its width and its energy by 15 % (and ln nu with them), every
// other level the other way, and then all the opposite way.
std::vector<std::vector<double>> SpreadStarts(const TProblem& problem, const TSolution& solution);

// Where the derivatives cost much, the same levels are first fitted as first
// order from all the starts; that solution is the one start of the fit.
std::vector<double> FirstOrderStart(const TProblem& problem,
                                    const std::vector<std::vector<double>>& starts);

// The starts of a fit of levels: the fit with one level less grown by a
// level (where given), then the peaks found with energies scaled around
// their own (fewer when the grown starts are there).
std::vector<std::vector<double>> LevelStarts(const TProblem& problem,
                                             const std::vector<TStartPeak>& peaks,
                                             const TTrial* smaller);

}  // namespace tscsim::fit
