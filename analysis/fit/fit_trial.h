// One number of levels fitted with one background: from its starts, weighted
// again from its model where the noise follows the signal, and its
// information criterion.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/fit_problem.h"
#include "analysis/fit/start_peaks.h"

namespace tscsim::fit {

// n ln(chi2 / n) + penalty np; with absolute weights chi2 + penalty np.
double InformationCriterion(double cost, std::size_t n, std::size_t np, double penalty,
                            bool absolute);

// The trial's BIC from its solution's cost (left where it has none).
void SetBic(TTrial& trial, bool absolute);

// Levels (and background) fitted to base's curves, from the peaks' starts
// and the fit of one level less (smaller, where given); search: with the
// steps of a search of the count; given: the one start, in place of those.
// Throws EFitCancelled.
TTrial FitLevels(const TProblem& base, std::size_t levels, EBackground background,
                 const std::vector<TStartPeak>& peaks, const TTrial* smaller, bool absolute,
                 EWeights weights, bool search = false, const std::vector<TLevelStart>& given = {});

// A trial of a search solved on to the end from where the search left it.
void Finish(TTrial& trial, bool absolute);

}  // namespace tscsim::fit
