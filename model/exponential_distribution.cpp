#include "model/exponential_distribution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/extended_precision.h"

namespace tscsim {

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// The grid: h = min(sigma, k To) / StepsPerWidth (the estimate in the header).
constexpr long double StepsPerWidth = 8;
// The sum ends where the terms left bound below this fraction of it.
constexpr double SumTolerance = 1e-19;
constexpr int Block = 16;
// Gauss-Legendre panels of G as for the Gaussian distribution.
constexpr long double PanelSpread = 0.1L;
constexpr long double PanelWidth = 0.01L;
constexpr long double PanelNodes[4] = {
    -0.861136311594052575223946488892809505L, -0.339981043584856264802665759103244687L,
    0.339981043584856264802665759103244687L, 0.861136311594052575223946488892809505L};
constexpr long double PanelWeights[4] = {
    0.347854845137453857373063949221999407L, 0.652145154862546142626936050778000593L,
    0.652145154862546142626936050778000593L, 0.347854845137453857373063949221999407L};

// B_2k / (2k)! for k = 1..8: the Euler-Maclaurin endpoint terms.
constexpr int EndpointTerms = 8;
constexpr std::array<long double, EndpointTerms> BernoulliOverFactorial = {
    1.0L / 12,          -1.0L / 720,
    1.0L / 30240,       -1.0L / 1209600,
    1.0L / 47900160,    -691.0L / 1307674368000,
    1.0L / 74724249600, -3617.0L / 10670622842880000};
// Derivatives of G at E0 up to the order 2K - 1 the terms need.
constexpr int Derivatives = 2 * EndpointTerms;

// The grid E_j = E0 + j h, j >= 0, with G(E_j, T) at its active nodes and
// h^k d^k G / dE^k at E0, carried along a curve from temperature to
// temperature.
class TExponentialSweep {
 public:
  TExponentialSweep(const TTrapLevel& level, const THeating& heating,
                    const TPhysicalConstants& constants)
      : heating_(heating),
        constants_(constants),
        threshold_(level.Energy),
        frequency_(level.Frequency),
        step_(std::min<long double>(level.Sigma,
                                    constants.BoltzmannEv() * HeatingStartTemperature(heating)) /
              StepsPerWidth),
        stepOverSigma_(step_ / level.Sigma),
        temperature_(HeatingStartTemperature(heating)) {
    derivatives_.fill(0);  // G = 0 at the heating's start
  }

  // ln of the integral of exp(-(E' - E0)/sigma) exp(-E'/kT) exp(-s G) dE'
  // over E' >= E0 at t, t not below the previous one.
  long double LogIntegral(long double t) {
    Advance(t);
    const long double inverseKT = 1 / (constants_.BoltzmannEv() * t);
    thresholdOverKT_ = threshold_ * inverseKT;
    slope_ = stepOverSigma_ + step_ * inverseKT;
    long long peak = std::max(peak_, lowest_);
    long double top = Exponent(peak);
    for (const int direction : {+1, -1}) {
      for (; peak + direction >= 0; peak += direction) {
        const long double next = Exponent(peak + direction);
        if (!(next > top)) break;
        top = next;
      }
    }
    if (!std::isfinite(top)) return NaN;
    peak_ = peak;
    long double sum = 1;
    AddSide(peak, +1, top, sum);
    const long long left = peak == 0 ? 0 : AddSide(peak, -1, top, sum);
    if (left == 0) sum += EndpointCorrection(top);
    lowest_ = std::max(lowest_, left);  // nodes below are spent
    return top + std::log(sum * step_);
  }

 private:
  long double Energy(long long j) const { return threshold_ + j * step_; }
  long long End() const { return base_ + static_cast<long long>(g_.size()); }
  bool Carried(long long j) const { return j >= lowest_ && j < End(); }

  // ln of the integrand at node j at the current temperature, without ln s
  // and the normalisation.
  long double Exponent(long long j) {
    return -thresholdOverKT_ - static_cast<long double>(j) * slope_ - frequency_ * G(j);
  }

  // Adds exp(Exponent - top) of the nodes from the peak outwards in one
  // direction until the rest is negligible (as for the Gaussian) or the grid
  // starts; the last node taken.
  long long AddSide(long long peak, int direction, long double top, long double& sum) {
    const long double offset = -thresholdOverKT_ - top;
    double previous = 1;
    for (long long j = peak + direction;;) {
      if (j < 0) return 0;
      G(j);  // carries j along
      const long long carried = direction > 0 ? End() - j : j - lowest_ + 1;
      const int count = static_cast<int>(std::min<long long>(Block, carried));
      double terms[Block];
      for (int k = 0; k < count; ++k) {
        const long long i = j + direction * k;
        terms[k] = static_cast<double>(offset - static_cast<long double>(i) * slope_ -
                                       frequency_ * g_[i - base_]);
      }
      for (int k = 0; k < count; ++k) terms[k] = std::exp(terms[k]);
      for (int k = 0; k < count; ++k) {
        const double term = terms[k];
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

  // The node at E0 at half weight and the Euler-Maclaurin terms, in units of
  // exp(top) h: F(0) [-1/2 + sum of B_2k/(2k)! Y_(2k-1)] with Y_n = h^n F^(n)(0)
  // / F(0) by the recursion for the derivatives of exp(H),
  //   Y_(n+1) = sum over k = 0..n of C(n, k) H_(k+1) Y_(n-k),
  // H_k = h^k H^(k)(0), H(x) = -lambda x - s G(E0 + x).
  long double EndpointCorrection(long double top) {
    const long double atThreshold = std::exp(Exponent(0) - top);
    if (atThreshold == 0) return 0;
    std::array<long double, Derivatives + 1> h{}, y{};
    h[1] = -slope_ - frequency_ * derivatives_[1];
    for (int k = 2; k < Derivatives; ++k) h[k] = -frequency_ * derivatives_[k];
    y[0] = 1;
    for (int n = 0; n + 1 < Derivatives; ++n) {
      long double binomial = 1, next = 0;
      for (int k = 0; k <= n; ++k) {
        next += binomial * h[k + 1] * y[n - k];
        binomial = binomial * (n - k) / (k + 1);
      }
      y[n + 1] = next;
    }
    long double correction = -0.5L;
    for (int k = 1; k <= EndpointTerms; ++k)
      correction += BernoulliOverFactorial[k - 1] * y[2 * k - 1];
    return atThreshold * correction;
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
  // to every active node, by Gauss-Legendre panels in v = 1/T (the exponent
  // linear: exp(-theta_j v) = exp(-theta_lowest v) q^(j - lowest)), and that
  // of (-h v / k)^k exp(-theta_0 v) / (dT/dt) to the k-th derivative at E0.
  void AddPanels(long double from, long double to) {
    const long long end = End();
    const long double kEv = constants_.BoltzmannEv();
    const long double high = 1 / from, low = 1 / to, width = high - low;
    const long double thetaTop = Energy(std::max(end - 1, 0LL)) / kEv;
    const long double thetaLow = Energy(lowest_) / kEv, thetaZero = threshold_ / kEv;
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
        long double term = weight * std::exp(-thetaZero * v);
        const long double factor = -step_ / kEv * v;
        for (int d = 0; d < Derivatives; ++d, term *= factor) derivatives_[d] += term;
      }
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
  long double threshold_, frequency_, step_, stepOverSigma_;
  long double temperature_;                           // of G
  long double thresholdOverKT_ = 0, slope_ = 0;       // at temperature_: E0/kT, h lambda
  std::array<long double, Derivatives> derivatives_;  // h^k d^k G / dE^k at E0
  long long base_ = 0;                                // the node of g_[0]
  long long lowest_ = 0;                              // the first node carried along
  std::vector<long double> g_;                        // G from lowest_ on
  long long peak_ = 0;
};

}  // namespace

std::vector<long double> LogExponentialReleaseRates(const TTrapLevel& level,
                                                    const THeating& heating,
                                                    std::span<const double> temperatures,
                                                    const TPhysicalConstants& constants) {
  TFloatEnvironmentGuard environment;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const double t = temperatures[i];
    if (t >= HeatingStartTemperature(heating) && t <= HeatingEndTemperature(heating)) {
      order.push_back(i);
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return temperatures[a] < temperatures[b]; });
  const long double logScale = std::log(static_cast<long double>(level.Frequency)) -
                               std::log(static_cast<long double>(level.Sigma));
  std::vector<long double> rates(temperatures.size(), NaN);
  TExponentialSweep sweep(level, heating, constants);
  for (const std::size_t i : order) rates[i] = logScale + sweep.LogIntegral(temperatures[i]);
  return rates;
}

}  // namespace tscsim
