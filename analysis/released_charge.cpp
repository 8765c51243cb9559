#include "analysis/released_charge.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/analysed_curve.h"
#include "analysis/line_fit.h"
#include "model/constants.h"

namespace tscsim {

namespace {

// The integral over [x[i], x[i+1]] of the cubic through the four points from
// first on, by three-point Gauss-Legendre (exact for a cubic).
long double CubicIntervalIntegral(const std::vector<TCurvePoint>& points, std::size_t first,
                                  std::size_t i) {
  // Lagrange's form: each term equals its own current at its own temperature and zero at the other
  // three. Two equal temperatures among the four would make a denominator zero, so they must
  // differ.
  const auto interpolate = [&](long double t) {
    long double sum = 0;
    for (std::size_t j = first; j < first + 4; ++j) {
      long double term = points[j].Current;
      for (std::size_t m = first; m < first + 4; ++m) {
        if (m != j) {
          term *= (t - points[m].Temperature) /
                  (static_cast<long double>(points[j].Temperature) - points[m].Temperature);
        }
      }
      sum += term;
    }
    return sum;
  };
  const long double a = points[i].Temperature, b = points[i + 1].Temperature;
  const long double middle = (a + b) / 2, half = (b - a) / 2;
  // The outer nodes lie sqrt(3/5) of the half width from the middle, with weights 5/9, 8/9, 5/9.
  // For I = 3 T^2 on [2, 3] the weighted sum is 5 * 38.4 + 8 * 18.75 = 342, and 0.5 * 342 / 9 =
  // 19.
  const long double offset = half * std::sqrt(0.6L);
  return half *
         (5 * interpolate(middle - offset) + 8 * interpolate(middle) +
          5 * interpolate(middle + offset)) /
         9;
}

// Serves only as the yardstick for the cubic rule. For I = 3 T^2 at T = 0, 1, 2, 3 it gives 1.5 +
// 7.5 + 19.5 = 28.5 against the cubic's 27, a difference of 1.5.
long double TrapezoidIntegral(const std::vector<TCurvePoint>& points) {
  long double sum = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    sum += (static_cast<long double>(points[i].Temperature) - points[i - 1].Temperature) *
           (static_cast<long double>(points[i].Current) + points[i - 1].Current) / 2;
  }
  return sum;
}

// The integral of I dT beyond the last point (K A) were ln I to go on along
// the line through the last points with a current above zero; 0 when that
// line does not fall by more than twice its error (a curve ending on a flat,
// noisy floor would otherwise give an unbounded tail).
long double ExponentialTail(const std::vector<TCurvePoint>& points) {
  constexpr std::size_t TailPoints = 5;
  std::vector<TPlotPoint> last;
  // Walks back from the end and stops at the first current that has no logarithm, so the points
  // taken are consecutive. A curve whose last current is zero or negative yields none and gets no
  // tail.
  for (std::size_t i = points.size(); i-- > 0 && last.size() < TailPoints;) {
    if (!(points[i].Current > 0)) break;
    last.push_back({points[i].Temperature, std::log(points[i].Current)});
  }
  // A line through two points leaves no scatter from which to judge the error of its slope.
  if (last.size() < 3) return 0;
  const TLineFit line = FitLine(last);
  // A slope of -0.1 with error 0.03 gives -0.04 and passes; with error 0.06 it gives 0.02 and the
  // tail is 0. Written as a negation so that a NaN is refused too.
  if (!(line.Slope + 2 * line.SlopeError < 0)) return 0;
  // The integral of I_last exp(s x) for x from 0 to infinity is I_last / -s: 2e-12 A at a slope of
  // -0.1 per K leaves 2e-11 K A. It starts from the measured last current, not from the line's
  // value there.
  return points.back().Current / -static_cast<long double>(line.Slope);
}

}  // namespace

std::vector<long double> RemainingCurrentIntegrals(const std::vector<TCurvePoint>& points) {
  const std::size_t n = points.size();
  std::vector<long double> remaining(n, 0.0L);
  // Each step adds one interval to the sum already held for its right end. The last element keeps
  // its initial zero, and with no point or one point the loop does not run.
  for (std::size_t i = n; i-- > 1;) {
    const std::size_t interval = i - 1;
    long double piece;
    if (n < 4) {
      piece = (static_cast<long double>(points[i].Temperature) - points[interval].Temperature) *
              (static_cast<long double>(points[i].Current) + points[interval].Current) / 2;
    } else {
      // Takes one point before the interval and two after it, shifted inwards at the ends. With n
      // = 6, interval 0 uses points 0 to 3, interval 2 uses 1 to 4 and interval 4 uses 2 to 5.
      // Testing interval > 0 keeps the unsigned subtraction from wrapping.
      const std::size_t first = std::min(interval > 0 ? interval - 1 : 0, n - 4);
      piece = CubicIntervalIntegral(points, first, interval);
    }
    remaining[interval] = remaining[i] + piece;
  }
  return remaining;
}

std::vector<long double> RemainingIntegralVariances(const std::vector<TCurvePoint>& points,
                                                    const std::vector<double>& sigma) {
  const std::size_t n = points.size();
  std::vector<long double> variance(n, 0);
  long double after = 0;  // over the points after i, each with its full weight
  // A point's weight depends on where the integral starts: the starting point counts with half the
  // interval to its right, a later inner point with half the distance between its neighbours.
  // Hence variance[i] is set before after takes in the full weight of i. Three points 1 K apart
  // with sigma 1 give {1.5, 0.5, 0}.
  for (std::size_t i = n; i-- > 0;) {
    if (i + 1 < n) {
      const long double from = (points[i + 1].Temperature - points[i].Temperature) / 2.0L;
      variance[i] = after + from * from * sigma[i] * sigma[i];
      const long double full =
          i > 0 ? (points[i + 1].Temperature - points[i - 1].Temperature) / 2.0L : from;
      after += full * full * sigma[i] * sigma[i];
    } else if (n > 1) {
      const long double last = (points[i].Temperature - points[i - 1].Temperature) / 2.0L;
      after = last * last * sigma[i] * sigma[i];
    }
  }
  return variance;
}

std::vector<long double> HeatingRatesAt(const std::vector<TCurvePoint>& points,
                                        const std::optional<THeating>& heating, double rate) {
  std::vector<long double> rates;
  if (!heating) {
    if (!(rate > 0)) throw EAnalysisError("the heating rate must be above zero");
    rates.assign(points.size(), rate);
    return rates;
  }
  try {
    // Checked before any rate is asked for, and rethrown as EAnalysisError, the type
    // ThermalSampling catches to name the window.
    CheckHeating(*heating);
  } catch (const Exception& bad) {
    throw EAnalysisError(std::string("the heating cannot be used: ") + bad.what());
  }
  for (const TCurvePoint& p : points) {
    if (p.Temperature < HeatingStartTemperature(*heating) ||
        p.Temperature > HeatingEndTemperature(*heating)) {
      throw EAnalysisError("the curve reaches beyond the heating's temperatures");
    }
    rates.push_back(HeatingRate(*heating, p.Temperature));
  }
  return rates;
}

TChargeAhead ChargeAhead(const std::vector<TCurvePoint>& points, const std::vector<double>& sigma,
                         const std::vector<long double>& rates) {
  // Both integrals go through the same routine by replacing the currents: I / beta integrates over
  // T to charge, 1 / beta to time. At a constant 0.1 K/s each kelvin adds 10 s. The rates must be
  // non-zero, one for each point.
  std::vector<TCurvePoint> perKelvin = points, perSecond = points;
  std::vector<double> sigmaPerKelvin(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    perKelvin[i].Current = static_cast<double>(points[i].Current / rates[i]);
    perSecond[i].Current = static_cast<double>(1 / rates[i]);
    sigmaPerKelvin[i] = static_cast<double>(sigma[i] / rates[i]);
  }
  return {RemainingCurrentIntegrals(perKelvin),
          RemainingIntegralVariances(perKelvin, sigmaPerKelvin),
          RemainingCurrentIntegrals(perSecond)};
}

TReleasedCharge ReleasedCharge(const std::vector<TCurvePoint>& measured,
                               const TChargeSettings& settings) {
  if (measured.size() < 2) throw EAnalysisError("the curve needs at least two points");
  if (!settings.Heating && !(settings.HeatingRate > 0)) {
    throw EAnalysisError("the heating rate must be above zero");
  }
  const TAnalysedCurve curve = PrepareForAnalysis(measured, settings.Baseline);
  const std::vector<TCurvePoint>& points = curve.Points;
  const std::vector<long double> rates =
      settings.Heating ? HeatingRatesAt(points, settings.Heating, settings.HeatingRate)
                       : std::vector<long double>();
  TReleasedCharge result;
  result.Notes = curve.Notes;
  // The charge of a curve's points (C): I dt = (I / beta) dT, at the heating's
  // own rate at each point where one is given.
  const auto chargeOf = [&](const std::vector<TCurvePoint>& curvePoints) {
    if (!settings.Heating) {
      return RemainingCurrentIntegrals(curvePoints).front() / settings.HeatingRate;
    }
    std::vector<TCurvePoint> perKelvin = curvePoints;
    for (std::size_t i = 0; i < curvePoints.size(); ++i) {
      perKelvin[i].Current = static_cast<double>(curvePoints[i].Current / rates[i]);
    }
    return RemainingCurrentIntegrals(perKelvin).front();
  };
  result.Charge = static_cast<double>(chargeOf(points));
  if (settings.Heating) {
    std::vector<TCurvePoint> perKelvin = points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      perKelvin[i].Current = static_cast<double>(points[i].Current / rates[i]);
    }
    result.NoiseError =
        static_cast<double>(std::sqrt(ChargeAhead(points, curve.Sigma, rates).Variance.front()));
    result.QuadratureError = static_cast<double>(
        std::fabs(RemainingCurrentIntegrals(perKelvin).front() - TrapezoidIntegral(perKelvin)));
    result.Tail = static_cast<double>(ExponentialTail(points) / rates.back());
  } else {
    const long double integral = RemainingCurrentIntegrals(points).front();
    result.NoiseError = static_cast<double>(
        std::sqrt(RemainingIntegralVariances(points, curve.Sigma).front()) / settings.HeatingRate);
    result.QuadratureError =
        static_cast<double>(std::fabs(integral - TrapezoidIntegral(points)) / settings.HeatingRate);
    result.Tail = static_cast<double>(ExponentialTail(points) / settings.HeatingRate);
  }
  // A subtracted baseline is known only to its errors, and its offset's error
  // adds up over the whole run: on a long run at a dark current of a few per
  // cent it outweighs the noise of the points.
  result.BaselineError = BaselineSpread(curve, [&](const TAnalysedCurve& moved) {
                           return static_cast<double>(chargeOf(moved.Points));
                         }).value_or(0.0);
  // With nothing subtracted, a baseline as large as the flanks show, or as
  // the error of their mean, cannot be ruled out (a dark current of 2 % of
  // the peak at a signal-to-noise of 20 is not seen), and over the run it
  // adds that much.
  const double unseen = std::max(curve.Baseline.OffsetError, std::fabs(curve.Baseline.FlankMean));
  if (curve.Baseline.Kind == EBaseline::None && unseen > 0) {
    result.BaselineError = std::fabs(
        static_cast<double>(chargeOf(WithBaselineMoved(curve, unseen, 0).Points)) - result.Charge);
  }
  result.ChargeError = std::hypot(result.QuadratureError + result.Tail,
                                  std::hypot(result.NoiseError, result.BaselineError));
  // The end read from the smoothed curve and against its noise: the last
  // point alone, at a signal-to-noise of 30, lies above 1 % of the peak in
  // half of the draws of a curve that has fallen to nothing.
  const std::vector<double>& smooth = curve.Smooth.Current;
  const double peak = smooth.empty() ? 0 : smooth[curve.Top()];
  const double end = smooth.empty() ? 0 : smooth.back();
  result.LastToPeak = peak > 0 ? end / peak : 0;
  if (result.LastToPeak > 0.01 && end > 3 * curve.SmoothSigma(points.size() - 1)) {
    result.Notes.push_back({.Kind = EClassicNote::CurveEndsHigh, .Fraction = result.LastToPeak});
  }
  if (settings.Area) {
    if (!(*settings.Area > 0)) throw EAnalysisError("the area must be above zero");
    result.ChargeDensity = result.Charge / *settings.Area;
    result.ChargeDensityError = result.ChargeError / *settings.Area;
    if (settings.PolarisingField) {
      if (!(*settings.PolarisingField != 0)) {
        throw EAnalysisError("the polarising field must not be zero");
      }
      const long double perStrength = VacuumPermittivity * *settings.PolarisingField;
      result.DielectricStrength = static_cast<double>(*result.ChargeDensity / perStrength);
      result.DielectricStrengthError =
          static_cast<double>(*result.ChargeDensityError / std::fabs(perStrength));
    }
  }
  return result;
}

}  // namespace tscsim
