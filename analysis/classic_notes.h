// What the classic analyses say about a curve besides their numbers, as kinds
// with their values, so that each front end words them in its own language
// (ClassicNoteText: the command line's).
#pragma once

#include <string>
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
};

struct TClassicNote {
  EClassicNote Kind = EClassicNote::SpikesLeftOut;
  double Value = 0, Other = 0, Fraction = 0, Temperature = 0;
  int Count = 0;
  std::vector<double> Temperatures = {};
};

// The command line's words:
//   {BaselineLeft, 3e-13, fraction 0.03, 280 K} -> "the curve lies on a baseline of 3e-13 A, ..."
std::string ClassicNoteText(const TClassicNote& note);

// The notes' words, in order.
std::vector<std::string> ClassicNoteTexts(const std::vector<TClassicNote>& notes);

}  // namespace tscsim
