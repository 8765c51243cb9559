// The fit: one level and three levels on 400 points, seven overlapping levels
// on 600 points with the count chosen, four levels on 20,000 points with the
// count chosen (a 10 Hz log), the four-peak GLOCANIN reference glow curve
// (levels given and chosen), a curve of 10^6 points;
// beside a plain fit of the same model with a forward-difference Jacobian
// from one start near the truth, as a careful script would do it. Times are
// wall clock; CPU is that of the whole process, all threads of the starts.
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "tests/analysis/fitted_levels_curve.h"

namespace tscsim::bench {
namespace {

const TMeasurement& Measurement = SyntheticMeasurement;

const std::vector<TFittedLevel> OneLevel = {{0.8, 1e8, 1e13}};
const std::vector<TFittedLevel> ThreeLevels = {
    {0.55, 1e8, 4e12}, {0.7, 1e8, 6e12}, {1.0, 1e11, 1e13}};
// Seven overlapping levels, peaks 25-30 K apart from 220 to 390 K.
const std::vector<TFittedLevel> SevenLevels = {
    LevelPeakingAt(0.5, 220, 5e12), LevelPeakingAt(0.6, 250, 1e13),
    LevelPeakingAt(0.7, 275, 8e12), LevelPeakingAt(0.8, 300, 1.2e13),
    LevelPeakingAt(0.9, 330, 6e12), LevelPeakingAt(1.0, 360, 1e13),
    LevelPeakingAt(1.1, 390, 7e12)};
// Four levels 40 K apart from 230 to 350 K.
const std::vector<TFittedLevel> FourLevels = {
    LevelPeakingAt(0.6, 230, 1e13), LevelPeakingAt(0.7, 270, 1e13), LevelPeakingAt(0.8, 310, 1e13),
    LevelPeakingAt(0.9, 350, 1e13)};

// The model's curve from 150 to 450 K in n points with 0.3 % noise.
std::vector<TCurvePoint> Synthetic(const std::vector<TFittedLevel>& levels, std::size_t n) {
  return LevelsCurve(levels, n, 0.003, 1);
}

void Fit(benchmark::State& state, const std::vector<TFittedLevel>& truth, std::size_t n,
         int levels) {
  const std::vector<TCurvePoint> data = Synthetic(truth, n);
  for (auto _ : state) benchmark::DoNotOptimize(FitCurve(data, SyntheticFitSettings(levels)));
}

void GlocaninFit(benchmark::State& state, int levels) {
  std::ifstream file(TSCSIM_GLOCANIN_DIR "/refglow002.csv");
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  if (text.empty()) {
    state.SkipWithError("refglow002.csv not found");
    return;
  }
  const std::vector<TCurvePoint> data = ReadMeasuredCurve(text, '.');
  TFitSettings settings = SyntheticFitSettings(levels);
  settings.HeatingRate = 8.4 * 60;
  settings.Units = EUnits::Arbitrary;
  for (auto _ : state) benchmark::DoNotOptimize(FitCurve(data, settings));
}

// The baseline: E, ln nu and ln Nt of each level, residuals from the model
// layer's current, GSL's forward differences, one start 10 % off in E.
struct TBaseline {
  const std::vector<TCurvePoint>* Data;
  std::size_t Levels;
  double Top;
};

int BaselineResiduals(const gsl_vector* x, void* context, gsl_vector* f) {
  const auto& b = *static_cast<const TBaseline*>(context);
  for (std::size_t i = 0; i < b.Data->size(); ++i) {
    long double model = 0;
    for (std::size_t l = 0; l < b.Levels; ++l) {
      const TFittedLevel level{gsl_vector_get(x, 3 * l), std::exp(gsl_vector_get(x, 3 * l + 1)),
                               std::exp(gsl_vector_get(x, 3 * l + 2))};
      model += LevelCurrent(level, Measurement, (*b.Data)[i].Temperature);
    }
    const double r = static_cast<double>((model - (*b.Data)[i].Current) / b.Top);
    gsl_vector_set(f, i, std::isfinite(r) ? r : 1e10);
  }
  return GSL_SUCCESS;
}

void Baseline(benchmark::State& state, const std::vector<TFittedLevel>& truth, std::size_t n) {
  const std::vector<TCurvePoint> data = Synthetic(truth, n);
  double top = 0;
  for (const TCurvePoint& p : data) top = std::max(top, p.Current);
  TBaseline context{&data, truth.size(), top};
  gsl_set_error_handler_off();
  const std::size_t p = 3 * truth.size();
  for (auto _ : state) {
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = BaselineResiduals;
    fdf.n = data.size();
    fdf.p = p;
    fdf.params = &context;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace* w =
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, data.size(), p);
    gsl_vector* x = gsl_vector_alloc(p);
    for (std::size_t l = 0; l < truth.size(); ++l) {
      // 2 % off in E with nu moved to keep the peak in place.
      const double e = truth[l].ActivationEnergy * 1.02;
      gsl_vector_set(x, 3 * l, e);
      gsl_vector_set(x, 3 * l + 1,
                     std::log(truth[l].EscapeFrequency) +
                         (e - truth[l].ActivationEnergy) / (8.617333262e-5 * 380));
      gsl_vector_set(x, 3 * l + 2, std::log(truth[l].TrapDensity));
    }
    gsl_multifit_nlinear_init(x, &fdf, w);
    int info = 0;
    gsl_multifit_nlinear_driver(200, 1e-10, 1e-10, 1e-12, nullptr, nullptr, &info, w);
    benchmark::DoNotOptimize(gsl_vector_get(gsl_multifit_nlinear_position(w), 0));
    gsl_vector_free(x);
    gsl_multifit_nlinear_free(w);
  }
}

BENCHMARK_CAPTURE(Fit, one_level_400, OneLevel, 400, 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Baseline, one_level_400, OneLevel, 400)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Fit, three_levels_400, ThreeLevels, 400, 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Baseline, three_levels_400, ThreeLevels, 400)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Fit, seven_levels_auto_600, SevenLevels, 600, 0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Fit, four_levels_auto_20000, FourLevels, 20000, 0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Fit, one_level_4001, OneLevel, 4001, 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(GlocaninFit, four_levels, 4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(GlocaninFit, levels_auto, 0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(Fit, one_level_1e6, OneLevel, 1000000, 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace tscsim::bench
