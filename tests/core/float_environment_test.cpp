// A run works in its own floating-point environment: a run that ended in a
// floating-point fault leaves nothing behind for the next one, and whatever
// environment the caller has (rounding mode, x87 precision, traps, raised
// flags) neither changes a run's result nor is changed by it.
#include <fenv.h>
#include <fpu_control.h>
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/run_calculation.h"
#include "core/run_parameters.h"
#include "presentation/listing.h"
#include "tests/support/float_state.h"
#include "tests/support/recording_view.h"

namespace tscsim {
namespace {

// The record of a run and the message of the error that ended it, if any.
struct TRun {
  std::vector<std::string> record;
  std::string error;
  int reports = 0;
};

TRun RunWith(const TInputTexts& texts) {
  TRun run;
  TRecordingView view;
  const TListingTexts listing('.');
  const TRunEnvironment environment{'.', listing, [&](const std::string&) { ++run.reports; }};
  try {
    RunCalculation(view, texts, environment);
  } catch (const Exception& e) {
    run.error = e.what();
  }
  run.record = view.Record();
  return run;
}

TInputTexts WithField(int field, const std::string& text, TInputTexts texts = DefaultInputTexts) {
  texts[field] = text;
  return texts;
}

enum {
  kActivationEnergy,
  kEscapeFrequency,
  kTrapDensity,
  kStart,
  kEnd,
  kHeatingRate,
  kArea,
  kStep,
  kInterval
};

// Runs that end in each floating-point fault, in an overflowing exponential,
// in a refusal and in a field that is not a number.
struct TUnusualRun {
  const char* what;
  TInputTexts texts;
  std::string error;
};
const std::vector<TUnusualRun>& UnusualRuns() {
  static const std::vector<TUnusualRun> runs = {
      {"heating rate 0", WithField(kHeatingRate, "0"), "0 による浮動小数点数除算"},
      {"heating rate and escape frequency 0",
       WithField(kEscapeFrequency, "0", WithField(kHeatingRate, "0")),
       "不正な浮動小数点数演算命令"},
      {"a current beyond the double range",
       WithField(kTrapDensity, "1e300", WithField(kArea, "1e300")), "浮動小数点数のオーバーフロー"},
      {"an overflowing exponential in the sum",
       WithField(kActivationEnergy, "-20", WithField(kEnd, "210")), ""},
      {"start temperature 0", WithField(kStart, "0"), ""},
      {"a field that is not a number", WithField(kTrapDensity, "abc"),
       "'abc' は浮動小数点数ではありません"},
  };
  return runs;
}

TEST(FloatEnvironment, RunAfterAFaultIsTheSameAsAFreshRun) {
  const TRun fresh = RunWith(DefaultInputTexts);
  ASSERT_EQ(fresh.error, "");
  ASSERT_EQ(fresh.record.back(), "FillProgress");
  for (const TUnusualRun& unusual : UnusualRuns()) {
    SCOPED_TRACE(unusual.what);
    EXPECT_EQ(RunWith(unusual.texts).error, unusual.error);
    const TRun next = RunWith(DefaultInputTexts);
    EXPECT_EQ(next.error, "");
    EXPECT_TRUE(next.record == fresh.record) << "the run after it differs from a fresh run";
  }
}

TEST(FloatEnvironment, TheSameFaultTwiceGivesTheSameOutputs) {
  for (const TUnusualRun& unusual : UnusualRuns()) {
    SCOPED_TRACE(unusual.what);
    const TRun first = RunWith(unusual.texts);
    const TRun second = RunWith(unusual.texts);
    EXPECT_EQ(second.error, first.error);
    EXPECT_TRUE(second.record == first.record);
    EXPECT_EQ(second.reports, first.reports);
  }
}

// Sets an environment unlike the default one for the length of a test:
// rounding upward, x87 precision of a double, division by zero trapping, and
// the underflow flag raised. The default environment comes back at the end.
class UnusualCallerEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    std::fegetenv(&saved_);
    Apply();
  }
  void TearDown() override { Restore(); }

  static void Apply() {
    std::fesetround(FE_UPWARD);
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = (cw & ~_FPU_EXTENDED) | _FPU_DOUBLE;
    _FPU_SETCW(cw);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_UNDERFLOW);
    feenableexcept(FE_DIVBYZERO);
  }
  void Restore() { std::fesetenv(&saved_); }

  std::fenv_t saved_;
};

TEST_F(UnusualCallerEnvironment, RunsGiveTheirUsualResultsAndKeepTheCallersControls) {
  const TFloatState caller = CurrentFloatState();
  const TRun run = RunWith(DefaultInputTexts);
  Restore();
  const TRun usual = RunWith(DefaultInputTexts);
  EXPECT_TRUE(run.record == usual.record) << "the caller's environment changed the run's digits";
  EXPECT_EQ(run.error, "");

  for (const TUnusualRun& unusual : UnusualRuns()) {
    SCOPED_TRACE(unusual.what);
    Apply();
    const TRun faulty = RunWith(unusual.texts);  // a trapping division by zero would end the test
    const TFloatState after = CurrentFloatState();
    Restore();
    EXPECT_EQ(faulty.error, unusual.error);
    EXPECT_TRUE(faulty.record == RunWith(unusual.texts).record);
    EXPECT_EQ(Describe(after), Describe(caller));
  }
}

// The whole run sequence, its checks included, works in its own environment:
// not even the inexact flag reaches the caller.
TEST_F(UnusualCallerEnvironment, RunsRaiseNoFlagOfTheCaller) {
  for (const TUnusualRun& unusual : UnusualRuns()) {
    SCOPED_TRACE(unusual.what);
    RunWith(unusual.texts);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_UNDERFLOW);
  }
  RunWith(DefaultInputTexts);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_UNDERFLOW);
}

}  // namespace
}  // namespace tscsim
