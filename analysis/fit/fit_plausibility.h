// What a fit's numbers say about the data beside its residuals: data that
// begin halfway up a peak, a baseline below zero or sloping, a density or
// current no sample gives, a level whose frequency no trap has.
#pragma once

#include <vector>

#include "analysis/curve_fit.h"

namespace tscsim {

// The warnings of a fit of the first data curve, as kinds (RisingFlank,
// BaselineBelowZero, BaselineSloping, DensityImplausible, CurrentImplausible,
// FrequencyImplausible); each needs a clear signal against the noise of the
// data, so that clean data at signal-to-noise 10 stay silent.
// Whether a level's frequency lies below low, or above high by more than
// twice its own standard error in ln nu. A steep level known loosely (seven
// overlapping peaks at signal-to-noise 10 give nu to a factor 10 or more) is
// not judged by a value its errors span; a frequency below a trap's is a
// level broader than any, standing in for a background or several peaks,
// whatever its errors say.
bool FrequencyBeyond(const TLevelFit& level, double low, double high);

std::vector<TFitWarning> PlausibilityWarnings(const TFitResult& fit, const TFitData& data,
                                              const TFitSettings& settings);

}  // namespace tscsim
