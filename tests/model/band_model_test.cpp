#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/band_model.h"
#include "model/band_rates.h"
#include "model/band_run.h"
#include "model/band_steps.h"
#include "model/kinetics.h"
#include "model/model_input.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

TBandStep Heat(double from, double to, double rate, int points) {
  TBandStep step;
  step.Kind = TBandStepKind::Heat;
  step.Heating = LinearHeating(from, rate);
  step.EndTemperature = to;
  step.Points = points;
  return step;
}

TBandStep Hold(TBandStepKind kind, double temperature, double time, double pairRate, int points) {
  TBandStep step;
  step.Kind = kind;
  step.Temperature = temperature;
  step.Time = time;
  step.PairRate = pairRate;
  step.Points = points;
  return step;
}

// One trap filled to n0 and one centre holding as many holes, heated linearly.
// Recombination is fast (A_m m up to 5e9 /s against a release rate near 0.1
// /s at the peak), so the free electrons follow the traps in quasi-equilibrium
// to about 1e-10 (at A_m m ten times slower, 1e-8 of the TL intensity is lost
// to the lag).
TBandModel OneTrapOneCentre(double retrapping, double recombination, double filling) {
  TBandModel model;
  const double concentration = 1e10;
  model.Traps.push_back({1.0, 1e12, concentration, filling * concentration, retrapping});
  model.Centres.push_back({2 * concentration, filling * concentration, recombination});
  model.Conduction = {1, 1e5, 1};
  model.Steps.push_back(Heat(250, 480, 1, 230));
  return model;
}

struct TLimitCase {
  const char* Name;
  double Retrapping, Recombination, Filling;
  TTrapLevel Closed;  // the closed form it reduces to, Density n0 in cm-3
};

// The TL intensity and the released-charge rate against the closed form of
// the kinetics the band model reduces to, over the peak (above a tenth of its
// top): negligible retrapping -> first order; retrapping equal to
// recombination -> second order with s'' = s n0/N; one trap and one centre
// in general -> OTOR with R = A_n/A_m.
TEST(BandModel, ReducesToTheClosedFormsInTheirLimits) {
  const double n0 = 5e9, filling = 0.5;
  TTrapLevel first{TKinetics::First, 1.0, 1e12, n0};
  TTrapLevel second{TKinetics::Second, 1.0, 1e12 * filling, n0};
  TTrapLevel otorBelow{TKinetics::Otor, 1.0, 1e12, n0};
  otorBelow.Retrapping = 0.3;
  otorBelow.Filling = filling;
  TTrapLevel otorAbove = otorBelow;
  otorAbove.Retrapping = 4;
  const TLimitCase cases[] = {
      {"first order", 1e-12, 1, filling, first},
      {"second order", 1, 1, filling, second},
      {"OTOR, R 0.3", 0.3, 1, filling, otorBelow},
      {"OTOR, R 4", 4, 1, filling, otorAbove},
  };
  for (const TLimitCase& c : cases) {
    const TBandModel model = OneTrapOneCentre(c.Retrapping, c.Recombination, c.Filling);
    const std::vector<TBandPoint> points = RunBandModel(model);
    std::vector<double> temperatures;
    for (const TBandPoint& p : points) temperatures.push_back(p.Temperature);
    TCurveUnits perCubicCentimetre;
    perCubicCentimetre.Arbitrary = true;
    const std::vector<double> closed =
        LevelCurrents(c.Closed, LinearHeating(250, 1), temperatures, perCubicCentimetre);
    const double top = *std::max_element(closed.begin(), closed.end());
    double worst = 0;
    int compared = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (closed[i] < top / 10) continue;
      ++compared;
      worst = std::max(worst, std::fabs(points[i].Luminescence / closed[i] - 1));
      // Without retrapping the release itself is first order, equilibrium or not.
      if (c.Closed.Kinetics == TKinetics::First) {
        worst = std::max(worst, std::fabs(points[i].ReleaseRate / closed[i] - 1));
      }
    }
    EXPECT_GT(compared, 20) << c.Name;
    EXPECT_LT(worst, 1e-8) << c.Name;
  }
}

// ---- An implicit Runge-Kutta method of another kind as the reference ----

using TVector = std::vector<long double>;

// The rate equations written again, in long double, for traps, one centre,
// and the temperature and pair rate as functions of the time.
struct TReferenceSystem {
  std::vector<std::array<long double, 4>> Traps;  // E [eV], s, N, A_n
  long double Recombination = 0;
  std::function<long double(long double)> Temperature, PairRate;

  TVector Rates(long double t, const TVector& y) const {
    const long double kT = 1.380649e-23L / 1.602176634e-19L * Temperature(t);
    TVector dy(y.size());
    const long double nc = y[0];
    const std::size_t centre = Traps.size() + 1;
    dy[centre] = PairRate(t) - Recombination * y[centre] * nc;
    dy[0] = PairRate(t) - Recombination * y[centre] * nc;
    for (std::size_t i = 0; i < Traps.size(); ++i) {
      const auto& [e, s, n, a] = Traps[i];
      const long double net = s * std::exp(-e / kT) * y[1 + i] - a * (n - y[1 + i]) * nc;
      dy[1 + i] = -net;
      dy[0] += net;
    }
    return dy;
  }
};

// Solves m x = b in place by Gaussian elimination with partial pivoting.
void Solve(std::vector<TVector>& m, TVector& b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const long double f = m[r][c] / m[c][c];
      for (std::size_t k = c; k < n; ++k) m[r][k] -= f * m[c][k];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t c = n; c-- > 0;) {
    for (std::size_t k = c + 1; k < n; ++k) b[c] -= m[c][k] * b[k];
    b[c] /= m[c][c];
  }
}

// One step of the three-stage Radau IIA method (order 5, L-stable), its
// stage equations solved by Newton's method with a Jacobian by central
// differences of the rates.
TVector RadauStep(const TReferenceSystem& system, long double t, const TVector& y, long double h) {
  const long double r6 = std::sqrt(6.0L);
  const long double a[3][3] = {{(88 - 7 * r6) / 360, (296 - 169 * r6) / 1800, (-2 + 3 * r6) / 225},
                               {(296 + 169 * r6) / 1800, (88 + 7 * r6) / 360, (-2 - 3 * r6) / 225},
                               {(16 - r6) / 36, (16 + r6) / 36, 1.0L / 9}};
  const long double c[3] = {(4 - r6) / 10, (4 + r6) / 10, 1};
  const std::size_t n = y.size();
  std::vector<TVector> jacobian(n, TVector(n));
  for (std::size_t k = 0; k < n; ++k) {
    TVector up = y, down = y;
    const long double d = 1e-7L * std::max(std::fabs(y[k]), 1.0L);
    up[k] += d;
    down[k] -= d;
    const TVector fu = system.Rates(t, up), fd = system.Rates(t, down);
    for (std::size_t r = 0; r < n; ++r) jacobian[r][k] = (fu[r] - fd[r]) / (2 * d);
  }
  std::vector<TVector> z(3, TVector(n, 0));
  for (int iteration = 0; iteration < 50; ++iteration) {
    std::vector<TVector> f(3);
    for (int i = 0; i < 3; ++i) {
      TVector stage = y;
      for (std::size_t k = 0; k < n; ++k) stage[k] += z[i][k];
      f[i] = system.Rates(t + c[i] * h, stage);
    }
    std::vector<TVector> m(3 * n, TVector(3 * n, 0));
    TVector residual(3 * n);
    for (int i = 0; i < 3; ++i) {
      for (std::size_t r = 0; r < n; ++r) {
        long double g = z[i][r];
        for (int j = 0; j < 3; ++j) g -= h * a[i][j] * f[j][r];
        residual[i * n + r] = -g;
        for (int j = 0; j < 3; ++j) {
          for (std::size_t k = 0; k < n; ++k) {
            m[i * n + r][j * n + k] = (i == j && r == k ? 1 : 0) - h * a[i][j] * jacobian[r][k];
          }
        }
      }
    }
    Solve(m, residual);
    long double change = 0;
    for (int i = 0; i < 3; ++i) {
      for (std::size_t k = 0; k < n; ++k) {
        z[i][k] += residual[i * n + k];
        change = std::max(change, std::fabs(residual[i * n + k]) / (std::fabs(y[k]) + 1));
      }
    }
    if (change < 1e-19L) break;
  }
  TVector next = y;
  for (std::size_t k = 0; k < n; ++k) next[k] += z[2][k];
  return next;
}

// From t0 to t1: steps growing from 1e-7 s by 10 % up to `largest`, so that
// the fast start of a step is resolved as well as its slow rest.
TVector Integrate(const TReferenceSystem& system, TVector y, long double t0, long double t1,
                  long double largest) {
  long double t = t0, h = 1e-7L;
  while (t < t1) {
    const long double step = std::min(h, t1 - t);
    y = RadauStep(system, t, y, step);
    t += step;
    h = std::min(h * 1.1L, largest);
  }
  return y;
}

// Two traps and one centre, empty at the start, through irradiation, a pause
// and a linear heating, against the Radau IIA reference (its steps halved
// change it by less than 1e-12): occupations everywhere, and
// the free electrons and the TL intensity over the peaks.
TEST(BandModel, FollowsAnIndependentIntegratorThroughASequence) {
  TBandModel model;
  model.Traps.push_back({0.9, 1e11, 1e10, 0, 1e-8});
  model.Traps.push_back({1.1, 1e12, 2e10, 0, 3e-9});
  model.Centres.push_back({1e11, 0, 1e-7});
  model.Conduction = {10, 1e4, 2};
  model.Steps.push_back(Hold(TBandStepKind::Irradiate, 250, 20, 1e8, 4));
  model.Steps.push_back(Hold(TBandStepKind::Pause, 250, 30, 0, 3));
  model.Steps.push_back(Heat(250, 450, 2, 40));
  const std::vector<TBandPoint> points = RunBandModel(model);
  ASSERT_EQ(points.size(), 1u + 4 + 3 + 40);

  TReferenceSystem system;
  system.Traps = {{0.9L, 1e11L, 1e10L, 1e-8L}, {1.1L, 1e12L, 2e10L, 3e-9L}};
  system.Recombination = 1e-7L;
  system.Temperature = [](long double t) { return t <= 50 ? 250.0L : 250 + 2 * (t - 50); };
  system.PairRate = [](long double t) { return t <= 20 ? 1e8L : 0.0L; };
  TVector y(4, 0);
  long double t = 0;
  double topLuminescence = 0;
  for (const TBandPoint& p : points) topLuminescence = std::max(topLuminescence, p.Luminescence);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // A step's jump in temperature or pair rate restarts the growing steps.
    y = Integrate(system, y, t, points[i].Time, 0.02L);
    t = points[i].Time;
    const std::string at = "t = " + std::to_string(points[i].Time) + " s";
    for (std::size_t k = 1; k < 4; ++k) {
      EXPECT_NEAR(points[i].State[k] / static_cast<double>(y[k]), 1, 1e-8) << at << ", " << k;
    }
    if (points[i].Luminescence > topLuminescence / 10) {
      EXPECT_NEAR(points[i].State[0] / static_cast<double>(y[0]), 1, 1e-8) << at;
      const long double tl = 1e-7L * y[3] * y[0];
      EXPECT_NEAR(points[i].Luminescence / static_cast<double>(tl), 1, 1e-8) << at;
    }
  }
}

// ---- The parts ----

// The analytic Jacobian against central differences of the rates, with
// every kind of level present and every coefficient non-zero.
TEST(BandModel, JacobianMatchesTheRatesDifferences) {
  TBandModel model;
  model.Traps.push_back({0.7, 1e10, 1e10, 3e9, 1e-9});
  model.Traps.push_back({1.0, 1e12, 5e9, 4e9, 2e-9});
  model.Centres.push_back({2e10, 5e9, 1e-8});
  model.Centres.push_back({1e10, 3e9, 4e-9});
  model.DeepTraps.push_back({1e10, 1e9, 5e-9});
  TBandRates rates(model);
  rates.SetConditions(320, 1e7);
  const std::vector<double> y{1e6, 3e9, 4e9, 5e9, 3e9, 1e9};
  std::vector<std::vector<double>> analytic(6, std::vector<double>(6, 0));
  rates.Jacobian(y.data(), [&](std::size_t r, std::size_t c, double v) { analytic[r][c] = v; });
  for (std::size_t c = 0; c < 6; ++c) {
    std::vector<double> up = y, down = y, fu(6), fd(6);
    const double d = 1e-4 * y[c];
    up[c] += d;
    down[c] -= d;
    rates.Derivative(up.data(), fu.data());
    rates.Derivative(down.data(), fd.data());
    for (std::size_t r = 0; r < 6; ++r) {
      const double numeric = (fu[r] - fd[r]) / (2 * d);
      EXPECT_NEAR(analytic[r][c], numeric, 1e-6 * (std::fabs(numeric) + 1e-3))
          << "row " << r << ", column " << c;
    }
  }
}

// Every output point keeps sum m = n_c + sum n + sum d to 1e-12 of the charge,
// with two centres sharing the holes and a deep trap capturing, through every
// kind of step; a bound no solution can keep is reported as the typed error.
TEST(BandModel, ConservesChargeAndReportsItsLoss) {
  TBandModel model;
  model.Traps.push_back({0.8, 1e10, 1e10, 2e9, 1e-9});
  model.Traps.push_back({1.0, 1e12, 5e9, 1e9, 2e-9});
  model.Centres.push_back({2e10, 3.5e9, 1e-8});
  model.Centres.push_back({1e10, 0, 4e-9});
  model.DeepTraps.push_back({1e10, 0.5e9, 5e-9});
  model.Conduction = {1, 1e5, 1};
  model.Steps.push_back(Hold(TBandStepKind::Irradiate, 200, 50, 1e8, 10));
  model.Steps.push_back(Heat(200, 400, 1, 200));
  TBandStep cool = Heat(400, 250, 0.5, 30);
  cool.Kind = TBandStepKind::Cool;
  model.Steps.push_back(cool);
  TBandStep hyperbolic = Heat(250, 450, 1, 100);
  hyperbolic.Heating = HyperbolicHeating(250, 1);
  model.Steps.push_back(hyperbolic);
  TBandStep record = Heat(0, 500, 0, 50);
  record.Heating = RecordedHeating({0, 20, 60}, {450, 470, 500});
  model.Steps.push_back(record);
  const std::vector<TBandPoint> points = RunBandModel(model);
  // Every step ends where its program does.
  const double ends[] = {200, 400, 250, 450, 500};
  for (std::size_t step = 0; step < 5; ++step) {
    const auto last = std::find_if(points.rbegin(), points.rend(),
                                   [&](const TBandPoint& p) { return p.Step == step; });
    ASSERT_NE(last, points.rend());
    EXPECT_NEAR(last->Temperature, ends[step], 1e-9) << "step " << step + 1;
  }
  double worst = 0;
  for (const TBandPoint& p : points) {
    const double holes = p.State[3] + p.State[4];
    const double electrons = p.State[0] + p.State[1] + p.State[2] + p.State[5];
    worst = std::max(worst, std::fabs(holes - electrons) / (5e9 + 50 * 1e8));
  }
  EXPECT_LT(worst, 1e-12);
  // The deep trap only fills, and the irradiation's holes are shared 2 : 1.
  EXPECT_GT(points.back().State[5], 0.5e9);
  TBandTolerances impossible;
  impossible.Neutrality = 1e-300;
  EXPECT_THROW(RunBandModel(model, impossible), EChargeNotConserved);
}

// I = q n_c mu F S: 1e10 cm-3 at 1 cm2/(V s) in 1e5 V/m drift at 10 m/s, a
// current density of 1.602e-2 A/m2, over 1 mm2.
TEST(BandModel, ConductionCurrentInAmperes) {
  EXPECT_NEAR(ConductionCurrent({1, 1e5, 1}, 1e10) / 1.602176634e-8, 1, 1e-15);
  EXPECT_NEAR(
      ConductionCurrent({250, 2e3, 12.5}, 4e6) / (1.602176634e-19 * 4e12 * 250e-4 * 2e3 * 12.5e-6),
      1, 1e-15);
}

// The temperature programs: hyperbolic heating keeps 1/T linear in time, and
// the output points of heating and cooling fall at equal temperature steps.
TEST(BandModel, StepTemperaturePrograms) {
  TBandStep hyperbolic = Heat(300, 400, 2, 4);
  hyperbolic.Heating = HyperbolicHeating(300, 2);
  const std::vector<double> times = StepOutputTimes(hyperbolic);
  ASSERT_EQ(times.size(), 4u);
  const double gamma = 2.0 / (300 * 300);
  for (std::size_t k = 0; k < times.size(); ++k) {
    EXPECT_NEAR(StepTemperature(hyperbolic, times[k]), 325 + 25 * k, 1e-9);
    EXPECT_NEAR(1 / StepTemperature(hyperbolic, times[k]), 1.0 / 300 - gamma * times[k], 1e-15);
  }
  TBandStep cool = Heat(400, 300, 0.5, 2);
  cool.Kind = TBandStepKind::Cool;
  EXPECT_DOUBLE_EQ(StepDuration(cool), 200);
  EXPECT_DOUBLE_EQ(StepTemperature(cool, StepOutputTimes(cool)[0]), 350);
  TBandStep record = Heat(0, 340, 0, 2);
  record.Heating = RecordedHeating({10, 20, 40}, {300, 320, 360});
  EXPECT_DOUBLE_EQ(StepDuration(record), 20);  // 340 K half-way through the second row
  EXPECT_DOUBLE_EQ(StepTemperature(record, 5), 310);
}

// The model refuses what it cannot integrate, naming the level.
TEST(BandModel, RefusesModelsItCannotIntegrate) {
  const auto refusal = [](const std::function<void(TBandModel&)>& spoil) -> std::string {
    TBandModel model = OneTrapOneCentre(1e-9, 1e-8, 0.5);
    spoil(model);
    try {
      CheckBandModel(model);
    } catch (const EModelInput& fault) {
      return fault.what();
    }
    return "";
  };
  EXPECT_EQ(refusal([](TBandModel&) {}), "");
  EXPECT_EQ(refusal([](TBandModel& m) { m.Traps[0].Filled = 2e10; }),
            "trap 1: the filled concentration exceeds the concentration");
  EXPECT_EQ(refusal([](TBandModel& m) { m.Centres[0].Filled = 1e9; }).rfind("the start is not", 0),
            0u);
  EXPECT_EQ(refusal([](TBandModel& m) { m.Traps[0].Energy = NAN; }),
            "trap 1: the energy is not finite");
  EXPECT_EQ(refusal([](TBandModel& m) { m.Steps[0].EndTemperature = 200; }),
            "step 1: heating must end above its start");
  EXPECT_EQ(refusal([](TBandModel& m) { m.Centres.clear(); }),
            "a band model needs at least one centre");
}

}  // namespace
}  // namespace tscsim
