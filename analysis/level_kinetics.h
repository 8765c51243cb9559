// The current of one trap level and its derivatives, the one thing the fit
// needs to know about a kind of kinetics. The fit works in the natural
// parameters below; a kinetics with more parameters (an order b, a mixing
// alpha, a width sigma) adds the fitted ones as Extra and their derivatives
// as dExtra. The currents themselves come from the model layer
// (model/kinetics.h, model/energy_distribution.h).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/heating.h"
#include "model/kinetics.h"

namespace tscsim {

inline constexpr std::size_t MaxExtraParameters = 2;

struct TLevelValues {
  long double Theta = 0;         // K, E / k
  long double LogFrequency = 0;  // ln(nu / Hz); nu = s'' for general order
  long double LogCharge = 0;     // ln of the charge Q the filled level holds (C or a.u. s)
  std::array<long double, MaxExtraParameters> Extra{};
};

// I and its partial derivatives at one temperature.
struct TLevelPoint {
  long double Current = 0;
  long double dTheta = 0, dLogFrequency = 0, dLogCharge = 0;
  std::array<long double, MaxExtraParameters> dExtra{};
};

// A parameter beyond E, nu and Q that the fit adjusts within [Low, High];
// the retrapping ratio as ln R.
enum class EExtraParameter { Order, Mixing, Sigma, Retrapping };
struct TExtraParameter {
  EExtraParameter Which = EExtraParameter::Order;
  double Low = 0, High = 0, Start = 0;
};

// The shape parameters of a level as the model uses them: b (1 first, 2
// second order), alpha (mixed order), sigma in eV (the width of a Gaussian
// or exponential distribution of E), and the
// retrapping ratio R and filling F of OTOR.
struct TLevelShape {
  double Order = 1, Mixing = 0, Sigma = 0, Retrapping = 0, Filling = 0;
};

class TLevelKinetics {
 public:
  virtual ~TLevelKinetics() = default;
  virtual TKinetics Kind() const = 0;
  // The extra parameters fitted, in the order of TLevelValues::Extra.
  virtual const std::vector<TExtraParameter>& Extras() const = 0;
  virtual TLevelShape Shape(const TLevelValues& level) const = 0;
  // I(T) and its derivatives for each temperature (all within the heating's
  // range). The expensive special function is evaluated once per point: value
  // and derivatives share it. Without derivatives, they may be left 0.
  virtual void Evaluate(const TLevelValues& level, const THeating& heating,
                        std::span<const double> temperatures, std::span<TLevelPoint> points,
                        bool derivatives) const = 0;
  // Whether the derivatives cost much more than the current (then the fit
  // asks for them only where it needs a Jacobian).
  virtual bool CostlyDerivatives() const = 0;
};

// A kinetics with its fixed parameters: an order b for general order, a
// mixing alpha for mixed order, a retrapping ratio R for OTOR; without them
// these are fitted. The filling F of OTOR is never fitted (one curve cannot
// tell it from R and s): 1 unless given.
struct TKineticsChoice {
  TKinetics Kinetics = TKinetics::First;
  std::optional<double> Order, Mixing;
  std::optional<double> Retrapping = std::nullopt, Filling = std::nullopt;
};

// The model of a kinetics, for a choice that KineticsChoiceFault accepts.
std::shared_ptr<const TLevelKinetics> LevelKinetics(const TKineticsChoice& choice);

// Empty when the choice can be used, else why not:
//   general order with b 3.5 -> "the kinetic order b must lie in (1, 3]".
std::string KineticsChoiceFault(const TKineticsChoice& choice);

}  // namespace tscsim
