#include "analysis/level_kinetics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "core/extended_precision.h"
#include "model/constants.h"
#include "model/energy_distribution.h"
#include "model/exponential_distribution.h"
#include "model/heating.h"
#include "model/kinetics.h"
#include "model/temperature_integral.h"

namespace tscsim {

namespace {

constexpr long double BoltzmannEv = SIConstants.BoltzmannEv();

// Beyond this ln(s G) the level is empty to the last bit of the extended range.
constexpr long double EmptyLog = 1000;

// The fitted ranges: b in (1, 3], alpha in [0, 1], sigma from 1 meV to 0.5 eV,
// ln R for R from 1e-4 (first order to 1e-4 of the trapped fraction) to 1e4,
// from second order (R = 1).
constexpr TExtraParameter FittedOrder{EExtraParameter::Order, 1.0, 3.0, 1.5};
constexpr TExtraParameter FittedMixing{EExtraParameter::Mixing, 0.0, 1.0, 0.5};
constexpr TExtraParameter FittedSigma{EExtraParameter::Sigma, 1e-3, 0.5, 0.03};
constexpr double LogRetrappingBound = 9.210340371976184;  // ln 1e4
constexpr TExtraParameter FittedRetrapping{EExtraParameter::Retrapping, -LogRetrappingBound,
                                           LogRetrappingBound, 0.0};

TKinetics ModelKinetics(TKinetics kinetics) {
  switch (kinetics) {
    case TKinetics::Second:
      return TKinetics::Second;
    case TKinetics::General:
      return TKinetics::General;
    case TKinetics::Mixed:
      return TKinetics::Mixed;
    case TKinetics::Gaussian:
      return TKinetics::Gaussian;
    case TKinetics::Exponential:
      return TKinetics::Exponential;
    case TKinetics::Otor:
      return TKinetics::Otor;
    default:
      return TKinetics::First;
  }
}

// d ln u / d(b - 1) of general order, ln u = -ln(1 + d X)/d, at fixed X:
//   ln(1 + d X)/d^2 - X/(d (1 + d X)) = X^2 h(d X),
//   h(y) = ln(1 + y)/y^2 - 1/(y (1 + y)) = 1/2 - 2y/3 + 3y^2/4 - ...,
// the series where the closed form would cancel.
long double GeneralOrderSlope(long double d, long double logX) {
  if (logX > EmptyLog) return (std::log(d) + logX - 1) / (d * d);
  const long double x = std::exp(logX);
  const long double y = d * x;
  if (std::fabs(y) < 0.05L) {
    long double sum = 0, power = 1;
    for (int k = 0; k < 40; ++k, power *= -y) {
      const long double term = power * (k + 1) / (k + 2);
      sum += term;
      if (std::fabs(term) < 1e-21L * std::fabs(sum)) break;
    }
    return x * x * sum;
  }
  return std::log1p(y) / (d * d) - x / (d * (1 + y));
}

// The kinetics of model/kinetics.h for the fit: first, second, general,
// mixed order and OTOR from one E2 per point with analytic derivatives,
// except those in alpha and ln R, central differences (the model has no
// closed form for them).
// The Gaussian and the exponential distribution by their quadratures over the
// energies, all their derivatives by central differences (seven curves).
class TModelKinetics : public TLevelKinetics {
 public:
  explicit TModelKinetics(const TKineticsChoice& choice) : kind_(choice.Kinetics) {
    level_.Kinetics = ModelKinetics(choice.Kinetics);
    switch (choice.Kinetics) {
      case TKinetics::Second:
        level_.Order = 2;
        break;
      case TKinetics::General:
        if (choice.Order) {
          level_.Order = *choice.Order;
        } else {
          extras_.push_back(FittedOrder);
        }
        break;
      case TKinetics::Mixed:
        if (choice.Mixing) {
          level_.Mixing = *choice.Mixing;
        } else {
          extras_.push_back(FittedMixing);
        }
        break;
      case TKinetics::Gaussian:
      case TKinetics::Exponential:
        extras_.push_back(FittedSigma);
        break;
      case TKinetics::Otor:
        level_.Filling = choice.Filling.value_or(1);
        if (choice.Retrapping) {
          level_.Retrapping = *choice.Retrapping;
        } else {
          extras_.push_back(FittedRetrapping);
        }
        break;
      case TKinetics::First:
        break;
    }
  }

  TKinetics Kind() const override { return kind_; }
  bool CostlyDerivatives() const override { return Distribution(); }
  const std::vector<TExtraParameter>& Extras() const override { return extras_; }

  TLevelShape Shape(const TLevelValues& values) const override {
    const TTrapLevel level = WithExtras(values);
    const bool otor = level.Kinetics == TKinetics::Otor;
    return {KineticOrder(level), level.Mixing, level.Sigma, otor ? level.Retrapping : 0,
            otor ? level.Filling : 0};
  }

  void Evaluate(const TLevelValues& values, const THeating& heating,
                std::span<const double> temperatures, std::span<TLevelPoint> points,
                bool derivatives) const override {
    TFloatEnvironmentGuard environment;
    if (Distribution()) {
      EvaluateDistribution(values, heating, temperatures, points, derivatives);
    } else {
      EvaluateDiscrete(values, heating, temperatures, points);
    }
  }

 private:
  // Whether the level is a distribution of energies, a quadrature per point.
  bool Distribution() const {
    return kind_ == TKinetics::Gaussian || kind_ == TKinetics::Exponential;
  }

  TTrapLevel WithExtras(const TLevelValues& values) const {
    TTrapLevel level = level_;
    for (std::size_t k = 0; k < extras_.size(); ++k) {
      const double value = static_cast<double>(values.Extra[k]);
      switch (extras_[k].Which) {
        case EExtraParameter::Order:
          level.Order = value;
          break;
        case EExtraParameter::Mixing:
          level.Mixing = value;
          break;
        case EExtraParameter::Sigma:
          level.Sigma = value;
          break;
        case EExtraParameter::Retrapping:
          level.Retrapping = std::exp(value);
          break;
      }
    }
    return level;
  }

  // ln I = ln Q + ln(-du/dt); with X = s G and W = d ln I / d ln X (from
  // d ln u / d ln X, model/kinetics.h):
  //   d ln I / d ln Q = 1,  d ln I / d ln s = 1 + W,
  //   d ln I / d theta = -1/T + W d ln G / d theta.
  // Linear heating: G = J / beta with the slope of J in closed form. Other
  // heating: G from the model's heating, its slope in theta by a central
  // difference.
  void EvaluateDiscrete(const TLevelValues& values, const THeating& heating,
                        std::span<const double> temperatures, std::span<TLevelPoint> points) const {
    const TTrapLevel level = WithExtras(values);
    const bool linearHeating = heating.Kind == THeatingKind::Linear;
    std::optional<TTemperatureIntegralSlope> integral;
    std::optional<THeatingIntegral> g, gLow, gHigh;
    const long double h = 1e-5L * values.Theta;
    if (linearHeating) {
      integral.emplace(values.Theta, heating.StartTemperature);
    } else {
      g.emplace(heating, values.Theta);
      gLow.emplace(heating, values.Theta - h);
      gHigh.emplace(heating, values.Theta + h);
    }
    const long double logBeta =
        linearHeating ? std::log(static_cast<long double>(heating.Rate)) : 0;
    const long double b = KineticOrder(level), a = level.Mixing;
    const bool mixed = level.Kinetics == TKinetics::Mixed;
    const bool otor = level.Kinetics == TKinetics::Otor;
    const long double c = otor ? level.Retrapping / static_cast<long double>(level.Filling) : 0;
    const long double d = 1 - static_cast<long double>(level.Retrapping);
    const bool firstOrder = linearHeating && !mixed && !otor && b == 1 && extras_.empty();
    const long double rate = std::exp(values.LogFrequency - logBeta);  // nu / beta
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      const long double t = temperatures[i];
      // First order needs no logarithm: ln u = -(nu/beta) J.
      TLogIntegralSlope j{0, 0};
      if (!linearHeating) {
        const long double slope = (gHigh->Log(t) - gLow->Log(t)) / (2 * h);
        j = {g->Log(t), std::isfinite(slope) ? slope : 0};
      } else if (!firstOrder) {
        j = integral->At(t);
      }
      const TIntegralSlope linear = firstOrder ? integral->ValueAt(t) : TIntegralSlope{};
      const long double logG = j.Log - logBeta;
      const long double logX = values.LogFrequency + logG;
      const long double slopeInTheta = firstOrder ? linear.SlopeInTheta : j.SlopeInTheta;
      const long double logU = firstOrder ? -rate * linear.Value : LogTrappedFraction(level, logX);
      TLevelPoint& p = points[i];
      p = {};
      p.Current = std::exp(values.LogCharge + values.LogFrequency - values.Theta / t +
                           LogReleaseFactor(level, logU));
      if (p.Current == 0 || !std::isfinite(p.Current)) continue;
      // W: -X (1 - a + 2 a u) mixed, -b X u^(b-1) general, -X = ln u first
      // order; for OTOR d ln u / d ln X = -X u / (d u + c) and
      // d ln(u^2 / (d u + c)) / d ln u = (d u + 2c) / (d u + c).
      const long double u = std::exp(logU);
      const long double w =
          mixed    ? -std::exp(logX) * (1 - a + 2 * a * u)
          : otor   ? -std::exp(logX + logU) * (d * u + 2 * c) / ((d * u + c) * (d * u + c))
          : b == 1 ? logU
                   : -b * std::exp(logX + (b - 1) * logU);
      p.dLogCharge = p.Current;
      p.dLogFrequency = p.Current * (1 + w);
      p.dTheta = p.Current * (-1 / t + w * slopeInTheta);
      for (std::size_t k = 0; k < extras_.size(); ++k) {
        if (extras_[k].Which == EExtraParameter::Order) {
          // ln I = ... + b ln u: d/db = ln u + b d ln u / d(b - 1)
          p.dExtra[k] = p.Current * (logU + b * GeneralOrderSlope(b - 1, logX));
        } else if (extras_[k].Which == EExtraParameter::Retrapping) {
          p.dExtra[k] = p.Current * RetrappingSlope(level, values, t, logG);
        } else {
          p.dExtra[k] = p.Current * MixingSlope(level, values, t, logG);
        }
      }
    }
  }

  // d ln(-du/dt) / d alpha by a central difference kept within [0, 1].
  static long double MixingSlope(const TTrapLevel& level, const TLevelValues& values, long double t,
                                 long double logG) {
    constexpr double Step = 1e-6;
    TTrapLevel low = level, high = level;
    low.Mixing = std::max(0.0, level.Mixing - Step);
    high.Mixing = std::min(1.0, level.Mixing + Step);
    return (LogReleaseRate(high, values.Theta, values.LogFrequency, t, logG) -
            LogReleaseRate(low, values.Theta, values.LogFrequency, t, logG)) /
           (high.Mixing - low.Mixing);
  }

  // d ln(-du/dt) / d ln R by a central difference.
  static long double RetrappingSlope(const TTrapLevel& level, const TLevelValues& values,
                                     long double t, long double logG) {
    constexpr double Step = 1e-6;
    TTrapLevel low = level, high = level;
    low.Retrapping = level.Retrapping * std::exp(-Step);
    high.Retrapping = level.Retrapping * std::exp(Step);
    return (LogReleaseRate(high, values.Theta, values.LogFrequency, t, logG) -
            LogReleaseRate(low, values.Theta, values.LogFrequency, t, logG)) /
           (2 * Step);
  }

  void EvaluateDistribution(const TLevelValues& values, const THeating& heating,
                            std::span<const double> temperatures, std::span<TLevelPoint> points,
                            bool derivatives) const {
    TTrapLevel level = WithExtras(values);
    level.Energy = static_cast<double>(values.Theta * BoltzmannEv);
    level.Frequency = static_cast<double>(std::exp(values.LogFrequency));
    level.Density = 1;
    constexpr double EnergyStep = 2e-5, LogFrequencyStep = 1e-4, SigmaStep = 1e-5;  // eV, 1, eV
    const auto rates = [&](const TTrapLevel& changed) {
      return kind_ == TKinetics::Gaussian
                 ? LogGaussianReleaseRates(changed, heating, temperatures, SIConstants)
                 : LogExponentialReleaseRates(changed, heating, temperatures, SIConstants);
    };
    // d ln(-du/dt) along one parameter at every temperature, changed by
    // +-step in the copies.
    const auto slopes = [&](double step, auto change) {
      TTrapLevel low = level, high = level;
      change(low, -step);
      change(high, step);
      std::vector<long double> slope = rates(high);
      const std::vector<long double> below = rates(low);
      for (std::size_t i = 0; i < slope.size(); ++i) slope[i] = (slope[i] - below[i]) / (2 * step);
      return slope;
    };
    const std::vector<long double> logRates = rates(level);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      points[i] = {};
      points[i].Current = std::exp(values.LogCharge + logRates[i]);
    }
    if (!derivatives) return;
    const std::vector<long double> energySlope =
        slopes(EnergyStep, [](TTrapLevel& l, double h) { l.Energy += h; });
    const std::vector<long double> frequencySlope =
        slopes(LogFrequencyStep, [](TTrapLevel& l, double h) { l.Frequency *= std::exp(h); });
    const std::vector<long double> sigmaSlope =
        slopes(SigmaStep, [](TTrapLevel& l, double h) { l.Sigma += h; });
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      TLevelPoint& p = points[i];
      if (p.Current == 0 || !std::isfinite(p.Current)) continue;
      p.dLogCharge = p.Current;
      p.dTheta = p.Current * BoltzmannEv * energySlope[i];
      p.dLogFrequency = p.Current * frequencySlope[i];
      p.dExtra[0] = p.Current * sigmaSlope[i];
    }
  }

  TKinetics kind_;
  TTrapLevel level_;
  std::vector<TExtraParameter> extras_;
};

}  // namespace

std::string KineticsChoiceFault(const TKineticsChoice& choice) {
  if (choice.Order && !(*choice.Order > 1 && *choice.Order <= 3)) {
    return "the kinetic order b must lie in (1, 3]";
  }
  if (choice.Mixing && !(*choice.Mixing >= 0 && *choice.Mixing <= 1)) {
    return "the mixing parameter alpha must lie in [0, 1]";
  }
  if (choice.Retrapping && !(*choice.Retrapping > 0 && std::isfinite(*choice.Retrapping))) {
    return "the retrapping ratio R must be above 0";
  }
  if (choice.Filling && !(*choice.Filling > 0 && *choice.Filling <= 1)) {
    return "the filling F must lie in (0, 1]";
  }
  return {};
}

std::shared_ptr<const TLevelKinetics> LevelKinetics(const TKineticsChoice& choice) {
  return std::make_shared<const TModelKinetics>(choice);
}

}  // namespace tscsim
