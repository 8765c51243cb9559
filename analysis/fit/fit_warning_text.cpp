/*
 * Puts the warnings of a fit into sentences for the user, most with the command-line option to try
 * next. A warning travels as a kind with a few numbers, and FitWarningText picks the sentence by
 * the kind and fills the numbers in. The same field means different things for different kinds, so
 * code that raises a warning must fill the fields as the case here reads them. Warn stores both
 * forms in the result.
 */
#include "analysis/fit/fit_warning_text.h"

#include <cstddef>
#include <cstdio>

namespace tscsim {

namespace {

std::string Text(double value) {
  // Four significant digits: 1.23456 becomes 1.235 and 2.5e12 becomes 2.5e+12. The longest such
  // text, with sign and a three-digit exponent, fits well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// What an extra parameter at a bound says about the curve.
std::string BoundMeaning(EExtraParameter which, bool high) {
  // The texts begin with a colon because they are appended to a finished clause; high tells the
  // upper bound from the lower.
  switch (which) {
    case EExtraParameter::Order:
      return high ? ": more than second order, or a wrong model"
                  : ": the peak is first order; try --kinetics first";
    case EExtraParameter::Mixing:
      return high ? ": the peak is second order; try --kinetics second"
                  : ": the peak is first order; try --kinetics first";
    case EExtraParameter::Sigma:
      return high ? ": a distribution this wide is not determined by one peak"
                  : ": the energies do not spread; try --kinetics first";
    case EExtraParameter::Retrapping:
      return high ? ": retrapping this strong is not determined by one peak"
                  : ": the peak is first order; try --kinetics first";
  }
  return {};
}

}  // namespace

namespace fit {

// Worded to stand after "the" in the sentence about a parameter at its bound.
std::string ExtraName(EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return "order b";
    case EExtraParameter::Mixing:
      return "mixing alpha";
    case EExtraParameter::Sigma:
      return "width sigma";
    case EExtraParameter::Retrapping:
      return "ln retrapping ratio R";
  }
  return {};
}

void Warn(TFitResult& result, const TFitWarning& warning) {
  // Adds one entry to each list, so that warnings added through here have kind and text at the
  // same index. ErrorsNeedReplicas looks at the kinds and never has to read the text.
  result.WarningKinds.push_back(warning);
  result.Warnings.push_back(FitWarningText(warning));
}

}  // namespace fit

std::string BackgroundName(EBackground background) {
  switch (background) {
    case EBackground::None:
      return "none";
    case EBackground::Constant:
      return "constant";
    case EBackground::Linear:
      return "linear";
    case EBackground::Exponential:
      return "exponential";
    case EBackground::Auto:
      return "auto";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // warn when a new enumerator has no name here.
  return {};
}

std::string FitWarningText(const TFitWarning& w) {
  // Built before the kind is known and dropped where a case does not use it. Index is a level's
  // number for many kinds, but a curve's number for Binned, a count of levels for
  // ResidualMoreLevels and FewerLevels, and a count of refits for ReplicaErrors.
  const std::string level = "level " + std::to_string(w.Index);
  // Value is expected as the positive amount by which the BIC falls: 12.3 reads "BIC lower by
  // 12.3".
  const std::string gain = " (BIC lower by " + Text(w.Value) + ")";
  switch (w.Kind) {
    case EFitWarning::Binned:
      return "curve " + std::to_string(w.Index) + ": " + std::to_string(w.Points) +
             " points fitted as " + std::to_string(w.Means) + " means of " +
             std::to_string(w.PerMean);
    case EFitWarning::ShapeAtBound:
      // For level 2 with Mixing at an upper bound of 1 this reads "level 2: the mixing alpha ended
      // at its bound (1): the peak is second order; try --kinetics second". Only sigma has a unit.
      return level + ": the " + fit::ExtraName(w.Extra) + " ended at its bound (" + Text(w.Value) +
             (w.Extra == EExtraParameter::Sigma ? " eV)" : ")") + BoundMeaning(w.Extra, w.High);
    case EFitWarning::ParameterAtBound: {
      static const char* const names[] = {"energy", "peak temperature", "density", "scale"};
      static const char* const units[] = {" eV", " K", "", ""};
      // The enumerator is used as an index, so both tables must keep the order of the enumeration
      // and grow with it; a value past the fourth entry would read beyond them. Density and scale
      // are printed without a unit.
      const auto p = static_cast<std::size_t>(w.Parameter);
      return level + ": the " + names[p] + " ended at its bound (" + Text(w.Value) + units[p] + ")";
    }
    case EFitWarning::Undetermined:
      return level + " (E " + Text(w.Value) + " eV, nu " + Text(w.Frequency) +
             " Hz) is not determined by the data; they may hold fewer levels";
    case EFitWarning::ResidualBackground:
      return std::string("the residuals say background: the low-temperature tail lies ") +
             (w.High ? "above" : "below") + " the model; try --background";
    case EFitWarning::ResidualGeneralOrder:
      return "the residuals say wrong kinetics: general order fits clearly better" + gain +
             "; try --kinetics general";
    case EFitWarning::ResidualGaussian:
      return "the residuals say wrong kinetics: a Gaussian distribution of E fits clearly "
             "better" +
             gain + "; try --kinetics gaussian";
    case EFitWarning::ResidualMoreLevels:
      // Index is the count to try, already one more than was fitted, and is printed unchanged as
      // the argument of --levels.
      return "the residuals say wrong number of levels: one more level fits clearly better" + gain +
             "; try --levels " + std::to_string(w.Index) + " or --levels auto";
    case EFitWarning::ResidualLinearBackground:
      return "the residuals say background: a linear background fits clearly better" + gain +
             "; try --background linear";
    case EFitWarning::ResidualRuns:
      return "the residuals say wrong kinetics: they keep one sign in long runs across the peaks";
    case EFitWarning::NarrowLevel:
      return level + " (E " + Text(w.Value) + " eV, nu " + Text(w.Frequency) +
             " Hz) is narrower than any known trap: it may fit a bump of the noise, and the "
             "levels beside it may be wrong beyond their errors";
    case EFitWarning::FewerLevels:
      // Index is the preferred count, one less than was fitted: 1 gives "BIC prefers 1 level: the
      // data may not hold 2".
      return "BIC prefers " + std::to_string(w.Index) + " level" + (w.Index > 1 ? "s" : "") +
             ": the data may not hold " + std::to_string(w.Index + 1) + "; try --levels auto";
    case EFitWarning::LevelsTrade:
      // Index and Other are the two levels of the pair, and Value is the correlation between them.
      return "levels " + std::to_string(w.Index) + " and " + std::to_string(w.Other) +
             " trade against each other (correlation " + Text(w.Value) +
             "): the data hold their sum but hardly how it parts between them, and their errors "
             "may not cover it";
    case EFitWarning::ReplicaErrors:
      return "every level's errors are widened to the spread of " + std::to_string(w.Index) +
             " refits of the data with its own residuals: where levels trade or are not "
             "determined, the covariance alone understates them";
    case EFitWarning::RisingFlank:
      // Value is a fraction of the top, so 0.25 prints as 25 %. Frequency holds a temperature in K
      // here, the suggested start of the heating.
      return "the data begin on the rising flank of a peak (at " + Text(100 * w.Value) +
             " % of the top): heating started lower; give --start, " + Text(w.Frequency) +
             " K or wherever it started below that";
    case EFitWarning::BaselineBelowZero:
      // Value is the depth below zero as a positive fraction of the top: 0.03 prints as 3 %.
      return "the baseline lies below zero (by " + Text(100 * w.Value) +
             " % of the top): an offset; try --background linear or constant";
    case EFitWarning::BaselineSloping:
      return "the baseline slopes (its tails differ by " + Text(100 * w.Value) +
             " % of the top); try --background linear";
    case EFitWarning::DensityImplausible:
      // Frequency holds the density in monolayers here, beside the same density in cm-2 in Value.
      return level + ": a density of " + Text(w.Value) + " cm-2 is " + Text(w.Frequency) +
             " monolayers, more than a sample holds: likely --current-scale (pA read as A?) or "
             "--area (mm2)";
    case EFitWarning::CurrentImplausible:
      return "a peak current of " + Text(w.Value) +
             " A is beyond what a sample gives: likely --current-scale (pA read as A?)";
    case EFitWarning::FrequencyImplausible:
      // Here Frequency is a frequency again and Value the energy, as for Undetermined and
      // NarrowLevel.
      return level + ": nu " + Text(w.Frequency) + " Hz with E " + Text(w.Value) +
             " eV lies outside the physical 1e5 to 1e20 Hz: the level likely stands in for a "
             "background or a tail; try --background or fewer levels";
  }
  return {};
}

}  // namespace tscsim
