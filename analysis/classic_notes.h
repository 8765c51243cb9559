// What the classic analyses say about a curve besides their numbers, as kinds
// with their values, so that each front end words them in its own language
// (presentation/analysis_words.h).
#pragma once

#include <vector>

namespace tscsim {

enum class EClassicNote {
  SpikesLeftOut,      // Count spikes, the first at Temperatures (K)
  BaselineLeft,       // a baseline of Value A, Fraction of the peak, near Temperature K
  BelowZero,          // the curve runs below zero near Temperature K: Value A, Fraction of the peak
  RangeExtended,      // initial rise: below Fraction of the peak lost in noise; reaches Other
  SlopeChanges,       // initial rise: E Value eV below Temperature K, Other eV above
  Imprecise,          // E known only to Fraction
  BaselineUncertain,  // within its errors the subtracted baseline leaves no result
  TailExtrapolated,   // Bucci-Fieschi: Fraction of the charge lies beyond the last point
  LnTauBends,         // Bucci-Fieschi: ln tau bends away from a line by Fraction
  CurveEndsHigh,      // released charge: the curve ends at Fraction of its peak (a lower bound)
  TwoRates,           // heating-rate method: two rates give a line without errors
  FewWindows,         // thermal sampling: fewer than three windows, no compensation plot
  NoCompensation,     // thermal sampling: the windows lie on no line of falling ln tau0
  // nu (and tau0) known only within a factor Value (ln nu ± Other): nu ±
  // error is the wider side of that range; of peak Count (from 1), 0 for
  // the curve's one result.
  FrequencyLoose,
};

struct TClassicNote {
  EClassicNote Kind = EClassicNote::SpikesLeftOut;
  double Value = 0, Other = 0, Fraction = 0, Temperature = 0;
  int Count = 0;
  std::vector<double> Temperatures = {};
};

}  // namespace tscsim
