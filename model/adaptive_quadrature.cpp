/*
 * Integrates a function over a chain of intervals by spending evaluations where the error estimate
 * is largest. Kronrod15 turns one interval into a value and an error, and IntegrateAdaptive keeps
 * these results in a max-heap ordered by error. Each pass takes the worst interval off the heap,
 * replaces it with its two halves and sums the heap afresh, until the tolerance or the interval
 * limit is met.
 */
#include "model/adaptive_quadrature.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tscsim {

namespace {

// The nodes of the 15-point Kronrod rule on [-1, 1] (from 1 down to 0); the odd
// ones (index 1, 3, 5, 7) are the nodes of the 7-point Gauss rule.
constexpr long double KronrodNodes[8] = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.000000000000000000000000000000000L};
// Weights in the order of KronrodNodes: the last belongs to the centre, each other one to a pair
// of mirrored nodes.
constexpr long double KronrodWeights[8] = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
constexpr long double GaussWeights[4] = {
    0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};

struct TInterval {
  long double Low = 0, High = 0, Value = 0, Error = 0;
};

// K15 on [low, high] with the error estimate of QUADPACK's QK15: |K15 - G7|
// scaled by the spread of f over the interval, min(1, (200 |K - G| / spread)^1.5),
// which follows the error of K15 rather than that of G7.
TInterval Kronrod15(const std::function<long double(long double)>& f, long double low,
                    long double high) {
  const long double centre = (low + high) / 2, half = (high - low) / 2;
  long double values[15];
  // values runs from low to high with the centre at index 7, so j and 14 - j are mirror images.
  // Both rules share these 15 evaluations.
  values[7] = f(centre);
  for (int j = 0; j < 7; ++j) {
    values[j] = f(centre - half * KronrodNodes[j]);
    values[14 - j] = f(centre + half * KronrodNodes[j]);
  }
  long double kronrod = KronrodWeights[7] * values[7], gauss = GaussWeights[3] * values[7];
  for (int j = 0; j < 7; ++j) {
    const long double sum = values[j] + values[14 - j];
    kronrod += KronrodWeights[j] * sum;
    // Odd j are the Gauss nodes: j = 1, 3, 5 take Gauss weights 0, 1, 2, and the centre has taken
    // weight 3 above.
    if (j % 2 == 1) gauss += GaussWeights[j / 2] * sum;
  }
  // The weights add up to 2, the length of [-1, 1], so half the sum is the mean of f.
  const long double mean = kronrod / 2;
  long double spread = KronrodWeights[7] * std::fabs(values[7] - mean);
  for (int j = 0; j < 7; ++j) {
    spread += KronrodWeights[j] * (std::fabs(values[j] - mean) + std::fabs(values[14 - j] - mean));
  }
  spread *= half;
  long double error = std::fabs((kronrod - gauss) * half);
  // A ratio error / spread of 1e-8 becomes (2e-6)^1.5, about 2.8e-9; from 0.005 upwards the
  // estimate is the spread itself. The test on spread avoids a division by zero for a constant f.
  if (spread > 0 && error > 0)
    error = spread * std::min(1.0L, std::pow(200 * error / spread, 1.5L));
  const long double rounding =
      50 * std::numeric_limits<long double>::epsilon() * std::fabs(kronrod * half);
  return {low, high, kronrod * half, std::max(error, rounding)};
}

bool SmallerError(const TInterval& a, const TInterval& b) {
  return a.Error < b.Error;
}

}  // namespace

TQuadrature IntegrateAdaptive(const std::function<long double(long double)>& f,
                              const std::vector<long double>& breakpoints,
                              long double relativeTolerance, int maxIntervals) {
  std::vector<TInterval> heap;
  for (std::size_t i = 1; i < breakpoints.size(); ++i) {
    // Repeated breakpoints give no interval; with fewer than two distinct ones the heap stays
    // empty and the result is zero.
    if (breakpoints[i] > breakpoints[i - 1]) {
      heap.push_back(Kronrod15(f, breakpoints[i - 1], breakpoints[i]));
    }
  }
  std::make_heap(heap.begin(), heap.end(), SmallerError);
  const auto totals = [&heap] {
    TQuadrature sum;
    for (const TInterval& interval : heap) {
      sum.Value += interval.Value;
      sum.ErrorEstimate += interval.Error;
    }
    sum.Intervals = static_cast<int>(heap.size());
    return sum;
  };
  TQuadrature total = totals();
  // Each pass adds one interval net, so the limit bounds the passes. When it ends the loop, the
  // tolerance may be unmet, which only ErrorEstimate tells the caller.
  while (!heap.empty() && static_cast<int>(heap.size()) < maxIntervals &&
         total.ErrorEstimate > relativeTolerance * std::fabs(total.Value)) {
    std::pop_heap(heap.begin(), heap.end(), SmallerError);
    const TInterval worst = heap.back();
    heap.pop_back();
    const long double middle = (worst.Low + worst.High) / 2;
    for (const TInterval& half :
         {Kronrod15(f, worst.Low, middle), Kronrod15(f, middle, worst.High)}) {
      heap.push_back(half);
      std::push_heap(heap.begin(), heap.end(), SmallerError);
    }
    total = totals();
  }
  return total;
}

}  // namespace tscsim
