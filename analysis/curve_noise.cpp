#include "analysis/curve_noise.h"

#include <algorithm>
#include <cmath>

#include <gsl/gsl_cdf.h>

namespace tscsim {

namespace {

// The residual of point i against the cubic through i-2, i-1, i+1, i+2,
// scaled to the noise of one point: for independent noise s on every point
// the difference has the variance s^2 (1 + sum of the squared weights).
double ScaledResidual(const std::vector<TCurvePoint>& points, std::size_t i) {
  const std::size_t neighbours[] = {i - 2, i - 1, i + 1, i + 2};
  long double cubic = 0, weights = 1;
  for (const std::size_t j : neighbours) {
    long double weight = 1;
    for (const std::size_t m : neighbours) {
      if (m == j) continue;
      weight *= (static_cast<long double>(points[i].Temperature) - points[m].Temperature) /
                (static_cast<long double>(points[j].Temperature) - points[m].Temperature);
    }
    cubic += weight * points[j].Current;
    weights += weight * weight;
  }
  return static_cast<double>((points[i].Current - cubic) / std::sqrt(weights));
}

double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  return values[middle];
}

// sigma^2 = a + b L + c L^2 at the level L of the curve: a constant floor (the
// instrument), counting noise and noise in proportion to the signal. Fitted
// to the noise of bins of points at like levels (each read from the median of
// the squared residuals, robust against spikes, or from their trimmed mean,
// less noisy, once spikes are out), by least squares relative to the model,
// over every subset of the three terms whose coefficients come out
// non-negative.
struct TNoiseModel {
  long double A = 0, B = 0, C = 0;
  double At(double level) const {
    const long double l = std::max(level, 0.0);
    return static_cast<double>(std::sqrt(std::max(A + B * l + C * l * l, 0.0L)));
  }
};

// The best of the models over every subset of the three terms whose
// coefficients come out non-negative, by least squares relative to scale.
TNoiseModel BestNoiseModel(const std::vector<double>& binLevel,
                           const std::vector<double>& binVariance, const std::vector<double>& scale,
                           std::size_t perBin) {
  const double ExtraTermCost = 4 * 2 / static_cast<double>(perBin);
  TNoiseModel best;
  long double bestCost = -1;
  for (int terms = 1; terms < 8; ++terms) {
    // Normal equations over the chosen terms, each bin weighted by 1/v^2.
    long double m[3][3] = {}, r[3] = {};
    int used[3], count = 0;
    for (int t = 0; t < 3; ++t) {
      if (terms & (1 << t)) used[count++] = t;
    }
    const auto basis = [](int t, long double l) { return t == 0 ? 1 : t == 1 ? l : l * l; };
    for (std::size_t b = 0; b < binLevel.size(); ++b) {
      const long double w = 1 / (static_cast<long double>(scale[b]) * scale[b]);
      for (int i = 0; i < count; ++i) {
        r[i] += w * basis(used[i], binLevel[b]) * binVariance[b];
        for (int j = 0; j < count; ++j) {
          m[i][j] += w * basis(used[i], binLevel[b]) * basis(used[j], binLevel[b]);
        }
      }
    }
    // Gaussian elimination on the small system.
    long double x[3] = {};
    bool solvable = true;
    for (int c = 0; c < count && solvable; ++c) {
      int pivot = c;
      for (int row = c + 1; row < count; ++row) {
        if (std::fabs(m[row][c]) > std::fabs(m[pivot][c])) pivot = row;
      }
      if (!(std::fabs(m[pivot][c]) > 0)) {
        solvable = false;
        break;
      }
      std::swap(m[pivot], m[c]);
      std::swap(r[pivot], r[c]);
      for (int row = 0; row < count; ++row) {
        if (row == c) continue;
        const long double f = m[row][c] / m[c][c];
        for (int j = 0; j < count; ++j) m[row][j] -= f * m[c][j];
        r[row] -= f * r[c];
      }
    }
    if (!solvable) continue;
    TNoiseModel model;
    bool positive = true;
    for (int i = 0; i < count; ++i) {
      x[i] = r[i] / m[i][i];
      positive = positive && x[i] >= 0;
      (used[i] == 0 ? model.A : used[i] == 1 ? model.B : model.C) = x[i];
    }
    if (!positive) continue;
    long double cost = 0;
    for (std::size_t b = 0; b < binLevel.size(); ++b) {
      const long double d =
          (model.A + model.B * binLevel[b] + model.C * binLevel[b] * binLevel[b] - binVariance[b]) /
          scale[b];
      cost += d * d;
    }
    // Each term more must earn its place: the bins' variances scatter by
    // about sqrt(2 / m) relative to the truth; a term is kept only where it
    // takes away several times what chance would.
    cost += ExtraTermCost * count;
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      best = model;
    }
  }
  return best;
}

TNoiseModel FitNoiseModel(const std::vector<double>& level, const std::vector<double>& residual,
                          bool robust) {
  const std::size_t n = level.size();
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return level[a] < level[b]; });
  const std::size_t perBin = std::max<std::size_t>(15, n / 12);
  std::vector<double> binLevel, binVariance;
  for (std::size_t from = 0; from + perBin / 2 < n; from += perBin) {
    const std::size_t to = std::min(n, from + perBin);
    std::vector<double> squares;
    long double sum = 0;
    for (std::size_t k = from; k < to; ++k) {
      squares.push_back(residual[order[k]] * residual[order[k]]);
      sum += std::max(level[order[k]], 0.0);
    }
    if (robust) {
      // The middle order statistic (Median takes the upper one, k = m / 2 from
      // 0) lies on average at the quantile (k + 1) / (m + 1) of a squared
      // standard normal: divided by that quantile it is sigma^2, and spikes
      // and the residuals of their neighbours hardly move it.
      const std::size_t m = squares.size();
      const double p = (m / 2 + 1.0) / (m + 1.0);
      const double z = gsl_cdf_ugaussian_Pinv((1 + p) / 2);
      binVariance.push_back(Median(squares) / (z * z));
      continue;
    }
    // Without spikes: the mean of the squares, less noisy than the median,
    // without those beyond 25 times the median (|r| above 3.4 sigma).
    const double cut = 25 * Median(squares);
    long double kept = 0;
    std::size_t count = 0;
    for (const double q : squares) {
      if (q <= cut) {
        kept += q;
        ++count;
      }
    }
    binVariance.push_back(static_cast<double>(kept / std::max<std::size_t>(count, 1)));
    binLevel.push_back(static_cast<double>(sum / (to - from)));
  }
  // Weights 1/model^2 from the previous round (the bins' own values as
  // weights would favour the bins that came out low).
  TNoiseModel best;
  std::vector<double> weightOf(binLevel.size(), Median(binVariance));
  for (int round = 0; round < 4; ++round) {
    best = BestNoiseModel(binLevel, binVariance, weightOf, perBin);
    for (std::size_t b = 0; b < binLevel.size(); ++b) {
      weightOf[b] = std::max(std::pow(best.At(binLevel[b]), 2), 1e-300);
    }
  }
  return best;
}

// The correlation of neighbouring residuals, over the points that have them.
double NeighbourCorrelation(const std::vector<double>& residual) {
  long double product = 0, square = 0;
  for (std::size_t i = 2; i + 3 < residual.size(); ++i) {
    product += static_cast<long double>(residual[i]) * residual[i + 1];
    square += static_cast<long double>(residual[i]) * residual[i];
  }
  return square > 0 ? static_cast<double>(product / square) : 0;
}

}  // namespace

// Each point's sigma from the model, and the spikes against it.
// halfMaximumPoints: those of the highest peak above its half height.
void FillSigmaAndSpikes(const std::vector<TCurvePoint>& points, const std::vector<double>& residual,
                        const std::vector<double>& level, const TNoiseModel& model,
                        std::size_t halfMaximumPoints, TCurveNoise& noise) {
  const std::size_t n = points.size();
  // Keep sigma above a small part of the noise at the top, so that points in
  // a tail whose modelled noise runs to zero (counting noise without a floor)
  // neither outweigh the rest nor make every wiggle there significant.
  double largest = 0;
  for (const TCurvePoint& p : points) largest = std::max(largest, std::fabs(p.Current));
  const double top = model.At(*std::max_element(level.begin(), level.end()));
  // A computed curve has no noise to speak of: its points are weighed by
  // their own size, as their rounding is. On a grid too coarse for the peak
  // (fewer than MinimumPeakPoints above its half height) the cubic cannot
  // follow the curve, and what is left of it is the curve's own shape: the
  // noise cannot be told, and the fits take their errors from the scatter.
  // A grid coarser than that still shows noise where the residuals of
  // neighbouring points are anticorrelated (-0.8 for white noise), as the
  // cubic's own error, which changes slowly along the curve, never is: a
  // noisy curve of ten points across its peak is not taken for a computed one.
  const bool resolved =
      halfMaximumPoints >= MinimumPeakPoints || NeighbourCorrelation(residual) < NoisyCorrelation;
  const bool computed = !(top > ComputedNoise * largest) || !resolved;
  noise.Sigma.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double rounding = std::max(1e-15 * std::fabs(points[i].Current), 1e-300);
    noise.Sigma[i] = computed ? rounding : std::max(model.At(level[i]), NoiseFloor * top);
  }
  // A spike stands out against the noise at the top as well as its own.
  noise.Spike.assign(n, false);
  for (std::size_t i = 2; i + 2 < n && !computed; ++i) {
    const double r = std::fabs(residual[i]);
    noise.Spike[i] = r > SpikeSigmas * std::max(noise.Sigma[i], top / 4) &&
                     r > std::fabs(residual[i - 1]) && r > std::fabs(residual[i + 1]);
  }
}

TCurveNoise MeasureNoise(const std::vector<TCurvePoint>& points, const std::atomic<bool>* cancel) {
  const std::size_t n = points.size();
  TCurveNoise noise;
  if (n < 5) return noise;
  std::vector<double> residual(n, 0);
  for (std::size_t i = 2; i + 2 < n; ++i) residual[i] = ScaledResidual(points, i);
  residual[0] = residual[1] = residual[2];
  residual[n - 1] = residual[n - 2] = residual[n - 3];
  const std::size_t halfMaximum = HalfMaximumPoints(points, cancel);
  const auto smoother =
      std::make_shared<const TSmoother>(points, SmoothingHalfWindow(n, halfMaximum), cancel);
  const std::vector<double> level = smoother->Apply(points, cancel).Current;
  // Where the points are too far apart for the cubic to follow the curve, the
  // residuals hold its error, which changes slowly from point to point; the
  // noise's residuals are anticorrelated (-0.8 between neighbours on an even
  // grid). The difference of neighbouring residuals keeps the noise, with the
  // variance 3.6 sigma^2, and drops the slow part.
  std::vector<double> difference(n, 0);
  for (std::size_t i = 2; i + 3 < n; ++i) {
    difference[i] = (residual[i + 1] - residual[i]) / std::sqrt(3.6);
  }
  difference[0] = difference[1] = difference[2];
  difference[n - 1] = difference[n - 2] = difference[n - 3];
  // Spikes are first looked for against a noise read robustly (medians); as a
  // spike moves the residuals of its neighbours too, the points about each
  // are then left out, and the noise read again (means, less noisy).
  std::vector<bool> kept(n, true);
  for (int round = 0; round < 2; ++round) {
    std::vector<double> keptLevel, keptDifference;
    for (std::size_t i = 0; i < n; ++i) {
      if (!kept[i]) continue;
      keptLevel.push_back(level[i]);
      keptDifference.push_back(difference[i]);
    }
    FillSigmaAndSpikes(points, residual, level,
                       FitNoiseModel(keptLevel, keptDifference, round == 0), halfMaximum, noise);
    if (round == 1) break;
    for (std::size_t i = 0; i < n; ++i) {
      if (!noise.Spike[i]) continue;
      for (std::size_t j = i >= 3 ? i - 3 : 0; j <= std::min(n - 1, i + 3); ++j) kept[j] = false;
    }
  }
  noise.Floor = *std::min_element(noise.Sigma.begin(), noise.Sigma.end());
  noise.Typical = Median(noise.Sigma);
  noise.Smoother = smoother;
  return noise;
}

std::vector<TCurvePoint> WithoutSpikes(const std::vector<TCurvePoint>& points,
                                       const std::vector<bool>& spike) {
  std::vector<TCurvePoint> kept;
  kept.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i >= spike.size() || !spike[i]) kept.push_back(points[i]);
  }
  return kept;
}

}  // namespace tscsim
