// The names the analysis file gives the fit's kinds: its warnings, the
// parameters they name and the ids of its parameters, one table each.
//   EFitWarning::LevelsTrade -> "levels_trade" -> EFitWarning::LevelsTrade
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/curve_fit.h"

namespace tscsim {

// One row of a table: an enum value and the name it is written as. Name points to a string
// literal, so a pointer taken from a row stays valid for the whole run.
template <class T>
struct TKindName {
  T Kind;
  const char* Name;
};

// A new warning kind needs its row added here by hand: until then KindName writes it as an empty
// string and KindNamed cannot find it.
inline constexpr TKindName<EFitWarning> FitWarningNames[] = {
    {EFitWarning::Binned, "binned"},
    {EFitWarning::ShapeAtBound, "shape_at_bound"},
    {EFitWarning::ParameterAtBound, "parameter_at_bound"},
    {EFitWarning::Undetermined, "undetermined"},
    {EFitWarning::ResidualBackground, "residual_background"},
    {EFitWarning::ResidualGeneralOrder, "residual_general_order"},
    {EFitWarning::ResidualMoreLevels, "residual_more_levels"},
    {EFitWarning::ResidualRuns, "residual_runs"},
    {EFitWarning::RisingFlank, "rising_flank"},
    {EFitWarning::BaselineBelowZero, "baseline_below_zero"},
    {EFitWarning::BaselineSloping, "baseline_sloping"},
    {EFitWarning::DensityImplausible, "density_implausible"},
    {EFitWarning::CurrentImplausible, "current_implausible"},
    {EFitWarning::FrequencyImplausible, "frequency_implausible"},
    {EFitWarning::ResidualGaussian, "residual_gaussian"},
    {EFitWarning::ResidualLinearBackground, "residual_linear_background"},
    {EFitWarning::LevelsTrade, "levels_trade"},
    {EFitWarning::FewerLevels, "fewer_levels"},
    {EFitWarning::NarrowLevel, "narrow_level"},
    {EFitWarning::ReplicaErrors, "replica_errors"},
};

inline constexpr TKindName<EExtraParameter> ExtraParameterNames[] = {
    {EExtraParameter::Order, "order"},
    {EExtraParameter::Mixing, "mixing"},
    {EExtraParameter::Sigma, "sigma"},
    {EExtraParameter::Retrapping, "retrapping"},
};

// The parameter a ParameterAtBound warning names.
inline constexpr TKindName<EFitParameter> BoundParameterNames[] = {
    {EFitParameter::Energy, "energy"},
    {EFitParameter::PeakTemperature, "peak_temperature"},
    {EFitParameter::Density, "density"},
    {EFitParameter::Scale, "scale"},
};

// The names with ln_ stand for fitted logarithms; BoundParameterNames has plain "density" and
// "scale" for the same two quantities, so the tables cannot stand in for each other.
inline constexpr TKindName<EFitParameterKind> FitParameterKindNames[] = {
    {EFitParameterKind::Energy, "energy"},
    {EFitParameterKind::PeakTemperature, "peak_temperature"},
    {EFitParameterKind::LnDensity, "ln_density"},
    {EFitParameterKind::LnScale, "ln_scale"},
    {EFitParameterKind::Order, "order"},
    {EFitParameterKind::Mixing, "mixing"},
    {EFitParameterKind::Sigma, "sigma"},
    {EFitParameterKind::LnRetrapping, "ln_retrapping"},
    {EFitParameterKind::BackgroundOffset, "background_offset"},
    {EFitParameterKind::BackgroundSlope, "background_slope"},
    {EFitParameterKind::BackgroundAmplitude, "background_amplitude"},
    {EFitParameterKind::BackgroundRate, "background_rate"},
};

// Walks the table from its first row and returns the first match; the array's length N is deduced
// from the table passed. KindName(ExtraParameterNames, EExtraParameter::Sigma) passes order and
// mixing and returns "sigma".
template <class T, std::size_t N>
const char* KindName(const TKindName<T> (&table)[N], T kind) {
  for (const TKindName<T>& entry : table) {
    if (entry.Kind == kind) return entry.Name;
  }
  // A kind without a row gives an empty string, not null, so a caller can build a std::string from
  // the result.
  return "";
}

// The way back from a name to its kind. Names must be unique within one table, since the first
// match wins, but may recur across tables, as "order" does.
template <class T, std::size_t N>
std::optional<T> KindNamed(const TKindName<T> (&table)[N], std::string_view name) {
  for (const TKindName<T>& entry : table) {
    // The string_view compares the characters, not the pointers, exactly and by case: "Order" does
    // not find "order".
    if (name == entry.Name) return entry.Kind;
  }
  return std::nullopt;
}

}  // namespace tscsim
