// Carrying the integration sum from point to point must give the same curve,
// bit for bit, as integrating again from the start temperature for every point.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/curve.h"
#include "core/run_parameters.h"
#include "presentation/listing.h"

namespace tscsim {
namespace {

// Everything one run hands out, in a form that compares exactly: four bit patterns and one
// formatted row per point, and the number of math-error reports.
struct TRecordedRun {
  std::vector<std::uint64_t> bits;  // temperature, current, peak temperature, peak current
  std::vector<std::string> rows;
  std::size_t reports = 0;
};

using TComputeCurve = void (*)(const TRunParameters&, const TPointHandler&,
                               const TMathErrorReport&);

// Takes the computation as a function pointer so that both variants go through the same handlers;
// a difference between two records can then come only from the computation.
TRecordedRun Record(TComputeCurve compute, const TRunParameters& params) {
  TRecordedRun run;
  compute(
      params,
      [&](const TCurvePoint& point, const TCurvePeak& peak) {
        // Comparing bit patterns is stricter than comparing doubles: 0 and -0 differ, and equal
        // NaNs match.
        for (double v : {point.Temperature, point.Current, peak.PeakTemperature, peak.PeakCurrent})
          run.bits.push_back(std::bit_cast<std::uint64_t>(v));
        run.rows.push_back(FormatTableRow(point, '.'));
      },
      [&](const std::string&) { ++run.reports; });
  return run;
}

// Each case replaces up to two of the default input texts and runs both computations on the same
// parameters. In the texts, 3 is the start temperature, 4 the end, 5 the rate, 7 the integration
// step and 8 the interval.
TEST(ComputeCurve, CarriedSumGivesTheRestartingCurveBitForBit) {
  struct {
    const char* name;
    int field;  // index into the input texts, -1 for none
    const char* text;
    int secondField;
    const char* secondText;
    std::size_t points;
  } cases[] = {
      {"defaults", -1, "", -1, "", 201},
      {"step 0.5: the grid meets every point", 7, "0.5", -1, "", 201},
      {"step 0.03", 7, "0.03", -1, "", 201},
      {"interval 0.1", 8, "0.1", -1, "", 2000},
      {"interval 0.37", 8, "0.37", -1, "", 541},
      {"equal start and end", 3, "300", 4, "300", 1},
      {"end 600: currents fall to 0", 4, "600", -1, "", 401},
      {"rate -2, end 600: currents overflow", 5, "-2", 4, "600", 401},
  };
  for (const auto& c : cases) {
    TInputTexts texts = DefaultInputTexts;
    if (c.field >= 0) texts[c.field] = c.text;
    if (c.secondField >= 0) texts[c.secondField] = c.secondText;
    const TRunParameters params = ReadParameters(texts, '.');
    const TRecordedRun carried = Record(ComputeCurve, params);
    const TRecordedRun restarting = Record(ComputeCurveRestarting, params);
    // The count keeps two empty runs from passing as equal. An interval of 0.1 gives 2000 points,
    // not 2001, because repeated addition drifts past 400 before the last one.
    EXPECT_EQ(carried.rows.size(), c.points) << c.name;
    EXPECT_TRUE(carried.bits == restarting.bits) << c.name;
    EXPECT_EQ(carried.rows, restarting.rows) << c.name;
    // The carried sum must not report an overflow more or less often than the restarting one.
    EXPECT_EQ(carried.reports, restarting.reports) << c.name;
  }
}

}  // namespace
}  // namespace tscsim
