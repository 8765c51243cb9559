// The physical constants of the model, passed as a value so that a curve can
// be computed with either set:
//   SIConstants       the exact SI values (2019 redefinition), the default;
//   ListingConstants  those of the listing program, for comparison with it.
#pragma once

#include "core/run_parameters.h"

namespace tscsim {

struct TPhysicalConstants {
  long double ElementaryCharge = 0;  // C (and J per eV)
  long double Boltzmann = 0;         // J/K

  // k in eV/K: 1.380649e-23 / 1.602176634e-19 = 8.617333262e-5.
  constexpr long double BoltzmannEv() const { return Boltzmann / ElementaryCharge; }
  // E / k in K for an energy in eV: 0.8 eV -> 9283.6 K.
  constexpr long double ActivationTemperature(long double energyEv) const {
    return energyEv / BoltzmannEv();
  }
};

inline constexpr TPhysicalConstants SIConstants{1.602176634e-19L, 1.380649e-23L};
inline constexpr TPhysicalConstants ListingConstants{ElementaryCharge, BoltzmannConstant};

// The vacuum permittivity eps0 in F/m (CODATA 2018; measured since 2019, no
// longer exact).
inline constexpr long double VacuumPermittivity = 8.8541878128e-12L;

// Unit factors between the fields' units and SI.
inline constexpr long double SecondsPerMinute = 60;
inline constexpr long double SquareMetresPerSquareCentimetre = 1e-4;
inline constexpr long double SquareMetresPerSquareMillimetre = 1e-6;

// A heating rate in K/s from K/min: 2 K/min -> 1/30 K/s.
constexpr long double KelvinPerSecond(long double kelvinPerMinute) {
  return kelvinPerMinute / SecondsPerMinute;
}

}  // namespace tscsim
