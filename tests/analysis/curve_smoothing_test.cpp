// The smoothing's sums slid along the curve against the same least squares
// summed over each window afresh (compensated, in long double) on uneven
// grids: every smoothed value within two roundings of a double of the largest
// weight times the sum of |current| over its window, every noise gain within
// two roundings of itself; a quadratic kept as it is; the cancel flag obeyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "analysis/curve_smoothing.h"

namespace tscsim {
namespace {

// Neumaier's compensated sum: the reference's own rounding far below a
// double's, also over windows of thousands of points.
class TCompensatedSum {
 public:
  void Add(long double term) {
    const long double sum = sum_ + term;
    carry_ += std::fabs(sum_) >= std::fabs(term) ? (sum_ - sum) + term : (term - sum) + sum_;
    sum_ = sum;
  }
  long double Value() const { return sum_ + carry_; }

 private:
  long double sum_ = 0, carry_ = 0;
};

// Point i's least squares over its window, each sum over the window afresh.
struct TDirect {
  long double Value = 0, Gain = 1;
  long double Scale = 0;  // the largest |weight| times the sum of |current|
  bool AsIs = true;
};

TDirect DirectSmoothing(const std::vector<TCurvePoint>& points, std::size_t i,
                        std::size_t halfWindow) {
  const std::size_t from = i >= halfWindow ? i - halfWindow : 0;
  const std::size_t to = std::min(points.size() - 1, i + halfWindow);
  TDirect direct;
  direct.Value = points[i].Current;
  if (to - from < 2) return direct;
  const auto x = [&](std::size_t j) {
    return static_cast<long double>(points[j].Temperature) - points[i].Temperature;
  };
  TCompensatedSum sums[5];
  for (std::size_t j = from; j <= to; ++j) {
    long double power = 1;
    for (TCompensatedSum& sum : sums) {
      sum.Add(power);
      power *= x(j);
    }
  }
  long double s[5];
  for (int k = 0; k < 5; ++k) s[k] = sums[k].Value();
  const long double c0 = s[2] * s[4] - s[3] * s[3];
  const long double c1 = s[2] * s[3] - s[1] * s[4];
  const long double c2 = s[1] * s[3] - s[2] * s[2];
  const long double det = s[0] * c0 + s[1] * c1 + s[2] * c2;
  TCompensatedSum value, squares;
  long double largest = 0, currents = 0;
  for (std::size_t j = from; j <= to; ++j) {
    const long double weight = (c0 + c1 * x(j) + c2 * x(j) * x(j)) / det;
    value.Add(weight * points[j].Current);
    squares.Add(weight * weight);
    largest = std::max(largest, std::fabs(weight));
    currents += std::fabs(points[j].Current);
  }
  return {value.Value(), std::sqrt(squares.Value()), largest * currents, false};
}

enum class EGrid { Jittered, Widening, Fine };

// n rising temperatures: an even step with jitter of 0.4 steps, a step that
// widens fivefold along the curve (with jitter), or steps of 1e-4 K at 300 K.
std::vector<double> Temperatures(EGrid grid, std::size_t n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> jitter(-0.4, 0.4);
  std::vector<double> t(n);
  double at = grid == EGrid::Fine ? 300 : 250;
  for (std::size_t i = 0; i < n; ++i) {
    const double step = grid == EGrid::Fine       ? 1e-4
                        : grid == EGrid::Widening ? 0.02 * (1 + 4.0 * i / n)
                                                  : 0.05;
    t[i] = at + step * jitter(rng);
    at += step;
  }
  return t;
}

// A peak in the middle with noise of a tenth of it, about zero on the flanks
// (a curve with its baseline subtracted) or on an offset ten times the peak.
std::vector<TCurvePoint> NoisyPeak(const std::vector<double>& t, double offset,
                                   std::mt19937_64& rng) {
  std::normal_distribution<double> noise(0, 0.1);
  const double middle = (t.front() + t.back()) / 2, width = (t.back() - t.front()) / 8;
  std::vector<TCurvePoint> points;
  for (const double temperature : t) {
    const double z = (temperature - middle) / width;
    points.push_back({temperature, 1e-12 * (offset + std::exp(-z * z) + noise(rng))});
  }
  return points;
}

TEST(CurveSmoothing, SlidSumsAgreeWithEachWindowSummedAfreshWithinRounding) {
  const double twoRoundings = std::ldexp(1.0, -52);
  struct TCase {
    EGrid Grid;
    std::size_t Points;
    double Offset;
  };
  const TCase cases[] = {{EGrid::Jittered, 3000, 0},  {EGrid::Widening, 3000, 0},
                         {EGrid::Widening, 3000, 10}, {EGrid::Fine, 3000, 0},
                         {EGrid::Jittered, 4, 0},     {EGrid::Jittered, 3, 0}};
  std::mt19937_64 rng(7);
  for (const TCase& c : cases) {
    const std::vector<TCurvePoint> points =
        NoisyPeak(Temperatures(c.Grid, c.Points, rng), c.Offset, rng);
    for (const std::size_t halfWindow : {0, 1, 2, 5, 40, 333, 1400}) {
      SCOPED_TRACE("grid " + std::to_string(static_cast<int>(c.Grid)) + ", points " +
                   std::to_string(c.Points) + ", offset " + std::to_string(c.Offset) +
                   ", half window " + std::to_string(halfWindow));
      const TSmoothedCurve smooth = SmoothCurve(points, halfWindow);
      ASSERT_EQ(smooth.Current.size(), points.size());
      EXPECT_EQ(smooth.HalfWindow, halfWindow);
      int wrong = 0;
      for (std::size_t i = 0; i < points.size() && wrong < 5; ++i) {
        const TDirect direct = DirectSmoothing(points, i, halfWindow);
        if (direct.AsIs) {
          EXPECT_EQ(smooth.Current[i], points[i].Current) << "point " << i;
          EXPECT_EQ(smooth.NoiseGain[i], 1) << "point " << i;
          continue;
        }
        const bool right =
            std::fabs(smooth.Current[i] - direct.Value) <= twoRoundings * direct.Scale &&
            std::fabs(smooth.NoiseGain[i] - direct.Gain) <= twoRoundings * direct.Gain;
        EXPECT_TRUE(right) << "point " << i << ": " << smooth.Current[i] << " against "
                           << static_cast<double>(direct.Value) << " (scale "
                           << static_cast<double>(direct.Scale) << "), gain " << smooth.NoiseGain[i]
                           << " against " << static_cast<double>(direct.Gain);
        wrong += !right;
      }
    }
  }
}

// What the baseline's errors rely on (a line moved under the curve moves the
// smoothed curve by the same line), and more: a quadratic is its own fit.
TEST(CurveSmoothing, KeepsAQuadraticAsItIs) {
  std::mt19937_64 rng(3);
  const std::vector<double> t = Temperatures(EGrid::Widening, 2000, rng);
  std::vector<TCurvePoint> points;
  for (const double temperature : t) {
    const double x = temperature - 260;
    points.push_back({temperature, 2e-12 - 3e-13 * x + 4e-14 * x * x});
  }
  for (const std::size_t halfWindow : {2, 17, 250}) {
    const TSmoothedCurve smooth = SmoothCurve(points, halfWindow);
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_NEAR(smooth.Current[i], points[i].Current, 1e-13 * std::fabs(points[i].Current))
          << "half window " << halfWindow << ", point " << i;
    }
  }
}

TEST(CurveSmoothing, StopsWhenCancelled) {
  std::mt19937_64 rng(5);
  const std::vector<TCurvePoint> points =
      NoisyPeak(Temperatures(EGrid::Jittered, 500, rng), 0, rng);
  std::atomic<bool> cancel = true;
  EXPECT_THROW(TSmoother(points, 20, &cancel), EAnalysisCancelled);
  const TSmoother smoother(points, 20);
  EXPECT_THROW(smoother.Apply(points, &cancel), EAnalysisCancelled);
  EXPECT_THROW(SmoothingHalfWindow(points, &cancel), EAnalysisCancelled);
}

}  // namespace
}  // namespace tscsim
