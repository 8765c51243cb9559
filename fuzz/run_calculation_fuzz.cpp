// Whole runs on any nine field texts: each ends in a completed listing, a
// refusal shown through ShowError, or one of the named errors, with the
// outputs in the order a run gives them and the caller's floating-point
// environment as it was. Runs that would compute many points are skipped so
// that every input stays quick.
#include <fenv.h>
#include <fpu_control.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"
#include "core/run_calculation.h"
#include "core/run_parameters.h"
#include "fuzz/field_texts.h"
#include "fuzz/fuzz_check.h"
#include "presentation/listing.h"
#include "tests/support/float_state.h"
#include "tests/support/recording_view.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

constexpr long double kMaxPoints = 200;
constexpr long double kMaxSumTerms = 2000;
// The restarting computation sums again for every point.
constexpr long double kMaxRestartedTerms = 20000;

using TKind = TRecordingView::TKind;

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct TOutcome {
  std::vector<TCurvePoint> points;
  std::string error;  // the type of the error that ended it, or empty
};

TOutcome Compute(const TRunParameters& p, bool restarting) {
  TOutcome outcome;
  const auto onPoint = [&](const TCurvePoint& point, const TCurvePeak&) {
    outcome.points.push_back(point);
  };
  const TMathErrorReport ignore = [](const std::string&) {};
  try {
    if (restarting) {
      ComputeCurveRestarting(p, onPoint, ignore);
    } else {
      ComputeCurve(p, onPoint, ignore);
    }
  } catch (const EMathError& e) {
    outcome.error = typeid(e).name();
  }
  return outcome;
}

// Carrying the sum from point to point must give the same points, bit for
// bit, as summing again from the start for every point.
void CheckCarriedSum(const TRunParameters& p) {
  const TOutcome carried = Compute(p, false);
  const TOutcome restarted = Compute(p, true);
  Check(carried.error == restarted.error, "both ways end alike",
        carried.error + " / " + restarted.error);
  Check(carried.points.size() == restarted.points.size(), "both ways give as many points");
  for (std::size_t i = 0; i < carried.points.size(); ++i) {
    Check(SameDouble(carried.points[i].Temperature, restarted.points[i].Temperature) &&
              SameDouble(carried.points[i].Current, restarted.points[i].Current),
          "both ways give the same points", "point " + std::to_string(i));
  }
}

// The checks of a completed or stopped run's table: rows, points and peaks
// in step, temperatures rising from the start, the peak the first of the
// greatest currents.
void CheckTable(const std::vector<TRecordingView::TEvent>& events, std::size_t from,
                const TRunParameters& p, const TListingTexts& listing) {
  TCurvePeak peak;
  double previous = -INFINITY;
  std::size_t i = from;
  for (; i + 2 < events.size() && events[i].kind == TKind::Line; i += 3) {
    Check(events[i + 1].kind == TKind::Point && events[i + 2].kind == TKind::Peak,
          "each row is followed by its point and the peak");
    const TCurvePoint& point = events[i + 1].point;
    Check(events[i].text == listing.FormatTableRow(point), "the row shows the point");
    Check(!std::isnan(point.Current), "no current is NaN");
    Check(point.Temperature > previous && point.Temperature <= p.EndTemperature,
          "temperatures rise and stay within the range");
    if (i == from)
      Check(point.Temperature == p.StartTemperature, "the first point is at the start");
    previous = point.Temperature;
    if (!(peak.PeakCurrent >= point.Current)) peak = {point.Temperature, point.Current};
    Check(SameDouble(events[i + 2].peak.PeakCurrent, peak.PeakCurrent) &&
              SameDouble(events[i + 2].peak.PeakTemperature, peak.PeakTemperature),
          "the peak is the first of the greatest currents");
  }
  Check(i == events.size() || (i + 1 == events.size() && events[i].kind == TKind::Fill),
        "after the table only the filled bars");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char separator = TakeSeparator(input);
  const TInputTexts texts = SplitFieldTexts(input);
  const TListingTexts listing(separator);

  // What the run will find, to bound the work before running it.
  std::optional<TRunParameters> params;
  std::optional<std::string> refusal;
  try {
    params = ReadParameters(texts, separator);
  } catch (const EConvertError&) {
  } catch (const EOverflow&) {
  }
  if (params) {
    refusal = CheckTemperatures(*params);
    if (!refusal) refusal = CheckSettings(*params);
    if (!refusal) {
      const long double range =
          static_cast<long double>(params->EndTemperature) - params->StartTemperature;
      const long double points = range / params->TemperatureInterval + 1;
      const long double terms = range / params->IntegrationStep + 1;
      if (points > kMaxPoints || terms > kMaxSumTerms) return -1;  // keep out of the corpus
      if (points * terms <= kMaxRestartedTerms) CheckCarriedSum(*params);
    }
  }

  TRecordingView view;
  int reports = 0;
  const TRunEnvironment environment{separator, listing, [&](const std::string& text) {
                                      Check(text == "exp: OVERFLOW error", "the overflow report");
                                      ++reports;
                                    }};
  std::feclearexcept(FE_ALL_EXCEPT);
  const TFloatState before = CurrentFloatState();
  std::string error;
  try {
    RunCalculation(view, texts, environment);
  } catch (const EConvertError& e) {
    error = e.what();
  } catch (const EMathError& e) {
    error = e.what();
  }
  const TFloatState after = CurrentFloatState();
  Check(after == before, "the run leaves the caller's floating-point environment",
        Describe(before) + " -> " + Describe(after));
  Check(reports <= 1, "an overflow is reported once per run");

  const auto& events = view.events;
  Check(events.size() >= 3 && events[0].kind == TKind::ClearListing &&
            events[1].kind == TKind::ClearCurve && events[2].kind == TKind::ResetProgress,
        "a run first clears the listing, the curve and the bars");
  if (!params) {
    Check(!error.empty() && events.size() == 3, "a field that is not a number ends the run");
    return 0;
  }
  const std::vector<std::string> head = listing.FormatListingHead(*params);
  Check(events.size() >= 3 + head.size(), "the head is written");
  for (std::size_t i = 0; i < head.size(); ++i) {
    Check(events[3 + i].kind == TKind::Line && events[3 + i].text == head[i], "the head lines");
  }
  const std::size_t table = 3 + head.size();
  if (refusal) {
    Check(error.empty() && events.size() == table + 1 && events[table].kind == TKind::Error &&
              events[table].text == *refusal,
          "a refused run shows the check's message and ends", *refusal);
    return 0;
  }
  CheckTable(events, table, *params, listing);
  const bool filled = events.back().kind == TKind::Fill;
  Check(filled == error.empty(), "a run fills the bars exactly when it completes", error);
  return 0;
}
