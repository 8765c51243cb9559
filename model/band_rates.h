// The right-hand side of a band model's rate equations (model/band_model.h)
// and its Jacobian, at one temperature and pair rate, on the state
// y = (n_c, n_1..n_k, m_1..m_j, d_1..d_l).
#pragma once

#include <vector>

#include "model/band_model.h"
#include "model/constants.h"

namespace tscsim {

class TBandRates {
 public:
  explicit TBandRates(const TBandModel& model, const TPhysicalConstants& constants = SIConstants);

  std::size_t Size() const { return size_; }

  // Sets the temperature (K) and pair rate X (cm-3 s-1) the next calls use.
  void SetConditions(double temperature, double pairRate);

  // dy/dt into dydt (Size() values).
  void Derivative(const double* y, double* dydt) const;

  // d(dy/dt)/dy: the element of row r, column c is written by set(r, c, value);
  // the others are zero.
  template <class Set>
  void Jacobian(const double* y, Set set) const;

  // sum p_i n_i, the electrons released per cm3 and s.
  double ReleaseRate(const double* y) const;
  // sum C_j m_j n_c, the recombinations per cm3 and s (the TL intensity).
  double RecombinationRate(const double* y) const;

 private:
  const TBandModel& model_;
  double inverseBoltzmannEv_;
  std::size_t traps_, centres_, deep_, size_;
  std::vector<double> release_;      // p_i at the temperature set
  std::vector<double> centreShare_;  // M_j / sum M
  double pairRate_ = 0;
};

template <class Set>
void TBandRates::Jacobian(const double* y, Set set) const {
  const double nc = y[0];
  double capture = 0;  // the rate at which a free electron is taken, 1/s
  std::size_t row = 1;
  for (std::size_t i = 0; i < traps_; ++i, ++row) {
    const TBandTrap& t = model_.Traps[i];
    const double empty = t.Concentration - y[row];
    capture += t.Retrapping * empty;
    set(row, 0, t.Retrapping * empty);
    set(row, row, -release_[i] - t.Retrapping * nc);
    set(0, row, release_[i] + t.Retrapping * nc);
  }
  for (std::size_t j = 0; j < centres_; ++j, ++row) {
    const TBandCentre& c = model_.Centres[j];
    capture += c.Recombination * y[row];
    set(row, 0, -c.Recombination * y[row]);
    set(row, row, -c.Recombination * nc);
    set(0, row, -c.Recombination * nc);
  }
  for (std::size_t l = 0; l < deep_; ++l, ++row) {
    const TDeepTrap& d = model_.DeepTraps[l];
    const double empty = d.Concentration - y[row];
    capture += d.Capture * empty;
    set(row, 0, d.Capture * empty);
    set(row, row, -d.Capture * nc);
    set(0, row, d.Capture * nc);
  }
  set(0, 0, -capture);
}

}  // namespace tscsim
