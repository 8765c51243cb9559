// Fitting trap levels to measured TSC curves: the energy, escape frequency
// and trap density of each level by weighted non-linear least squares with
// an analytic Jacobian on the model with the exact temperature integral,
// optionally with a background, over one curve or a heating-rate series
// (shared energy and frequency, one density per curve).
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/fit_progress.h"
#include "analysis/level_kinetics.h"
#include "core/curve.h"
#include "core/errors.h"

namespace tscsim {

// A fit that cannot be made: settings out of range, too few points, a curve
// without a current above zero, a solver that fails from every start.
// What stops a fit that the data or the model cause (not a wrong setting),
// for a message in another language than the command line's.
enum class EFitFault {
  Other,          // no kind of its own: the message only
  TooFewPoints,   // Values: levels, points needed, points there
  BeyondHeating,  // the data reach beyond the heating record
  NoCurrent,      // no current above 0 A
  NotConverged,   // no start converged
};

class EFitError : public Exception {
 public:
  using Exception::Exception;
  EFitError(EFitFault fault, std::vector<std::string> values, const std::string& english)
      : Exception(english), Fault(fault), Values(std::move(values)) {}
  EFitFault Fault = EFitFault::Other;
  std::vector<std::string> Values;
};

// A fit stopped through TFitSettings::Cancel before it ended.
class EFitCancelled : public EFitError {
 public:
  EFitCancelled() : EFitError("the fit was cancelled") {}
};

// One fitted trap level in the units of the run's fields (the model's own
// level, with its kinetics, is TTrapLevel in model/kinetics.h).
struct TFittedLevel {
  double ActivationEnergy = 0;  // eV
  double EscapeFrequency = 0;   // Hz
  double TrapDensity = 0;       // cm-2 (a.u. s, the area over beta, in arbitrary units)
};

// The measurement a curve comes from.
struct TMeasurement {
  double HeatingRate = 0;       // K/min
  double ElectrodeArea = 0;     // mm2
  double StartTemperature = 0;  // K, where heating (and the integral) starts
};

// The current of one level at temperature t >= StartTemperature, in A, as the
// run computes it with the exact integral; evaluated in logarithms so that no
// intermediate leaves the extended range.
long double LevelCurrent(const TFittedLevel& level, const TMeasurement& measurement, double t);

enum class EBackground { None, Constant, Linear, Exponential, Auto };
enum class EWeights { None, Poisson, Relative, Sigma };
// SI: currents in A, densities in cm-2 through q Nt S. Arbitrary: glow-curve
// intensities, each level's scale fitted in place of q Nt S.
enum class EUnits { SI, Arbitrary };

std::string BackgroundName(EBackground background);

// Where a level's search starts: its energy (eV), peak temperature (K) and
// share of the curve's amount.
struct TLevelStart {
  double Energy = 0, PeakTemperature = 0, Share = 0;
};

// How the fit treats one of a level's parameters, as lmfit's Parameter does:
// Value is where the search starts (and stays with Vary false), Min and Max
// bound it in place of the fit's own bounds, within which they must lie.
struct TParameterConstraint {
  std::optional<double> Value, Min, Max;
  bool Vary = true;
  bool operator==(const TParameterConstraint&) const = default;
};

// What a fit is told of one level, in the units of its result. The fit's
// variables are the energy and the peak temperature, where a first-order
// level of that energy and frequency peaks at the first curve's heating rate
// (the frequency follows from both); a density holds for every curve; a
// shape parameter only where the level's kinetics fits it.
struct TLevelConstraints {
  TParameterConstraint Energy;           // eV
  TParameterConstraint PeakTemperature;  // K
  TParameterConstraint Density;          // cm-2 (a.u. s in arbitrary units), above 0
  TParameterConstraint Order, Mixing, Sigma, Retrapping;  // b, alpha, sigma (eV), R
  bool operator==(const TLevelConstraints&) const = default;
};

struct TFitSettings {
  int Levels = 1;            // 0: chosen by BIC among determined fits of 1 to MaxLevels
  double HeatingRate = 0;    // K/min, of a single curve
  double ElectrodeArea = 0;  // mm2 (SI units only)
  // Where heating started; the first data temperature when empty.
  std::optional<double> StartTemperature;
  TKinetics Kinetics = TKinetics::First;    // of every level, unless KineticsPerLevel is given
  std::vector<TKinetics> KineticsPerLevel;  // one for each of the Levels (not with 0)
  // A fixed order b of general-order levels, mixing alpha of mixed-order
  // levels and retrapping ratio R of OTOR levels; fitted when empty. The
  // filling F of OTOR levels is fixed, 1 when empty.
  std::optional<double> Order, Mixing, Retrapping, Filling;
  EBackground Background = EBackground::None;
  EWeights Weights = EWeights::None;
  EUnits Units = EUnits::SI;
  bool Diagnose = true;  // look at the residuals and warn what they say
  // Starts solved at once: two side by side for a fit alone; one where many
  // fits already run in parallel (a batch). The result is the same either way.
  int Threads = 2;
  // Set from another thread to stop the fit: it is looked at before each
  // evaluation of the model, and FitCurves then throws EFitCancelled.
  const std::atomic<bool>* Cancel = nullptr;
  // Told of each step the fit takes (fit_progress.h); none when null.
  TFitObserver* Observer = nullptr;
  // Replicas of the data refitted where levels trade or are not determined,
  // whose spread then bounds the levels' errors from below (fit_replicas.h);
  // 0: the covariance errors alone.
  int Replicas = 20;
  // With Levels of them: the one start of the search, in place of the starts
  // from the peaks and the further ones a count searches (a refit of data
  // like data fitted before).
  std::vector<TLevelStart> StartFrom;
  // None, or one for each of the Levels (counted by rising peak temperature
  // as the starts are): starting values, bounds and fixed parameters.
  std::vector<TLevelConstraints> LevelConstraints;
};

inline constexpr int MaxLevels = 10;

// One measured curve of a fit.
struct TFitData {
  std::vector<TCurvePoint> Points;  // temperatures rising
  std::vector<double> Sigmas;       // with EWeights::Sigma, one per point
  double HeatingRate = 0;           // K/min; for other heating a rate typical of it
  // Heating other than linear at HeatingRate (hyperbolic, a record), whose
  // range holds every data temperature; its start replaces StartTemperature.
  std::optional<THeating> Heating = std::nullopt;
};

struct TLevelFit {
  TFittedLevel Level;  // density of the first curve; the frequency is s'' for general order
  TFittedLevel Error;  // one standard error of each parameter
  std::vector<double> Densities, DensityErrors;  // per curve
  TKinetics Kinetics = TKinetics::First;
  // b, alpha, sigma (eV) as the kinetics has them, and their standard errors:
  // 0 where the value is fixed (b of second order, or given).
  TLevelShape Shape, ShapeError{0, 0, 0, 0, 0};
  double PeakTemperature = 0;  // K, of the level's own current on the first curve
  double MaximumCurrent = 0;   // A (or a.u.), there
  // The data do not determine this level: a parameter ended at one of its
  // bounds, or the density is smaller than its own error.
  bool Undetermined = false;
};

struct TCurveFit {
  TMeasurement Measurement;
  std::vector<double> Fitted;                      // the model at every data temperature
  std::vector<std::vector<double>> LevelCurrents;  // per level, at every data temperature
  std::vector<double> Background;                  // at every data temperature
  double FigureOfMerit = 0;                        // %, sum |y - f| / sum f
};

// What a warning of the fit says, as a kind with its values, so that each
// front end words it in its own language (presentation/analysis_words.h).
enum class EFitWarning {
  Binned,              // curve Index: Points fitted as Means means of PerMean
  ShapeAtBound,        // level Index: its Extra ended at the bound Value (High: the upper)
  ParameterAtBound,    // level Index: its Parameter ended at the bound Value (High: the upper)
  Undetermined,        // level Index (E Value eV, nu Frequency Hz) is not determined
  ResidualBackground,  // the residuals say background; High: the tail lies above the model
  // The residuals show a shape, and a fit tried fits clearly better, lower
  // by Value in BIC: general order, a Gaussian distribution of E, Index levels,
  // a linear background.
  ResidualGeneralOrder,
  ResidualMoreLevels,
  ResidualRuns,  // the residuals keep one sign in long runs (nothing tried fits better)
  // Plausibility of the data and the levels:
  RisingFlank,           // the data begin at Value of the top and rising; Frequency: a start (K)
  BaselineBelowZero,     // the baseline lies below zero, by Value of the top
  BaselineSloping,       // the baseline slopes: its tails differ by Value of the top
  DensityImplausible,    // level Index: density Value cm-2 is Frequency monolayers
  CurrentImplausible,    // the peak current Value A is beyond what a sample gives
  FrequencyImplausible,  // level Index: nu Frequency Hz with E Value eV lies outside 1e5..1e20 Hz
  ResidualGaussian,      // as ResidualGeneralOrder: a Gaussian distribution of E
  ResidualLinearBackground,  // as ResidualGeneralOrder: a linear background
  LevelsTrade,               // levels Index and Other trade against each other (correlation Value)
  FewerLevels,               // Index levels have the lower BIC than the count asked for
  NarrowLevel,    // level Index (E Value eV, nu Frequency Hz) is narrower than known traps
  ReplicaErrors,  // the levels' errors are at least the spread of Index refitted replicas
};
enum class EFitParameter { Energy, PeakTemperature, Density, Scale };

// Which of a level's or the background's numbers a parameter of the solver is,
// in the solver's own form: the amount and the retrapping ratio as logarithms.
enum class EFitParameterKind {
  Energy,           // eV
  PeakTemperature,  // K
  LnDensity,        // ln of cm-2 (SI units)
  LnScale,          // ln of a.u. s (arbitrary units)
  Order,            // b
  Mixing,           // alpha
  Sigma,            // eV
  LnRetrapping,     // ln R
  BackgroundOffset,
  BackgroundSlope,
  BackgroundAmplitude,
  BackgroundRate,
};

// One parameter of the solver: of level Level (from 1, by rising peak
// temperature; none for the background) and, where a series fits one for each
// curve, of curve Curve (from 1; none where one parameter serves every curve).
struct TFitParameterId {
  std::optional<int> Level;
  EFitParameterKind Parameter = EFitParameterKind::Energy;
  std::optional<int> Curve;
  bool operator==(const TFitParameterId&) const = default;
};

struct TFitWarning {
  EFitWarning Kind = EFitWarning::ResidualRuns;
  int Index = 0;  // the level or curve (from 1), or the number of levels suggested
  int Other = 0;  // the second level of a pair (from 1)
  EExtraParameter Extra = EExtraParameter::Order;
  EFitParameter Parameter = EFitParameter::Energy;
  bool High = false;
  double Value = 0, Frequency = 0;
  std::size_t Points = 0, Means = 0, PerMean = 0;
  bool operator==(const TFitWarning&) const = default;
};

// One number of levels the fit tried (with the count automatic every count from 1,
// each grown from the count before; else the count asked for).
struct TModelTried {
  int Levels = 0;
  EBackground Background = EBackground::None;
  double Bic = 0;
  double FigureOfMerit = 0;  // %, of the first curve as fitted
  bool Determined = false;   // every level stands on the data: a count BIC may choose
  bool operator==(const TModelTried&) const = default;
};

struct TFitResult {
  std::vector<TLevelFit> Levels;               // by rising peak temperature
  std::vector<TCurveFit> Curves;               // one per data curve
  EBackground Background = EBackground::None;  // the kind fitted (never Auto)
  // Per curve: constant c [A]; linear c [A], slope [A/K] at the first data
  // temperature; exponential a [A] at the first temperature, rate [1/K].
  std::vector<double> BackgroundParameters, BackgroundErrors;
  EUnits Units = EUnits::SI;
  double FigureOfMerit = 0;  // %, over all curves
  double ChiSquare = 0;      // sum of ((y - f) / weight)^2: about Dof when weights are the noise
  int Dof = 0;
  double ReducedChiSquare = 0, Aic = 0, Bic = 0;
  double ConditionNumber = 0;                    // of the column-scaled Jacobian
  std::vector<TFitParameterId> Parameters;       // the solver's, in correlation order
  std::vector<std::vector<double>> Correlation;  // of those parameters
  std::vector<TFitWarning> WarningKinds;         // bound hits, undetermined levels, residuals
  std::vector<TCurvePoint> FittedOn;             // the binned points a long curve was fitted on
  std::vector<TModelTried> Models;               // what was tried, by background and count
  // The covariance of Parameters, in their own units (eV, K, ln of the
  // amount, the background's).
  std::vector<std::vector<double>> Covariance;
};

// Fits settings.Levels levels to data (temperatures rising). Each level is
// fitted as energy, peak temperature and log density, bounded, from several
// starts (settings.Threads at once); the frequency follows from the peak
// condition.
TFitResult FitCurve(const std::vector<TCurvePoint>& data, const TFitSettings& settings);

// The same over one or more curves, each with its heating rate and sigmas;
// energy and frequency shared, one density per curve and level.
TFitResult FitCurves(const std::vector<TFitData>& curves, const TFitSettings& settings);

}  // namespace tscsim
