/*
 * Computes the release rate of a trap level with discrete kinetics, in logarithms, and checks
 * levels and translates kinetics names. LogReleaseRate forms ln(s G), LogTrappedFraction turns it
 * into ln u, LogReleaseFactor turns ln u into the rate relative to s f, and ln(s f) is added last.
 * The two middle steps branch on the kinetics separately and must describe the same rate equation,
 * so a change to one needs its match in the other.
 */
#include "model/kinetics.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "model/model_input.h"
#include "model/otor_kinetics.h"

namespace tscsim {

namespace {

// One table serves both lookups and the list in messages, whose order is the order here. The size
// is explicit and has to grow with a new entry; a kinetics left out would get an empty name.
constexpr std::array<std::pair<std::string_view, TKinetics>, 7> Names = {{
    {"first", TKinetics::First},
    {"second", TKinetics::Second},
    {"general", TKinetics::General},
    {"mixed", TKinetics::Mixed},
    {"gaussian", TKinetics::Gaussian},
    {"otor", TKinetics::Otor},
    {"exponential", TKinetics::Exponential},
}};

// Beyond this ln x the depletion x = s G is taken in logarithms only.
constexpr long double LargeLog = 1000;

bool PositiveFinite(double value) {
  return value > 0 && std::isfinite(value);
}

// -ln u for general order: ln[1 + d x] / d, d = b - 1 > 0, x = e^logX.
long double GeneralOrderDepletion(long double d, long double logX) {
  if (logX > LargeLog) return (std::log(d) + logX) / d;  // 1 + d x = d x to the last bit
  const long double x = std::exp(logX);
  const long double y = d * x;
  // At the start x is 0 and log1p(y) / y would be 0/0; its limit 1 leaves x, the first-order
  // depletion. For d = 1, x = 1 the result is ln 2, thus u = 1/2.
  return y == 0 ? x : x * (std::log1p(y) / y);
}

// -ln u for mixed order: c + ln[1 + a x phi(c)], c = (1 - a) x,
// phi(c) = (1 - e^-c) / c, which is 1 at c = 0.
long double MixedOrderDepletion(long double a, long double logX) {
  // For a below 1 the term e^-c has vanished by here, and 1 + a / (1 - a) = 1 / (1 - a) explains
  // the subtracted log1p(-a).
  if (logX > LargeLog) {
    // a x phi(c) = a / (1 - a) for a < 1; = x for a = 1.
    return a < 1 ? (1 - a) * std::exp(logX) - std::log1p(-a) : logX;
  }
  const long double x = std::exp(logX);
  const long double c = (1 - a) * x;
  // c is 0 at the start and whenever a = 1. For a = 0.5, x = 2: c = 1, phi = 0.632, the result 1 +
  // ln 1.632 = 1.490, thus u = 0.225.
  const long double phi = c == 0 ? 1.0L : -std::expm1(-c) / c;
  return c + std::log1p(a * x * phi);
}

}  // namespace

void CheckTrapLevel(const TTrapLevel& level) {
  if (!PositiveFinite(level.Energy)) throw EModelInput("the energy must be above 0 eV");
  if (!PositiveFinite(level.Frequency)) throw EModelInput("the frequency must be above 0 Hz");
  if (!PositiveFinite(level.Density)) throw EModelInput("the density must be above 0");
  // Just the parameters that the chosen kinetics uses are checked; the others may hold anything.
  switch (level.Kinetics) {
    case TKinetics::General:
      // b = 1 is refused because the general-order form divides by b - 1. The negated test also
      // catches NaN.
      if (!(level.Order > 1 && level.Order <= 3)) {
        throw EModelInput("the kinetic order b must lie in (1, 3]");
      }
      break;
    case TKinetics::Mixed:
      if (!(level.Mixing >= 0 && level.Mixing <= 1)) {
        throw EModelInput("the mixing parameter alpha must lie in [0, 1]");
      }
      break;
    case TKinetics::Gaussian:
    case TKinetics::Exponential:
      if (!PositiveFinite(level.Sigma)) {
        throw EModelInput("the width sigma of the energy distribution must be above 0 eV");
      }
      break;
    case TKinetics::Otor:
      if (!PositiveFinite(level.Retrapping)) {
        throw EModelInput("the retrapping ratio R must be above 0");
      }
      if (!(level.Filling > 0 && level.Filling <= 1)) {
        throw EModelInput("the filling F must lie in (0, 1]");
      }
      break;
    case TKinetics::First:
    case TKinetics::Second:
      break;
  }
}

double KineticOrder(const TTrapLevel& level) {
  switch (level.Kinetics) {
    case TKinetics::Second:
      return 2;
    case TKinetics::General:
      return level.Order;
    // Also reached by mixed order and OTOR, which have no single order b; the functions below
    // branch off for those two before they ask.
    default:
      return 1;
  }
}

long double LogTrappedFraction(const TTrapLevel& level, long double logDepletion) {
  if (level.Kinetics == TKinetics::Mixed) return -MixedOrderDepletion(level.Mixing, logDepletion);
  if (level.Kinetics == TKinetics::Otor) {
    return OtorLogTrappedFraction({level.Retrapping, level.Filling}, logDepletion);
  }
  const long double b = KineticOrder(level);
  // The exact comparison works because 1 is returned as a literal; it keeps a zero divisor b - 1
  // out of GeneralOrderDepletion.
  return b == 1 ? -std::exp(logDepletion) : -GeneralOrderDepletion(b - 1, logDepletion);
}

long double LogReleaseFactor(const TTrapLevel& level, long double logFraction) {
  // expm1 keeps u - 1 when the level has hardly emptied: ln u = -1e-40 gives -1e-40, where exp
  // followed by subtracting 1 would give 0.
  if (level.Kinetics == TKinetics::Mixed) {
    // -du/dt = s f u (1 - a + a u) = s f u (1 + a (u - 1))
    return logFraction + std::log1p(level.Mixing * std::expm1(logFraction));
  }
  if (level.Kinetics == TKinetics::Otor) {
    return OtorLogReleaseFactor({level.Retrapping, level.Filling}, logFraction);
  }
  return KineticOrder(level) * logFraction;
}

long double LogReleaseRate(const TTrapLevel& level, long double theta, long double logFrequency,
                           long double t, long double logTimeIntegral) {
  const long double logX = logFrequency + logTimeIntegral;  // ln(s G)
  const long double logRate = logFrequency - theta / t;     // ln(s f)
  // NaN marks a temperature outside the heating's range and is handed on before any kinetics
  // branch. At the start logX is -inf instead: the depletion is 0, ln u is 0, and the rate is the
  // full s f.
  if (std::isnan(logX)) return logX;
  return logRate + LogReleaseFactor(level, LogTrappedFraction(level, logX));
}

std::string KineticsName(TKinetics kinetics) {
  for (const auto& [name, value] : Names) {
    if (value == kinetics) return std::string(name);
  }
  return {};
}

std::optional<TKinetics> KineticsNamed(std::string_view name) {
  // The match is exact, so differences in case or spacing give nullopt.
  for (const auto& [text, value] : Names) {
    if (text == name) return value;
  }
  return std::nullopt;
}

std::string KineticsNameList() {
  std::string list;
  for (std::size_t i = 0; i < Names.size(); ++i) {
    // The last name is preceded by " or " alone, the middle ones by a comma.
    if (i > 0) list += i + 1 == Names.size() ? " or " : ", ";
    list += Names[i].first;
  }
  return list;
}

}  // namespace tscsim
