// A fit's levels in the words of other physical constants. The model's
// current depends on the energy only through E q / k and on the density only
// through q Nt, so a fit made with exact SI constants is the fit made with
// any others once E (and a Gaussian's width) is scaled by (k/q) / (k/q)_SI
// and Nt by q_SI / q; frequencies, backgrounds and the model curves stay.
#pragma once

#include "analysis/curve_fit.h"
#include "model/constants.h"

namespace tscsim::python {

// The SI fit `fit` as the constants would give it, covariance included.
void ExpressInConstants(TFitResult& fit, const TPhysicalConstants& constants);

}  // namespace tscsim::python
