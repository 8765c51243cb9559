/*
 * Evaluates the rate equations for a given state, with the temperature and pair rate held as
 * settings of the object. SetConditions must come before the other calls whenever either changes,
 * because it caches the release probabilities they read. All methods walk the state in one order:
 * free electrons, traps, centres, deep traps.
 */
#include "model/band_rates.h"

#include <cmath>

namespace tscsim {

// Keeps a reference to the model, which must outlive this object. The shares need a total above 0,
// as CheckBandModel ensures; concentrations of 1e12 and 3e12 give 0.25 and 0.75.
TBandRates::TBandRates(const TBandModel& model, const TPhysicalConstants& constants)
    : model_(model),
      inverseBoltzmannEv_(static_cast<double>(1 / constants.BoltzmannEv())),
      traps_(model.Traps.size()),
      centres_(model.Centres.size()),
      deep_(model.DeepTraps.size()),
      size_(BandStateSize(model)),
      release_(traps_, 0.0) {
  double total = 0;
  for (const TBandCentre& c : model.Centres) total += c.Concentration;
  for (const TBandCentre& c : model.Centres) centreShare_.push_back(c.Concentration / total);
}

void TBandRates::SetConditions(double temperature, double pairRate) {
  for (std::size_t i = 0; i < traps_; ++i) {
    const TBandTrap& t = model_.Traps[i];
    release_[i] = t.Frequency * std::exp(-t.Energy * inverseBoltzmannEv_ / temperature);
  }
  pairRate_ = pairRate;
}

void TBandRates::Derivative(const double* y, double* dydt) const {
  const double nc = y[0];
  // The free electrons get whatever the levels do not take, so the derivative keeps charge
  // balanced to rounding.
  double free = pairRate_;
  std::size_t row = 1;
  for (std::size_t i = 0; i < traps_; ++i, ++row) {
    const TBandTrap& t = model_.Traps[i];
    dydt[row] = -release_[i] * y[row] + t.Retrapping * (t.Concentration - y[row]) * nc;
    free -= dydt[row];
  }
  for (std::size_t j = 0; j < centres_; ++j, ++row) {
    const double recombined = model_.Centres[j].Recombination * y[row] * nc;
    dydt[row] = pairRate_ * centreShare_[j] - recombined;
    // Only the recombined part is subtracted: the pair rate is already in free as electrons.
    free -= recombined;
  }
  for (std::size_t l = 0; l < deep_; ++l, ++row) {
    const TDeepTrap& d = model_.DeepTraps[l];
    dydt[row] = d.Capture * (d.Concentration - y[row]) * nc;
    free -= dydt[row];
  }
  dydt[0] = free;
}

double TBandRates::ReleaseRate(const double* y) const {
  double rate = 0;
  for (std::size_t i = 0; i < traps_; ++i) rate += release_[i] * y[1 + i];
  return rate;
}

double TBandRates::RecombinationRate(const double* y) const {
  double rate = 0;
  for (std::size_t j = 0; j < centres_; ++j) {
    rate += model_.Centres[j].Recombination * y[1 + traps_ + j] * y[0];
  }
  return rate;
}

}  // namespace tscsim
