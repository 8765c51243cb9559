// Runs the benchmarks, then prints the figures side by side: each ratio is
// taken between benchmarks of this one run, together with its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/allocation_count.h"
#include "bench/bench_runs.h"
#include "core/curve.h"
#include "core/exp.h"

namespace tscsim::bench {
namespace {

// Keeps the processor time per iteration of every benchmark, in seconds (the
// machine may be shared, so wall time is noisier): the
// median when repetitions are asked for, else the one run.
class TFiguresReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A run that failed has no usable time. If nothing else is stored under its name, Has stays
      // false and the figures that need it are left out.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // The mean, deviation and other aggregates carry the same run name as the median and would
      // overwrite it.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      // Single repetitions overwrite each other until the median arrives; once it is stored, no
      // single repetition replaces it.
      if (median || !medians_.count(name)) {
        // The adjusted time is per iteration in the benchmark's own unit, so dividing by the units
        // in a second gives seconds: 2 ms / 1e3 = 0.002 s.
        seconds_[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto calls = run.counters.find("calls");
        calls_[name] = calls == run.counters.end() ? 0 : calls->second.value;
        if (median) medians_[name] = true;
      }
    }
    // The base class prints the usual table; without this call the figures would be kept but no
    // results shown as they come in.
    ConsoleReporter::ReportRuns(runs);
  }

  bool Has(const std::string& name) const { return seconds_.count(name) != 0; }
  // at() throws for a name without a figure, so callers ask Has first.
  double Seconds(const std::string& name) const { return seconds_.at(name); }
  // The "calls" counter: exponentials per iteration.
  double Calls(const std::string& name) const { return calls_.at(name); }

 private:
  // seconds_ and calls_ are filled together under the same name, so Has answers for both.
  std::map<std::string, double> seconds_;
  std::map<std::string, double> calls_;
  std::map<std::string, bool> medians_;
};

// Prints nothing unless all three were run, since a filter on the command line may leave some out.
// The count of "ours" divides all three times, so the three benchmarks must evaluate the same
// number of exponentials per iteration.
void PrintExpFigures(const TFiguresReporter& figures, const std::string& set) {
  const std::string ours = "exp/ours/" + set, expl = "exp/expl/" + set, mpfr = "exp/mpfr/" + set;
  if (!figures.Has(ours) || !figures.Has(expl) || !figures.Has(mpfr)) return;
  const double calls = figures.Calls(ours);
  // Seconds per iteration to nanoseconds per call: 1.2e-5 s over 1,000 calls is 12 ns.
  const double o = figures.Seconds(ours) / calls * 1e9, e = figures.Seconds(expl) / calls * 1e9,
               m = figures.Seconds(mpfr) / calls * 1e9;
  std::printf("exp per call, %s arguments: ours %.1f ns, expl %.1f ns, MPFR %.1f ns\n", set.c_str(),
              o, e, m);
  std::printf("  ours / expl = %.2f (target <= 1.5); MPFR / ours = %.1f\n", o / e, m / o);
}

// Finds the timings by the names that curve_bench.cpp registers, so a run's name or a suffix must
// be changed in both places. The carried and floor times are required; the restarting and listing
// lines appear only when their benchmarks were run.
void PrintRunFigures(const TFiguresReporter& figures, const TBenchRun& run) {
  const std::string prefix = "run/" + run.name + "/";
  if (!figures.Has(prefix + "carried") || !figures.Has(prefix + "floor")) return;
  const TRunParameters params = ParametersOf(run.texts);
  const double carried = figures.Seconds(prefix + "carried");
  const double floor = figures.Seconds(prefix + "floor");
  std::printf(
      "run, %s (%.0f exp carried): carried %.3f ms, floor %.3f ms: carried / floor = %.2f%s\n",
      run.name.c_str(), CountExpEvaluations(params, false), carried * 1e3, floor * 1e3,
      carried / floor, run.name == "step 0.0001" ? " (target <= 1.3)" : "");
  // Only these two runs have a target for this ratio; any other prints an empty text in its place.
  const char* restartingTarget = run.name == "step 0.05"    ? " (target >= 50)"
                                 : run.name == "step 0.001" ? " (target >= 90)"
                                                            : "";
  if (figures.Has(prefix + "restarting")) {
    const double restarting = figures.Seconds(prefix + "restarting");
    std::printf("  restarting %.1f ms (%.0f exp): restarting / carried = %.0f%s\n",
                restarting * 1e3, CountExpEvaluations(params, true), restarting / carried,
                restartingTarget);
  }
  const std::string shortened = prefix + "restarting to 220 K";
  if (figures.Has(shortened)) {
    TInputTexts texts = run.texts;
    // The same replacement as when the shortened run was registered, so that the exponentials
    // counted here are those that were timed.
    texts[4] = RestartingEstimateEnd;
    const double measured = figures.Seconds(shortened);
    // Takes the restarting time as proportional to its exponentials. If the whole range needs 300
    // times as many as the shortened one, 200 ms measured gives an estimate of 60 s.
    const double scale =
        CountExpEvaluations(params, true) / CountExpEvaluations(ParametersOf(texts), true);
    std::printf(
        "  restarting, estimated: %.1f s (measured %.1f ms up to %s K, scaled by its exp count "
        "x%.1f): restarting / carried = %.0f\n",
        measured * scale, measured * 1e3, RestartingEstimateEnd, scale, measured * scale / carried);
  }
  if (figures.Has(prefix + "listing")) {
    const double listing = figures.Seconds(prefix + "listing");
    std::printf("  with its listing texts %.3f ms: / floor = %.2f (target <= 2)\n", listing * 1e3,
                listing / floor);
  }
}

// The model's curves against their targets: a 1,000-point OTOR curve, and a
// band model through three steps.
void PrintModelFigures(const TFiguresReporter& figures) {
  for (const char* otor :
       {"TimeModelCurve/otor_r0_5_f0_5", "TimeModelCurve/otor_r10", "TimeModelCurve/otor_r1"}) {
    if (!figures.Has(otor)) continue;
    // Skips the 15 characters of "TimeModelCurve/", leaving for example "otor_r10"; a longer or
    // shorter prefix needs another offset.
    std::printf("OTOR curve of 1,000 points, %s: %.2f ms (target <= 2)\n", otor + 15,
                figures.Seconds(otor) * 1e3);
  }
  if (figures.Has("band_model")) {
    std::printf(
        "band model, two traps and one centre through irradiation, pause and heating (221 "
        "points), CVODE BDF at rtol 1e-10: %.2f ms (target <= 50)\n",
        figures.Seconds("band_model") * 1e3);
  }
}

// The classic analyses of a 20,000-point curve, and the smoothing's growth
// with the points.
void PrintClassicFigures(const TFiguresReporter& figures) {
  std::printf("classic analyses of 20,000 points:");
  for (const char* method : {"initial-rise", "bucci", "peak-shape", "charge"}) {
    // Gives the names set in classic_bench.cpp, such as "classic/bucci/20000"; a method that was
    // not run is passed over.
    const std::string name = std::string("classic/") + method + "/20000";
    if (figures.Has(name)) std::printf(" %s %.0f ms", method, figures.Seconds(name) * 1e3);
  }
  std::printf(" (target <= 300 ms each)\n");
  // Ten times the points should take ten times as long: 3 ms and 30 ms give 10, while a cost
  // growing with the square would come near 100.
  if (figures.Has("classic/smoothing/20000") && figures.Has("classic/smoothing/200000")) {
    std::printf(
        "  smoothing of 200,000 points / of 20,000 = %.1f (linear: 10)\n",
        figures.Seconds("classic/smoothing/200000") / figures.Seconds("classic/smoothing/20000"));
  }
}

// Heap allocations made inside ComputeCurve, whatever the number of points.
void PrintAllocations() {
  // The handlers are built before the first reading of the counter, so that what they may allocate
  // themselves is not charged to ComputeCurve.
  const TMathErrorReport noReport = [](const std::string&) {};
  const TPointHandler onPoint = [](const TCurvePoint&, const TCurvePeak&) {};
  std::printf("heap allocations inside ComputeCurve:");
  // Two intervals give very different numbers of points; about the same count of allocations for
  // both shows that none is made per point.
  for (const char* interval : {"1", "0.001"}) {
    TInputTexts texts = DefaultInputTexts;
    texts[8] = interval;
    const TRunParameters params = ParametersOf(texts);
    std::size_t points = 0;
    // Only increments a number, so the handler adds no allocations of its own to those counted.
    const TPointHandler counting = [&](const TCurvePoint&, const TCurvePeak&) { ++points; };
    // Nothing but ComputeCurve may stand between the two readings, as the counter takes in the
    // whole program; the printing therefore waits until after the second.
    const std::size_t before = AllocationCount();
    ComputeCurve(params, counting, noReport);
    const std::size_t allocations = AllocationCount() - before;
    // The first character tells the first interval, "1", from "0.001", so the comma falls between
    // the two results.
    std::printf(" %zu for %zu points%s", allocations, points, *interval == '1' ? "," : "");
  }
  std::printf(" (target: none per point)\n");
}

}  // namespace
}  // namespace tscsim::bench

int main(int argc, char** argv) {
  using namespace tscsim::bench;
  // Initialize takes the library's own flags out of argv, so whatever is left afterwards is an
  // unknown argument and ends the program with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TFiguresReporter figures;
  // Fills figures through ReportRuns; the Print functions below only read it and so must come
  // after.
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();

  std::printf("\nFigures (processor time; each ratio between benchmarks of this run):\n");
  PrintExpFigures(figures, "random");
  PrintExpFigures(figures, "default-run");
  for (const TBenchRun& run : BenchRuns()) PrintRunFigures(figures, run);
  PrintModelFigures(figures);
  PrintClassicFigures(figures);
  // Needs no benchmark figures: it runs ComputeCurve itself, whatever filter was given.
  PrintAllocations();
  return 0;
}
