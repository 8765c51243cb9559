/*
 * Checks the constraints given for each level, then carries them into the solver's bounds and
 * starting vectors. The check needs only the settings and kinetics; the two later steps walk one
 * shared list that pairs each constraint with its place in the parameter vector. Constraints hold
 * plain values while the solver holds some parameters as logarithms, so values are converted on
 * the way in and back again for messages. The check has to come first, since laying down bounds
 * reads a fixed parameter's value without testing that it exists.
 */
#include "analysis/fit/level_constraints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

namespace tscsim::fit {

namespace {

// One constrained parameter of a level: where the solver has it, what it is
// called, and whether the solver holds its logarithm.
struct TConstrained {
  // Points into the level constraints it was built from, so it must not outlive them.
  const TParameterConstraint* Constraint = nullptr;
  std::size_t Index = 0;
  bool Logarithmic = false;
  const char* Name = "";
  const char* Unit = "";
};

const TParameterConstraint& ShapeConstraint(const TLevelConstraints& level, EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return level.Order;
    case EExtraParameter::Mixing:
      return level.Mixing;
    case EExtraParameter::Sigma:
      return level.Sigma;
    case EExtraParameter::Retrapping:
      return level.Retrapping;
  }
  return level.Order;
}

// The index is only passed through; a caller that needs just the name and the logarithm flag can
// give 0. R is named without ln here because messages show its plain value.
TConstrained Shape(const TLevelConstraints& level, EExtraParameter which, std::size_t index) {
  switch (which) {
    case EExtraParameter::Order:
      return {&level.Order, index, false, "order b", ""};
    case EExtraParameter::Mixing:
      return {&level.Mixing, index, false, "mixing alpha", ""};
    case EExtraParameter::Sigma:
      return {&level.Sigma, index, false, "width sigma", " eV"};
    case EExtraParameter::Retrapping:
      return {&level.Retrapping, index, true, "retrapping ratio R", ""};
  }
  return {};
}

// Level l's parameters in the problem, with the constraints given of them.
std::vector<TConstrained> Constrained(const TProblem& problem, std::size_t l) {
  const TLevelConstraints& level = problem.Constraints[l];
  const std::size_t i = problem.LevelOffset(l);
  // A level's block starts at i with energy, then peak temperature, then one density per curve:
  // with two curves the densities sit at i + 2 and i + 3. The single density constraint applies to
  // each of them.
  std::vector<TConstrained> out = {
      {&level.Energy, i, false, "energy", " eV"},
      {&level.PeakTemperature, i + 1, false, "peak temperature", " K"}};
  for (std::size_t c = 0; c < problem.Curves.size(); ++c) {
    out.push_back({&level.Density, i + 2 + c, true, "density", ""});
  }
  const std::vector<TExtraParameter>& extras = problem.Model(l).Extras();
  for (std::size_t e = 0; e < extras.size(); ++e) {
    out.push_back(Shape(level, extras[e].Which, i + problem.ExtraIndex() + e));
  }
  return out;
}

// A stream keeps small and large values readable: 1e-8 prints as 1e-08, where std::to_string would
// give 0.000000.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Levels count from 0 in the code and from 1 in messages.
std::string Prefix(std::size_t level, const char* name) {
  return "level " + std::to_string(level + 1) + ": the " + name;
}

// Finiteness is tested first, so the comparisons below never meet a NaN. The flag positive is for
// parameters held as logarithms, which have no finite value at 0 or below. Equal minimum and
// maximum are refused, but a value may lie exactly on a bound.
void Check(const TParameterConstraint& c, std::size_t level, const char* name, bool positive) {
  for (const auto& number : {c.Value, c.Min, c.Max}) {
    if (number && !std::isfinite(*number)) {
      throw EFitError(Prefix(level, name) + "'s value and bounds must be finite");
    }
    if (number && positive && !(*number > 0)) {
      throw EFitError(Prefix(level, name) + "'s value and bounds must be above 0");
    }
  }
  if (c.Min && c.Max && !(*c.Min < *c.Max)) {
    throw EFitError(Prefix(level, name) + "'s minimum " + Number(*c.Min) +
                    " must lie below its maximum " + Number(*c.Max));
  }
  if (!c.Vary && !c.Value) throw EFitError(Prefix(level, name) + " is fixed without a value");
  if (c.Value && ((c.Min && *c.Value < *c.Min) || (c.Max && *c.Value > *c.Max))) {
    throw EFitError(Prefix(level, name) + "'s value " + Number(*c.Value) +
                    " lies outside its bounds");
  }
}

// A constraint that may vary and carries no number counts as not given.
bool Given(const TParameterConstraint& c) {
  return c.Value || c.Min || c.Max || !c.Vary;
}

// The logarithm is strictly increasing, so a minimum below a maximum stays below it after
// conversion.
double ToSolver(double value, bool logarithmic) {
  return logarithmic ? std::log(value) : value;
}
double FromSolver(double value, bool logarithmic) {
  return logarithmic ? std::exp(value) : value;
}

}  // namespace

void CheckLevelConstraints(const TFitSettings& settings,
                           const std::vector<TKineticsChoice>& choices) {
  const std::vector<TLevelConstraints>& levels = settings.LevelConstraints;
  if (levels.empty()) return;
  if (settings.Levels == 0) {
    throw EFitError(
        "starting values, bounds and fixed parameters of levels need a number of levels, "
        "not one chosen by the fit");
  }
  if (levels.size() != static_cast<std::size_t>(settings.Levels)) {
    throw EFitError("the parameters of " + std::to_string(levels.size()) + " level" +
                    (levels.size() == 1 ? "" : "s") + " were given for a fit of " +
                    std::to_string(settings.Levels));
  }
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const TLevelConstraints& level = levels[l];
    Check(level.Energy, l, "energy", false);
    Check(level.PeakTemperature, l, "peak temperature", false);
    Check(level.Density, l, "density", true);
    // A single kinetics choice serves all levels; otherwise choices must hold an entry for each
    // level.
    const auto kinetics = LevelKinetics(choices[choices.size() == 1 ? 0 : l]);
    const std::vector<TExtraParameter>& extras = kinetics->Extras();
    for (const EExtraParameter which : {EExtraParameter::Order, EExtraParameter::Mixing,
                                        EExtraParameter::Sigma, EExtraParameter::Retrapping}) {
      const TConstrained shape = Shape(level, which, 0);
      Check(*shape.Constraint, l, shape.Name, shape.Logarithmic);
      const bool fitted = std::any_of(extras.begin(), extras.end(),
                                      [&](const TExtraParameter& e) { return e.Which == which; });
      if (Given(ShapeConstraint(level, which)) && !fitted) {
        throw EFitError(Prefix(l, shape.Name) +
                        " is not fitted: the level's kinetics has none, or it is fixed already");
      }
    }
  }
}

void ConstrainBounds(TProblem& problem) {
  // The smaller count rules: with no constraints nothing happens, and a problem with fewer levels
  // than constraints ignores the surplus ones.
  for (std::size_t l = 0; l < std::min(problem.Constraints.size(), problem.Levels); ++l) {
    for (const TConstrained& p : Constrained(problem, l)) {
      const TParameterConstraint& c = *p.Constraint;
      TBounds& bounds = problem.Bounds[p.Index];
      // Built before bounds is overwritten, so messages quote the fit's own range, in plain units.
      const std::string range = Number(FromSolver(bounds.Low, p.Logarithmic)) + " to " +
                                Number(FromSolver(bounds.High, p.Logarithmic)) + p.Unit;
      if (!c.Vary) {
        const double value = ToSolver(*c.Value, p.Logarithmic);
        if (!(bounds.Low <= value && value <= bounds.High)) {
          throw EFitError(Prefix(l, p.Name) + " is fixed at " + Number(*c.Value) + p.Unit +
                          ", outside the fit's range of " + range);
        }
        // Both ends collapse onto the value, and Solve leaves a fixed parameter out of those it
        // moves.
        bounds = {value, value, false, true};
        continue;
      }
      const double low = c.Min ? ToSolver(*c.Min, p.Logarithmic) : bounds.Low;
      const double high = c.Max ? ToSolver(*c.Max, p.Logarithmic) : bounds.High;
      if (low < bounds.Low || high > bounds.High) {
        throw EFitError(Prefix(l, p.Name) + "'s bounds must lie within the fit's own, " + range);
      }
      // Catches a lone bound on the wrong side: with a fit range of 1 to 2, a minimum of 2.5 and
      // no maximum gives low 2.5 and high 2, which passes the test above.
      if (!(low < high)) {
        throw EFitError(Prefix(l, p.Name) + "'s bound leaves no room within the fit's own, " +
                        range);
      }
      bounds.Low = low;
      bounds.High = high;
    }
  }
}

// Fixed parameters are set here too, since the check demands a value for them. The vector p must
// already hold all the problem's parameters, fixed ones included.
void ConstrainStart(const TProblem& problem, std::vector<double>& p, bool extrasOnly) {
  for (std::size_t l = 0; l < std::min(problem.Constraints.size(), problem.Levels); ++l) {
    // Shape parameters come last in a level's block, so comparing the index with this one is
    // enough to pick them out.
    const std::size_t extras = problem.LevelOffset(l) + problem.ExtraIndex();
    for (const TConstrained& c : Constrained(problem, l)) {
      if (c.Constraint->Value && (!extrasOnly || c.Index >= extras)) {
        p[c.Index] = ToSolver(*c.Constraint->Value, c.Logarithmic);
      }
    }
  }
}

}  // namespace tscsim::fit
