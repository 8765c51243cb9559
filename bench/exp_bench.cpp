// exp per call: ours against glibc's expl and against MPFR, on random
// arguments over the whole range and on the arguments of the default run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_runs.h"
#include "core/exp.h"
#include "core/extended_precision.h"

namespace tscsim::bench {
namespace {

// The fixed seed gives the same 4096 arguments in every run of the program, so timings can be
// compared.
const std::vector<double>& RandomArguments() {
  static const std::vector<double> xs = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(ExpUnderflowArgument, ExpOverflowArgument);
    std::vector<double> v(4096);
    for (double& x : v) x = uniform(random);
    return v;
  }();
  return xs;
}

// Arguments at or beyond the range bounds are dropped, so this set can be smaller than the run's
// full list.
const std::vector<double>& DefaultRunArguments() {
  static const std::vector<double> xs = [] {
    std::vector<double> v;
    for (double x : RunExpArguments("step 0.05"))
      if (x > ExpUnderflowArgument && x < ExpOverflowArgument) v.push_back(x);
    return v;
  }();
  return xs;
}

// Exp is a template parameter, so each function gets its own loop without a call through a runtime
// pointer. The arguments are fetched before the loop, which keeps building them out of the timing.
template <long double (*Exp)(double)>
void TimeExp(benchmark::State& state, const std::vector<double>& (*arguments)()) {
  const std::vector<double>& xs = arguments();
  TFloatEnvironmentGuard environment;  // as during a run
  for (auto _ : state) {
    for (double x : xs) benchmark::DoNotOptimize(Exp(x));
  }
  // The reporter in bench_main.cpp divides by this to get the time per call.
  state.counters["calls"] = static_cast<double>(xs.size());
}

// Gives expl the double parameter that TimeExp's template argument requires.
long double Expl(double x) {
  return ::expl(x);
}

// The initializer registers the benchmarks before main runs; the value itself is not needed. The
// sets are passed as functions, so no arguments are computed at this stage.
[[maybe_unused]] const bool registered = [] {
  struct {
    const char* name;
    const std::vector<double>& (*arguments)();
  } sets[] = {{"random", RandomArguments}, {"default-run", DefaultRunArguments}};
  for (const auto& set : sets) {
    const std::string suffix = std::string("/") + set.name;
    benchmark::RegisterBenchmark(("exp/ours" + suffix).c_str(), TimeExp<ExpExtended>,
                                 set.arguments);
    benchmark::RegisterBenchmark(("exp/expl" + suffix).c_str(), TimeExp<Expl>, set.arguments);
    benchmark::RegisterBenchmark(("exp/mpfr" + suffix).c_str(), TimeExp<ExpExtendedMpfr>,
                                 set.arguments);
  }
  return true;
}();

}  // namespace
}  // namespace tscsim::bench
