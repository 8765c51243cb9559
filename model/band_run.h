// A band model (model/band_model.h) taken through its sequence of steps by
// SUNDIALS CVODE: BDF with a dense Newton solver and the analytic Jacobian,
// restarted at every step (the temperature or pair rate may jump there).
// Charge neutrality, sum m = n_c + sum n + sum d, is checked at every output
// point: a solution that broke it is an error, never a result.
#pragma once

#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "model/band_model.h"
#include "model/constants.h"

namespace tscsim {

// The integrator failed (too many steps, a step size that fell to nothing);
// the message names the time, step and temperature.
class EBandSolverError : public Exception {
 public:
  using Exception::Exception;
};

// Charge neutrality broken beyond NeutralityTolerance at an output point.
class EChargeNotConserved : public EBandSolverError {
 public:
  EChargeNotConserved(double time, double deviation);
  double Time = 0;       // s
  double Deviation = 0;  // |sum m - (n_c + sum n + sum d)| / the charge held, no unit
};

struct TBandTolerances {
  double Relative = 1e-10;
  // The absolute tolerance of a trap's, centre's or deep trap's occupation as
  // a fraction of its concentration, and of n_c as a fraction of the largest
  // concentration in the model: far below any occupation that shows.
  double OccupationFraction = 1e-14;
  double FreeFraction = 1e-30;
  double Neutrality = 1e-12;  // relative to the largest charge held so far
};

struct TBandPoint {
  double Time = 0;         // s from the start of the sequence
  double Temperature = 0;  // K
  std::size_t Step = 0;    // the step the point ends (the first point: 0)
  // n_c, each trap's n, each centre's m, each deep trap's d, cm-3.
  std::vector<double> State;
  double Current = 0;       // q n_c mu F S, A
  double Luminescence = 0;  // sum A_m m n_c, cm-3 s-1
  double ReleaseRate = 0;   // sum s n exp(-E/kT), cm-3 s-1
};

// The points of the whole sequence: the start, then each step's output
// points (model/band_steps.h). Throws EModelInput for a model refused by
// CheckBandModel, EBandSolverError or EChargeNotConserved.
std::vector<TBandPoint> RunBandModel(const TBandModel& model,
                                     const TBandTolerances& tolerances = {},
                                     const TPhysicalConstants& constants = SIConstants);

// I = q n_c mu F S in A from n_c in cm-3, mu in cm2/(V s), F in V/m, S in mm2.
double ConductionCurrent(const TConduction& conduction, double freeElectrons,
                         const TPhysicalConstants& constants = SIConstants);

}  // namespace tscsim
