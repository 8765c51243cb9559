// The nine inputs of a run, how their texts are read, and the checks made
// before the curve is computed.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tscsim {

// Constants of the calculation. The results depend on these exact values
// (1.3804e-23, not the CODATA 1.380649e-23).
inline constexpr double ElementaryCharge = 1.602e-19;      // J per eV
inline constexpr double BoltzmannConstant = 1.3804e-23;    // J/K
inline constexpr double ElectronCharge = -1.602e-19;       // C
inline constexpr long double MinuteFactor = 1.0L / 60.0L;  // K/min -> K/s, rounded to extended
inline constexpr double DensityFactor = 1e4;               // cm-2 -> m-2
inline constexpr double AreaFactor = 1e-6;                 // mm2 -> m2

struct TRunParameters {
  double ActivationEnergy = 0;     // eV
  double EscapeFrequency = 0;      // Hz
  double TrapDensity = 0;          // cm-2
  double StartTemperature = 0;     // K
  double EndTemperature = 0;       // K
  double HeatingRate = 0;          // K/min
  double ElectrodeArea = 0;        // mm2
  double IntegrationStep = 0;      // K
  double TemperatureInterval = 0;  // K
  double TrapEnergy = 0;           // J, ActivationEnergy x ElementaryCharge
};

// The texts of Edit1 ... Edit9, in that order, exactly as the fields hold them.
using TInputTexts = std::array<std::string, 9>;

// The field texts when the program starts: seven empty parameters, the
// integration step and the temperature interval.
inline const TInputTexts StartInputTexts = {"", "", "", "", "", "", "", "0.05", "1"};

// The texts of the Default parameters command.
inline const TInputTexts DefaultInputTexts = {"0.8", "1e8", "10e12", "200", "400",
                                              "2",   "1",   "0.05",  "1"};

// Reads the nine texts in order. Throws what ParseReal throws for the first
// text that is not a number; the texts after it are not looked at.
TRunParameters ReadParameters(const TInputTexts& texts, char decimalSeparator);

// The message of the first failing temperature check, or nothing.
std::optional<std::string> CheckTemperatures(const TRunParameters& params);

// Bounds that keep a run finite.
inline constexpr long double MaxIntegrationSteps = 1e9L;
inline constexpr long double MaxCurvePoints = 1e7L;

// The message of the first failing check of the integration step and the
// temperature interval, or nothing. Expects parameters that passed
// CheckTemperatures. A step or interval that is not above zero, that is too
// small to advance the highest temperature of the run, or that would make the
// run practically endless is refused, so that every run ends.
std::optional<std::string> CheckSettings(const TRunParameters& params);

}  // namespace tscsim
