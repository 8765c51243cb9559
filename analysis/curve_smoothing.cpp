#include "analysis/curve_smoothing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tscsim {

namespace {

// A long double sum that carries the rounding of every addition (Knuth's
// two-sum): after any number of additions and removals it stays within about
// one rounding of the exact sum, so a sum slid along a long curve does not
// drift.
class TCarriedSum {
 public:
  void Add(long double term) {
    const long double sum = sum_ + term;
    const long double back = sum - sum_;
    carry_ += (sum_ - (sum - back)) + (term - back);
    sum_ = sum;
  }
  long double Value() const { return sum_ + carry_; }

 private:
  long double sum_ = 0, carry_ = 0;
};

// The window of point i: from i - halfWindow to i + halfWindow, cut at the ends.
std::size_t WindowFrom(std::size_t i, std::size_t halfWindow) {
  return i >= halfWindow ? i - halfWindow : 0;
}
std::size_t WindowTo(std::size_t i, std::size_t halfWindow, std::size_t n) {
  return std::min(n - 1, i + halfWindow);
}

// The binomial coefficients C(k, m) for k, m < 5.
constexpr long double Binomial[5][5] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}};

// Calls at(i, sums) for every point, sums[k] the sum over the window of i of
// (T_j - T_i)^k value(j), k < Powers. The sums are slid along the curve about
// a reference temperature, the middle of a block of a window's length of
// points, summed afresh at each block, and moved to T_i by the binomial
// theorem: per point that costs a few additions instead of the window, and as
// the reference never lies further from T_i than half a window, the shift
// adds no more than a few roundings of long double.
template <std::size_t Powers, class TValue, class TAt>
void ForEachWindow(const std::vector<TCurvePoint>& points, std::size_t halfWindow, TValue value,
                   TAt at, const std::atomic<bool>* cancel) {
  static_assert(Powers <= 5);
  const std::size_t n = points.size();
  const std::size_t block = std::max<std::size_t>(1, 2 * halfWindow);
  std::array<TCarriedSum, Powers> sums;
  long double reference = 0;
  std::size_t from = 0, to = 0;  // the window now in sums, from..to-1
  const auto add = [&](std::size_t j, long double sign) {
    const long double u = static_cast<long double>(points[j].Temperature) - reference;
    long double term = sign * value(j);
    for (TCarriedSum& sum : sums) {
      sum.Add(term);
      term *= u;
    }
  };
  for (std::size_t i = 0, inBlock = 0; i < n;
       ++i, inBlock = inBlock + 1 == block ? 0 : inBlock + 1) {
    StopIfCancelled(cancel);
    const std::size_t first = WindowFrom(i, halfWindow), last = WindowTo(i, halfWindow, n) + 1;
    if (inBlock == 0) {
      sums = {};
      reference = points[std::min(n - 1, i + block / 2)].Temperature;
      for (std::size_t j = first; j < last; ++j) add(j, 1);
    } else {
      for (std::size_t j = from; j < first; ++j) add(j, -1);
      for (std::size_t j = to; j < last; ++j) add(j, 1);
    }
    from = first;
    to = last;
    // sum over j of (u_j - d)^k v_j = sum over m of C(k, m) (-d)^(k-m) S_m.
    const long double d = static_cast<long double>(points[i].Temperature) - reference;
    std::array<long double, Powers> moment, power;  // S_m, (-d)^m
    for (std::size_t m = 0; m < Powers; ++m) {
      moment[m] = sums[m].Value();
      power[m] = m == 0 ? 1 : power[m - 1] * -d;
    }
    std::array<long double, Powers> about{};
    for (std::size_t k = 0; k < Powers; ++k) {
      for (std::size_t m = 0; m <= k; ++m) about[k] += Binomial[k][m] * power[k - m] * moment[m];
    }
    at(i, about);
  }
}

}  // namespace

TSmoother::TSmoother(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
                     const std::atomic<bool>* cancel)
    : halfWindow_(halfWindow) {
  const std::size_t n = points.size();
  weights_.assign(n, {});
  asIs_.assign(n, true);
  gain_.assign(n, 1);
  // Normal equations of y = a + b x + c x^2 in x = T - T_i, so that a is the
  // value at the point: a = (c0 Y0 + c1 Y1 + c2 Y2) / det over the moments
  // Y_k of the currents, from the first row of the inverse of
  // [[s0 s1 s2] [s1 s2 s3] [s2 s3 s4]]; the sum of the squared weights, whose
  // root is the noise gain, is that inverse's first element, c0 / det.
  ForEachWindow<5>(
      points, halfWindow, [](std::size_t) { return 1.0L; },
      [&](std::size_t i, const std::array<long double, 5>& s) {
        if (WindowTo(i, halfWindow, n) - WindowFrom(i, halfWindow) < 2) return;
        const long double c0 = s[2] * s[4] - s[3] * s[3];
        const long double c1 = s[2] * s[3] - s[1] * s[4];
        const long double c2 = s[1] * s[3] - s[2] * s[2];
        const long double det = s[0] * c0 + s[1] * c1 + s[2] * c2;
        if (!(std::fabs(det) > 0)) return;
        weights_[i] = {c0 / det, c1 / det, c2 / det};
        asIs_[i] = false;
        gain_[i] = static_cast<double>(std::sqrt(std::fabs(c0 / det)));
      },
      cancel);
}

TSmoothedCurve TSmoother::Apply(const std::vector<TCurvePoint>& points,
                                const std::atomic<bool>* cancel) const {
  TSmoothedCurve smooth;
  smooth.HalfWindow = halfWindow_;
  smooth.NoiseGain = gain_;
  smooth.Current.resize(points.size());
  ForEachWindow<3>(
      points, halfWindow_, [&](std::size_t j) { return points[j].Current; },
      [&](std::size_t i, const std::array<long double, 3>& y) {
        const std::array<long double, 3>& w = weights_[i];
        smooth.Current[i] = asIs_[i] ? points[i].Current
                                     : static_cast<double>(w[0] * y[0] + w[1] * y[1] + w[2] * y[2]);
      },
      cancel);
  return smooth;
}

TSmoothedCurve SmoothCurve(const std::vector<TCurvePoint>& points, std::size_t halfWindow,
                           const std::atomic<bool>* cancel) {
  return TSmoother(points, halfWindow, cancel).Apply(points, cancel);
}

std::size_t HalfMaximumPoints(const std::vector<TCurvePoint>& points,
                              const std::atomic<bool>* cancel) {
  const std::size_t n = points.size();
  if (n < 7) return n;
  const TSmoothedCurve first = SmoothCurve(points, std::max<std::size_t>(2, n / 100), cancel);
  const auto top = static_cast<std::size_t>(
      std::max_element(first.Current.begin(), first.Current.end()) - first.Current.begin());
  const double half = first.Current[top] / 2;
  // The walk stops at the first point at or below half height, so a separate second peak is not
  // counted.
  std::size_t left = top, right = top;
  while (left > 0 && first.Current[left - 1] > half) --left;
  while (right + 1 < n && first.Current[right + 1] > half) ++right;
  return right - left + 1;
}

std::size_t SmoothingHalfWindow(const std::vector<TCurvePoint>& points,
                                const std::atomic<bool>* cancel) {
  if (points.size() < 7) return 1;
  return SmoothingHalfWindow(points.size(), HalfMaximumPoints(points, cancel));
}

std::size_t SmoothingHalfWindow(std::size_t points, std::size_t halfMaximumPoints) {
  if (points < 7) return 1;
  return std::max<std::size_t>(2, halfMaximumPoints / 6);
}

}  // namespace tscsim
