#include "analysis/fit/residual_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tscsim::fit {

void TSignRuns::Add(double residual) {
  if (residual == 0) return;
  const int sign = residual > 0 ? 1 : -1;
  (sign > 0 ? Plus : Minus) += 1;
  if (sign != previous_) ++Runs;
  previous_ = sign;
}

double TSignRuns::Z() const {
  const double plus = static_cast<double>(Plus), minus = static_cast<double>(Minus);
  const double total = plus + minus, mu = 2 * plus * minus / total + 1;
  const double variance = (mu - 1) * (mu - 2) / (total - 1);
  return (static_cast<double>(Runs) - mu) / std::sqrt(variance);
}

double RunsZ(const TProblem& problem, std::span<const double> residuals) {
  TSignRuns runs;
  std::size_t row = 0;
  for (const TCurveData& curve : problem.Curves) {
    runs.Restart();
    for (std::size_t i = 0; i < curve.T.size(); ++i, ++row) {
      const double r = residuals[row];
      if (curve.Y[i] + r * curve.Weight[i] < 0.05 * curve.Top) continue;
      runs.Add(r);
    }
  }
  if (runs.Plus < 10 || runs.Minus < 10) return -std::numeric_limits<double>::infinity();
  return runs.Z();
}

TResidualTest LookAtResiduals(const TProblem& problem, const std::vector<double>& model,
                              const std::vector<double>& background) {
  TResidualTest test;
  const TCurveData& curve = problem.Curves[0];
  const std::size_t n = curve.T.size();
  double top = 0;
  for (std::size_t i = 0; i < n; ++i) top = std::max(top, model[i]);
  // The low-temperature tail: where the model is below 1 % of its top.
  std::size_t peak = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (model[i] > model[peak]) peak = i;
  }
  std::vector<double> tail;
  for (std::size_t i = 0; i < peak; ++i) {
    if (model[i] - background[i] < 0.01 * top)
      tail.push_back((curve.Y[i] - model[i]) / curve.Weight[i]);
  }
  if (tail.size() >= 8) {
    double mean = 0, sq = 0;
    for (const double r : tail) mean += r;
    mean /= tail.size();
    for (const double r : tail) sq += (r - mean) * (r - mean);
    const double sd = std::sqrt(sq / (tail.size() - 1));
    const double scale = curve.Top / curve.Weight[0];
    if (std::fabs(mean) > 5 * sd / std::sqrt(double(tail.size())) &&
        std::fabs(mean) > 0.003 * std::fabs(scale)) {
      test.Background = true;
      test.Side = mean > 0 ? "above" : "below";
    }
  }
  // Wald-Wolfowitz runs test on the signs where the model is above 5 % of its
  // top. The model alone chooses the points: chosen by the data as well, the
  // tails would keep only the points that noise lifts, all of one sign.
  TSignRuns runs;
  for (std::size_t i = 0; i < n; ++i) {
    if (model[i] >= 0.05 * top) runs.Add(curve.Y[i] - model[i]);
  }
  const double runsZ = runs.Plus > 10 && runs.Minus > 10 ? runs.Z() : 0;
  // A peak the model lacks where the model is near zero escapes the runs
  // test: the moving mean of the weighted residuals finds it, measured
  // against the noise nearby (from successive differences, which a smooth
  // misfit hardly moves). Long runs alone may be the rounding of the data: the
  // shape must also stand out, its moving mean above 0.2 % of the top.
  std::vector<double> residual(n), weighted(n);
  for (std::size_t i = 0; i < n; ++i) {
    residual[i] = curve.Y[i] - model[i];
    weighted[i] = residual[i] / curve.Weight[i];
  }
  const std::size_t half = std::max<std::size_t>(2, n / 50), width = 2 * half + 1;
  double largest = 0, bumpZ = 0;
  for (std::size_t i = half; i + half < n; ++i) {
    double sum = 0, weightedSum = 0;
    for (std::size_t j = i - half; j <= i + half; ++j) {
      sum += residual[j];
      weightedSum += weighted[j];
    }
    largest = std::max(largest, std::fabs(sum) / static_cast<double>(width));
    const std::size_t from = i > 4 * half ? i - 4 * half : 1, to = std::min(n - 1, i + 4 * half);
    double squares = 0;
    for (std::size_t j = from; j <= to; ++j) {
      squares += (weighted[j] - weighted[j - 1]) * (weighted[j] - weighted[j - 1]);
    }
    const double sd = std::sqrt(squares / (2.0 * static_cast<double>(to - from + 1)));
    if (sd > 0) {
      bumpZ = std::max(bumpZ, std::fabs(weightedSum) / std::sqrt(static_cast<double>(width)) / sd);
    }
  }
  // Thresholds that noise alone crosses in well under 1 % of curves.
  if ((runsZ < -3 || bumpZ > 5) && largest > 2e-3 * top) test.Shape = true;
  return test;
}

}  // namespace tscsim::fit
