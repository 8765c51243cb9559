#include "analysis/peak_shape.h"

namespace tscsim {

namespace {

// E = c k Tm^2 / width - b 2 k Tm.
double Energy(long double c, long double b, double tm, double width, long double boltzmannEv) {
  return static_cast<double>(c * boltzmannEv * tm * tm / width - b * 2 * boltzmannEv * tm);
}

}  // namespace

double ChenTauEnergy(double tm, double tau, double symmetryFactor, long double boltzmannEv) {
  const long double mu = symmetryFactor - static_cast<long double>(FirstOrderSymmetryFactor);
  return Energy(1.51L + 3.0L * mu, 1.58L + 4.2L * mu, tm, tau, boltzmannEv);
}

TChenEnergies ChenEnergies(double tm, double tau, double delta, double omega,
                           long double boltzmannEv) {
  const double symmetryFactor = delta / omega;
  const long double mu = delta / static_cast<long double>(omega) - 0.42L;
  return {ChenTauEnergy(tm, tau, symmetryFactor, boltzmannEv),
          Energy(0.976L + 7.3L * mu, 0, tm, delta, boltzmannEv),
          Energy(2.52L + 10.2L * mu, 1, tm, omega, boltzmannEv)};
}

}  // namespace tscsim
