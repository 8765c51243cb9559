// Errors of levels whose covariance errors do not hold. Where levels trade
// against each other or the data do not determine one, the covariance only
// describes the valley about the minimum found, while another draw of the
// noise may put the answer in another valley. Refitting replicas of the data
// shows how far it moves: each replica is the fitted model plus the fit's own
// residuals with random signs (a wild bootstrap, which keeps every point's
// noise level, whatever the weights assumed).
#pragma once

#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {

// Whether the result's own warnings say that its errors may not hold: levels
// that trade, a level not determined or narrower than a trap.
bool ErrorsNeedReplicas(const TFitResult& result);

// Refits settings.Replicas replicas of the curves with the result's count,
// kinetics and background, each started from the result's levels
// (settings.Threads at a time), and widens every error of every level to the
// replicas' spread where that is larger: half the range between their 16th and
// 84th percentiles (of ln nu for the frequency); the energy error of a level
// the data do not determine to its energy at least. Replicas follow from a
// fixed seed: the same data give the same errors. Returns the number of
// replicas that converged.
int WidenErrorsByReplicas(const std::vector<TFitData>& curves, const TFitSettings& settings,
                          TFitResult& result);

}  // namespace tscsim
