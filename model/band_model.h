// A band model with free carriers: electron traps, recombination centres and
// thermally disconnected deep traps, all exchanging electrons through the
// conduction band, taken through a sequence of steps (irradiation, pause,
// heating, cooling). Concentrations in cm-3, coefficients in cm3/s. With n_c
// the free electrons, p_i = s_i exp(-E_i/kT), X the pair rate while
// irradiated (each pair gives a free electron; its hole goes straight into
// the centres, shared in proportion to their concentrations M_j):
//   dn_i/dt = -p_i n_i + A_i (N_i - n_i) n_c               traps
//   dd_l/dt =  B_l (D_l - d_l) n_c                         deep traps
//   dm_j/dt =  X M_j / sum M - C_j m_j n_c                 centres
//   dn_c/dt =  X + sum p_i n_i - n_c [sum A_i (N_i - n_i) + sum B_l (D_l - d_l) + sum C_j m_j]
// so that sum m_j = n_c + sum n_i + sum d_l holds throughout.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/heating.h"

namespace tscsim {

struct TBandTrap {
  double Energy = 0;         // E, eV
  double Frequency = 0;      // s, Hz
  double Concentration = 0;  // N, cm-3
  double Filled = 0;         // n at the start, cm-3
  double Retrapping = 0;     // A_n, cm3/s
};

struct TBandCentre {
  double Concentration = 0;  // M, cm-3
  double Filled = 0;         // m at the start (holes held), cm-3
  double Recombination = 0;  // A_m, cm3/s
};

// A trap too deep to be emptied by the heating: it only captures.
struct TDeepTrap {
  double Concentration = 0;  // D, cm-3
  double Filled = 0;         // d at the start, cm-3
  double Capture = 0;        // B, cm3/s
};

// What turns n_c into a current: I = q n_c mu F S.
struct TConduction {
  double Mobility = 0;  // mu, cm2/(V s)
  double Field = 0;     // F, V/m
  double AreaMm2 = 0;   // S, mm2
};

enum class TBandStepKind { Irradiate, Pause, Heat, Cool };

// One step of the sequence. Irradiate and Pause hold Temperature for Time;
// Heat follows Heating (linear or hyperbolic from its start temperature at its
// rate, or a record) up to EndTemperature; Cool falls linearly from
// Heating.StartTemperature at Heating.Rate to EndTemperature. Points: the
// intervals between output points within the step (its first point is the
// previous step's last).
struct TBandStep {
  TBandStepKind Kind = TBandStepKind::Pause;
  double Temperature = 0;     // K, irradiate and pause
  double Time = 0;            // s, irradiate and pause
  double PairRate = 0;        // X, cm-3 s-1, irradiate
  THeating Heating;           // heat and cool
  double EndTemperature = 0;  // K, heat and cool
  int Points = 10;
};

struct TBandModel {
  std::vector<TBandTrap> Traps;
  std::vector<TBandCentre> Centres;
  std::vector<TDeepTrap> DeepTraps;
  TConduction Conduction;
  std::vector<TBandStep> Steps;
};

// The largest counts a model may have, so that a file cannot ask for a
// system the dense solver would take hours over.
inline constexpr std::size_t BandMaxLevels = 50;
inline constexpr std::size_t BandMaxSteps = 1000;
inline constexpr int BandMaxStepPoints = 1000000;

// Throws EModelInput naming the fault ("trap 2: the filled concentration
// exceeds the concentration"): no trap or centre; a value that is negative
// or not finite; an energy, frequency, concentration, area, temperature,
// heating rate or time not above zero;
// filled above the concentration; a start that is not neutral (sum m against
// sum n + sum d, to 1e-12 relative); a heat step that does not end above its
// start, a cooling one that does not end below it; points outside [1, 1e6].
void CheckBandModel(const TBandModel& model);

// Components of the state vector in the order the solver keeps them:
// n_c, then each trap's n, each centre's m, each deep trap's d.
std::size_t BandStateSize(const TBandModel& model);

}  // namespace tscsim
