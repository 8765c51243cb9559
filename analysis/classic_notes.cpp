/*
 * Turns the findings of the classic analyses into English sentences. ClassicNoteText picks the
 * sentence by the note's kind and fills in the fields this kind uses, so one field can carry
 * different units from kind to kind, while Number and Percent do the rounding. ClassicNoteTexts
 * applies it to a list and keeps the order.
 */
#include "analysis/classic_notes.h"

#include <cstddef>
#include <cstdio>

namespace tscsim {

namespace {

// The format must consume exactly one double. The default keeps three significant digits, so
// 0.012345 becomes 0.0123; a text longer than 31 characters is cut.
std::string Number(double value, const char* format = "%.3g") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Takes a fraction, not a percentage: 0.0523 gives "5.23 %".
std::string Percent(double fraction) {
  return Number(100 * fraction) + " %";
}

}  // namespace

std::string ClassicNoteText(const TClassicNote& n) {
  switch (n.Kind) {
    case EClassicNote::SpikesLeftOut: {
      std::string where;
      for (std::size_t s = 0; s < n.Temperatures.size(); ++s) {
        where += (s ? ", " : "") + Number(n.Temperatures[s], "%.6g") + " K";
      }
      // Count may exceed the temperatures listed: Count 5 with 100, 120.5 and 130 K reads "5
      // spike(s) left out (100 K, 120.5 K, 130 K, ...)".
      if (static_cast<std::size_t>(n.Count) > n.Temperatures.size()) where += ", ...";
      return std::to_string(n.Count) + " spike(s) left out (" + where + ")";
    }
    case EClassicNote::BaselineLeft:
      return "the curve lies on a baseline of " + Number(n.Value) + " A, " + Percent(n.Fraction) +
             " of the peak, near " + Number(n.Temperature, "%.5g") +
             " K that was not subtracted; the results are biased until it is";
    case EClassicNote::BelowZero:
      return "the curve runs below zero near " + Number(n.Temperature, "%.5g") + " K (" +
             Number(n.Value) + " A, " + Percent(n.Fraction) +
             " of the peak): a baseline that was not subtracted";
    case EClassicNote::RangeExtended:
      return "the rise below " + Percent(n.Fraction) + " of the peak is lost in the noise; the " +
             "range reaches " + Percent(n.Other) + " of it";
    // Other is an energy in eV here, while RangeExtended above reads it as a fraction of the peak.
    case EClassicNote::SlopeChanges:
      return "the slope changes along the range (E " + Number(n.Value, "%.3f") + " eV below " +
             Number(n.Temperature, "%.5g") + " K, " + Number(n.Other, "%.3f") +
             " eV above): an overlapping peak, a background or retrapping bends the line";
    case EClassicNote::Imprecise:
      return "E is known only to " + Percent(n.Fraction) +
             ": too little of the rise stands clear of the noise";
    case EClassicNote::BaselineUncertain:
      return "within its own errors the subtracted baseline leaves no result: the numbers depend "
             "on it more than their errors say";
    case EClassicNote::TailExtrapolated:
      return "the charge beyond the last point (" + Percent(n.Fraction) +
             " of the whole) is extrapolated from the relaxation fitted here";
    case EClassicNote::LnTauBends:
      return "ln tau is not a straight line against 1/T (it bends by " + Percent(n.Fraction) +
             " in tau): a background that was not subtracted, overlapping relaxations or a "
             "distribution of energies";
  }
  return {};
}

std::vector<std::string> ClassicNoteTexts(const std::vector<TClassicNote>& notes) {
  std::vector<std::string> texts;
  for (const TClassicNote& note : notes) texts.push_back(ClassicNoteText(note));
  return texts;
}

}  // namespace tscsim
