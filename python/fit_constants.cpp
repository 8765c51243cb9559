/*
 * Rescales a finished fit in place, values, errors and covariance alike. A second call on the same
 * fit would apply the factors again.
 */
#include "python/fit_constants.h"

#include <cstddef>
#include <vector>

namespace tscsim::python {

void ExpressInConstants(TFitResult& fit, const TPhysicalConstants& constants) {
  const double energy = static_cast<double>(constants.BoltzmannEv() / SIConstants.BoltzmannEv());
  // In arbitrary units the field holds a mere scale, so it stays. In SI, a charge 1 % above the
  // exact one multiplies densities by 1/1.01, about 0.990.
  const double density =
      fit.Units == EUnits::SI
          ? static_cast<double>(SIConstants.ElementaryCharge / constants.ElementaryCharge)
          : 1.0;
  for (TLevelFit& level : fit.Levels) {
    level.Level.ActivationEnergy *= energy;
    level.Error.ActivationEnergy *= energy;
    level.Shape.Sigma *= energy;
    level.ShapeError.Sigma *= energy;
    level.Level.TrapDensity *= density;
    level.Error.TrapDensity *= density;
    for (double& d : level.Densities) d *= density;
    for (double& d : level.DensityErrors) d *= density;
  }
  // Energies and widths (eV) scale; ln densities only shift.
  std::vector<double> scale(fit.Parameters.size(), 1.0);
  for (std::size_t k = 0; k < scale.size(); ++k) {
    const EFitParameterKind kind = fit.Parameters[k].Parameter;
    if (kind == EFitParameterKind::Energy || kind == EFitParameterKind::Sigma) scale[k] = energy;
  }
  // Entry (a, b) takes the factors of both parameters: an energy's variance gets the factor
  // squared, its covariance with a ln density gets it once.
  for (std::size_t a = 0; a < fit.Covariance.size(); ++a) {
    for (std::size_t b = 0; b < fit.Covariance[a].size(); ++b) {
      fit.Covariance[a][b] *= scale[a] * scale[b];
    }
  }
}

}  // namespace tscsim::python
