// A quantity known through its logarithm (a frequency, a relaxation time),
// ln x ± sigma, given as x ± error. Its one-sigma range runs from x e^-sigma
// to x e^sigma, not symmetric about x; the error given is the range's wider
// side, x (e^sigma - 1), so that x ± error holds the whole range. To first
// order it is x sigma; where sigma is large (the classic analyses give ln nu
// to 1 or more at a signal-to-noise of 10 to 30) x sigma would leave most of
// the range above x + error uncovered.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/classic_notes.h"

namespace tscsim {

inline double ErrorOfLogKnown(double value, double logError) {
  return value * std::expm1(logError);
}

// Beyond this factor a frequency's range is too wide to read nu ± error as
// a symmetric error: three of its errors above nu may fall short of the
// truth in a draw of noise in twenty or more, and a note says so.
inline constexpr double LooseFrequencyFactor = 3;

// The note for a frequency of ln nu ± logError that is loose (peak from 1,
// 0 for a curve's one result).
inline void NoteLooseFrequency(std::vector<TClassicNote>& notes, double logError, int peak = 0) {
  if (std::exp(logError) > LooseFrequencyFactor) {
    notes.push_back({.Kind = EClassicNote::FrequencyLoose,
                     .Value = std::exp(logError),
                     .Other = logError,
                     .Count = peak});
  }
}

}  // namespace tscsim
