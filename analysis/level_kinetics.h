// The current of one trap level and its derivatives, the one thing the fit
// needs to know about a kind of kinetics. The fit works in the natural
// parameters below; a kinetics with more parameters (an order b, a mixing
// alpha, a width sigma) adds them as Extra and their derivatives as dExtra.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace tscsim {

enum class EKinetics { First };

// "first" -> First; empty when the name is not a kinetics the fit knows.
std::string KineticsName(EKinetics kinetics);

inline constexpr std::size_t MaxExtraParameters = 2;

struct TLevelValues {
  long double Theta = 0;         // K, E / k
  long double LogFrequency = 0;  // ln(nu / Hz)
  long double LogCharge = 0;     // ln of the charge Q the filled level holds (C or a.u. s)
  std::array<long double, MaxExtraParameters> Extra{};
};

// I and its partial derivatives at one temperature.
struct TLevelPoint {
  long double Current = 0;
  long double dTheta = 0, dLogFrequency = 0, dLogCharge = 0;
  std::array<long double, MaxExtraParameters> dExtra{};
};

class TLevelKinetics {
 public:
  virtual ~TLevelKinetics() = default;
  virtual std::size_t ExtraParameters() const = 0;
  // I(T) and its derivatives for each temperature (all >= startTemperature),
  // heated at beta K/s from startTemperature. The expensive special function
  // is evaluated once per point: value and derivatives share it.
  virtual void Evaluate(const TLevelValues& level, long double beta, long double startTemperature,
                        std::span<const double> temperatures,
                        std::span<TLevelPoint> points) const = 0;
};

// The model of a kinetics, alive for the whole program.
const TLevelKinetics& LevelKinetics(EKinetics kinetics);

}  // namespace tscsim
