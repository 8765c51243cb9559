#include "model/energy_distribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "core/extended_precision.h"
#include "model/adaptive_quadrature.h"

namespace tscsim {

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double MinusInfinity = -std::numeric_limits<long double>::infinity();
constexpr long double LowestEnergyFraction = 1e-3L;

// The grid: h = min(sigma, k To) / StepsPerWidth (the bound in the header).
constexpr long double StepsPerWidth = 8;
// The sum ends where the terms left bound below this fraction of it.
constexpr double SumTolerance = 1e-19;
constexpr int Block = 16;
// A Gauss-Legendre panel of G spans at most this much in E'/kT at the top
// node, and at most this fraction of 1/T (keeping the pole of 1/T^2 far).
constexpr long double PanelSpread = 0.1L;
constexpr long double PanelWidth = 0.01L;
constexpr long double PanelNodes[4] = {
    -0.861136311594052575223946488892809505L, -0.339981043584856264802665759103244687L,
    0.339981043584856264802665759103244687L, 0.861136311594052575223946488892809505L};
constexpr long double PanelWeights[4] = {
    0.347854845137453857373063949221999407L, 0.652145154862546142626936050778000593L,
    0.652145154862546142626936050778000593L, 0.347854845137453857373063949221999407L};

// The normal density's factor ln(sigma sqrt(2 pi)).
long double LogNormalisation(long double sigma) {
  return std::log(sigma * std::sqrt(2 * std::numbers::pi_v<long double>));
}

// --- The careful path, for an integrand that reaches E/1000 ---------------

// e^-80 of the maximum is nothing: by concavity the part left outside is
// below e^-80 times the integral's width over 80.
constexpr long double NegligibleLog = 80;
constexpr long double AdaptiveTolerance = 1e-12L;

// ln of the integrand at energy e: the normal density without its
// normalisation, times the first-order release rate.
class TLogIntegrand {
 public:
  TLogIntegrand(const TTrapLevel& level, const THeating& heating, long double t,
                const TPhysicalConstants& constants)
      : level_(level),
        heating_(heating),
        t_(t),
        constants_(constants),
        logFrequency_(std::log(static_cast<long double>(level.Frequency))) {
    first_.Frequency = level.Frequency;
  }

  long double operator()(long double e) const {
    const long double z = (e - level_.Energy) / level_.Sigma;
    const long double theta = constants_.ActivationTemperature(e);
    const long double logG = LogHeatingIntegral(heating_, theta, t_);
    return -z * z / 2 + LogReleaseRate(first_, theta, logFrequency_, t_, logG);
  }

 private:
  const TTrapLevel& level_;
  const THeating& heating_;
  long double t_;
  const TPhysicalConstants& constants_;
  long double logFrequency_;
  TTrapLevel first_;
};

// The maximum of the concave h on [low, high] by golden section, to within
// tolerance.
long double GoldenSectionMaximum(const TLogIntegrand& h, long double low, long double high,
                                 long double tolerance) {
  const long double ratio = (std::sqrt(5.0L) - 1) / 2;
  long double a = high - ratio * (high - low), b = low + ratio * (high - low);
  long double ha = h(a), hb = h(b);
  while (high - low > tolerance) {
    if (ha < hb) {
      low = a;
      a = b;
      ha = hb;
      b = low + ratio * (high - low);
      hb = h(b);
    } else {
      high = b;
      b = a;
      hb = ha;
      a = high - ratio * (high - low);
      ha = h(a);
    }
  }
  return (low + high) / 2;
}

// ln(-du/dt) at t by golden section for the maximum (bracketed at or above
// E - sigma^2/kT, where the normal density and the Boltzmann factor balance),
// the range widened on each side until the integrand has fallen to e^-80 of
// its maximum or reached E/1000, and adaptive Gauss-Kronrod.
long double AdaptiveLogRelease(const TTrapLevel& level, const THeating& heating, long double t,
                               const TPhysicalConstants& constants) {
  const TLogIntegrand h(level, heating, t, constants);
  const long double mean = level.Energy, sigma = level.Sigma;
  const long double kT = constants.BoltzmannEv() * t;
  const long double floor = mean * LowestEnergyFraction;

  const long double low = std::max(floor, mean - sigma * sigma / kT);
  long double high = std::max(low, mean) + sigma, step = sigma;
  for (long double previous = h(high); step < mean * 1e6L;) {
    const long double next = h(high + step);
    high += step;
    if (next <= previous && previous != MinusInfinity) break;
    previous = next;
    step *= 2;
  }
  const long double scale = std::min(sigma, kT);
  const long double peak = GoldenSectionMaximum(h, low, high, scale / 16);
  const long double top = h(peak);
  if (top == MinusInfinity || std::isnan(top)) return top;

  const auto edge = [&](long double direction) {
    long double inside = 0, outside = scale;
    for (; outside < mean * 1e6L; inside = outside, outside *= 2) {
      if (peak + direction * outside <= floor) return floor;
      if (h(peak + direction * outside) < top - NegligibleLog) break;
    }
    while (outside - inside > outside / 8) {
      const long double middle = (inside + outside) / 2;
      (h(peak + direction * middle) < top - NegligibleLog ? outside : inside) = middle;
    }
    return peak + direction * outside;
  };
  const long double left = edge(-1), right = edge(+1);
  const TQuadrature integral = IntegrateAdaptive(
      [&](long double e) { return std::exp(h(e) - top); }, {left, peak, right}, AdaptiveTolerance);
  return top + std::log(integral.Value) - LogNormalisation(sigma);
}

// --- The trapezoidal rule on one grid along the curve ----------------------

// The grid E_j = E + j h and G(E_j, T) at its active nodes, carried along a
// curve from temperature to temperature.
class TGridSweep {
 public:
  TGridSweep(const TTrapLevel& level, const THeating& heating, const TPhysicalConstants& constants)
      : heating_(heating),
        constants_(constants),
        mean_(level.Energy),
        sigma_(level.Sigma),
        frequency_(level.Frequency),
        step_(std::min<long double>(level.Sigma,
                                    constants.BoltzmannEv() * HeatingStartTemperature(heating)) /
              StepsPerWidth),
        floor_(level.Energy * LowestEnergyFraction),
        halfSquaredStep_(step_ * step_ / (2 * sigma_ * sigma_)),
        temperature_(HeatingStartTemperature(heating)) {
    firstValid_ = Index((floor_ - mean_) / step_);
    while (Energy(firstValid_) <= floor_) ++firstValid_;
  }

  // ln of the integral of exp(-z^2/2) exp(-E'/kT) exp(-s G) dE' at t, t not
  // below the previous one; NaN where the sum would reach E/1000.
  long double LogIntegral(long double t) {
    Advance(t);
    const long double inverseKT = 1 / (constants_.BoltzmannEv() * t);
    meanOverKT_ = mean_ * inverseKT;
    stepOverKT_ = step_ * inverseKT;
    long long peak = peak_.value_or(Index(-sigma_ * sigma_ * inverseKT / step_));  // E - sigma^2/kT
    long double top = Exponent(peak);
    for (const int direction : {+1, -1}) {
      for (; peak + direction >= firstValid_; peak += direction) {
        const long double next = Exponent(peak + direction);
        if (!(next > top)) break;
        top = next;
      }
    }
    if (!std::isfinite(top)) return NaN;
    peak_ = peak;
    long double sum = 1;
    const std::optional<long long> right = AddSide(peak, +1, top, sum);
    const std::optional<long long> left = AddSide(peak, -1, top, sum);
    if (!right || !left) return NaN;
    lowest_ = std::max(lowest_, *left);  // nodes below are spent
    return top + std::log(sum * step_);
  }

 private:
  long double Energy(long long j) const { return mean_ + j * step_; }
  // The node at or below E + position h, no further down than 2^60 steps
  // (nor below the first valid node, once that is known).
  long long Index(long double position) const {
    return std::max(firstValid_, static_cast<long long>(std::floor(std::max(position, -0x1p60L))));
  }
  long long End() const { return base_ + static_cast<long long>(g_.size()); }
  bool Carried(long long j) const { return j >= lowest_ && j < End(); }

  // ln of the integrand at node j at the current temperature, without ln s
  // and the normalisation.
  long double Exponent(long long j) {
    const long double n = static_cast<long double>(j);
    return -meanOverKT_ - n * (n * halfSquaredStep_ + stepOverKT_) - frequency_ * G(j);
  }

  // Adds exp(Exponent - top) of the nodes from the peak outwards in one
  // direction to sum until, with r = term / previous, the rest (below
  // term r / (1 - r) = term^2 / (previous - term)) is negligible; the last
  // node taken, empty where E/1000 is reached. In blocks of nodes carried
  // along (so that no node beyond the sum's end is taken in closed form):
  // the exponents, then their exponentials, then the sum, so that no
  // extended value has to outlive a call.
  std::optional<long long> AddSide(long long peak, int direction, long double top,
                                   long double& sum) {
    const long double offset = -meanOverKT_ - top;
    double previous = 1;
    for (long long j = peak + direction;;) {
      if (j < firstValid_) return std::nullopt;
      G(j);  // carries j along
      const long long carried = direction > 0 ? End() - j : j - std::max(lowest_, firstValid_) + 1;
      const int count = static_cast<int>(std::min<long long>(Block, carried));
      double terms[Block];
      for (int k = 0; k < count; ++k) {
        const long long i = j + direction * k;
        const long double n = static_cast<long double>(i);
        terms[k] = static_cast<double>(offset - n * (n * halfSquaredStep_ + stepOverKT_) -
                                       frequency_ * g_[i - base_]);
      }
      for (int k = 0; k < count; ++k) terms[k] = std::exp(terms[k]);
      for (int k = 0; k < count; ++k) {
        const double term = terms[k];
        if (!(term >= 0)) return std::nullopt;
        sum += term;
        if (term < previous &&
            term * term <= SumTolerance * (previous - term) * static_cast<double>(sum)) {
          return j + direction * k;
        }
        previous = term;
      }
      j += direction * count;
    }
  }

  // G at node j at the current temperature, taken in closed form for a node
  // not yet (or no longer) carried along.
  long double G(long long j) {
    if (Carried(j)) [[likely]]
      return g_[j - base_];
    return Join(j);
  }

  [[gnu::noinline]] long double Join(long long j) {
    if (g_.empty()) base_ = lowest_ = j;
    if (j < base_) {
      g_.insert(g_.begin(), base_ - j, 0);
      base_ = j;
    }
    for (long long i = j; i < lowest_; ++i) g_[i - base_] = ClosedFormG(i);
    lowest_ = std::min(lowest_, j);
    for (long long i = End(); i <= j; ++i) g_.push_back(ClosedFormG(i));
    return g_[j - base_];
  }

  long double ClosedFormG(long long j) const {
    return std::exp(
        LogHeatingIntegral(heating_, constants_.ActivationTemperature(Energy(j)), temperature_));
  }

  // Carries G from the current temperature to t, in stretches between the
  // rows of a heating record (one rate law each).
  void Advance(long double t) {
    if (t <= temperature_) return;
    long double from = temperature_;
    for (const double row : heating_.Temperatures) {
      if (row > from && row < t) {
        AddPanels(from, row);
        from = row;
      }
    }
    AddPanels(from, t);
    temperature_ = t;
  }

  // Adds the integral of exp(-theta_j / T) / (dT/dt) dT from `from` to `to`
  // to every active node, by Gauss-Legendre panels in v = 1/T, where the
  // exponent is linear: exp(-theta_j v) = exp(-theta_lowest v) q^(j - lowest).
  void AddPanels(long double from, long double to) {
    const long long end = End();
    if (lowest_ >= end) return;
    const long double kEv = constants_.BoltzmannEv();
    const long double high = 1 / from, low = 1 / to, width = high - low;
    const long double thetaTop = Energy(end - 1) / kEv, thetaLow = Energy(lowest_) / kEv;
    const long double panels = std::max(
        {1.0L, std::ceil(thetaTop * width / PanelSpread), std::ceil(width / (low * PanelWidth))});
    const long double half = width / panels / 2;
    for (long double k = 0; k < panels; ++k) {
      const long double centre = low + (2 * k + 1) * half;
      long double value[4], ratio[4];
      for (int p = 0; p < 4; ++p) {
        const long double v = centre + half * PanelNodes[p];
        const long double weight = PanelWeights[p] * half / (HeatingRate(heating_, 1 / v) * v * v);
        value[p] = weight * std::exp(-thetaLow * v);
        ratio[p] = std::exp(-step_ / kEv * v);
      }
      // Four running values in registers (through memory, the 80-bit
      // stores and loads would cost more than the products).
      long double v0 = value[0], v1 = value[1], v2 = value[2], v3 = value[3];
      for (long long j = lowest_; j < end; ++j) {
        g_[j - base_] += (v0 + v1) + (v2 + v3);
        v0 *= ratio[0];
        v1 *= ratio[1];
        v2 *= ratio[2];
        v3 *= ratio[3];
      }
    }
  }

  const THeating& heating_;
  const TPhysicalConstants& constants_;
  long double mean_, sigma_, frequency_, step_, floor_;
  // (h / sigma)^2 / 2: the normal density's exponent at node j is -j^2 times it.
  long double halfSquaredStep_;
  long double temperature_;                                       // of G
  long double meanOverKT_ = 0, stepOverKT_ = 0;                   // at temperature_
  long long firstValid_ = std::numeric_limits<long long>::min();  // the first node above E/1000
  long long base_ = 0;                                            // the node of g_[0]
  long long lowest_ = 0;                                          // the first node carried along
  std::vector<long double> g_;                                    // G from lowest_ on
  std::optional<long long> peak_;
};

}  // namespace

std::vector<long double> LogGaussianReleaseRates(const TTrapLevel& level, const THeating& heating,
                                                 std::span<const double> temperatures,
                                                 const TPhysicalConstants& constants) {
  TFloatEnvironmentGuard environment;
  // The temperatures within the heating's range (no NaN to sort), rising.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const double t = temperatures[i];
    if (t >= HeatingStartTemperature(heating) && t <= HeatingEndTemperature(heating)) {
      order.push_back(i);
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return temperatures[a] < temperatures[b]; });
  const long double logScale =
      std::log(static_cast<long double>(level.Frequency)) - LogNormalisation(level.Sigma);
  std::vector<long double> rates(temperatures.size(), NaN);
  TGridSweep sweep(level, heating, constants);
  for (const std::size_t i : order) {
    const long double t = temperatures[i];
    const long double logIntegral = sweep.LogIntegral(t);
    rates[i] = std::isnan(logIntegral) ? AdaptiveLogRelease(level, heating, t, constants)
                                       : logScale + logIntegral;
  }
  return rates;
}

}  // namespace tscsim
