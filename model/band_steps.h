// The temperature program of one step of a band model's sequence, in the
// step's own time t (0 at its start):
//   irradiate, pause  T = Temperature for t in [0, Time];
//   heat, linear      T = To + beta t;       hyperbolic  1/T = 1/To - gamma t, gamma = beta/To^2;
//   heat, record      T linear in t between the record's rows, t from its first row;
//   cool              T = To - beta t;
// heating and cooling last until EndTemperature is reached.
#pragma once

#include <vector>

#include "model/band_model.h"

namespace tscsim {

// How long the step lasts, s.
double StepDuration(const TBandStep& step);

// T (K) at time t within [0, StepDuration].
double StepTemperature(const TBandStep& step, double t);

// The pair rate X (cm-3 s-1): the irradiation's, 0 in other steps.
double StepPairRate(const TBandStep& step);

// The step's output times after its start: Points of them, the last at its
// end; equal in time for irradiation and pause, in temperature for heating
// and cooling (1 K apart for a heating of 100 K in 100 points, whatever its
// form). Rising: of points too close for a double to tell apart, only one.
std::vector<double> StepOutputTimes(const TBandStep& step);

}  // namespace tscsim
