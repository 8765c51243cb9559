/*
 * Checks that heating given as a table of times and temperatures yields the same level currents as
 * the equivalent linear heating law, and that broken tables and temperatures outside the heating
 * end in EModelInput. Records come from LinearRecord or are written by hand, and go through
 * RecordedHeating before the model sees them. Curves are compared as ln I, so an absolute
 * tolerance there is a relative one on the current.
 */
#include "model/heating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model_input.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

// A record of linear heating at 0.5 K/s from 150 K, one row every `every` s.
THeating LinearRecord(double every, double end) {
  std::vector<double> times, temperatures;
  // The loop ends on temperature, not on time: with every = 40 and end = 510 the rows lie 20 K
  // apart and the last one, at t = 720, is exactly 510 K.
  for (double t = 0; 150 + 0.5 * t <= end; t += every) {
    times.push_back(t);
    temperatures.push_back(150 + 0.5 * t);
  }
  return RecordedHeating(times, temperatures);
}

// A record of exactly linear heating gives the linear curve, between rows as
// well as on them, for each kinetics.
TEST(RecordedHeating, LinearRecordGivesTheLinearCurve) {
  const TTrapLevel levels[] = {
      {TKinetics::First, 0.8, 1e8, 1e13},
      {TKinetics::General, 0.8, 1e8, 1e13, 1.4},
      {TKinetics::Mixed, 0.8, 1e8, 1e13, 1, 0.5},
      {TKinetics::Gaussian, 0.8, 1e8, 1e13, 1, 0, 0.03},
  };
  const std::vector<double> temperatures = {150, 150.3, 200, 350.7, 380, 400.25, 421, 440, 500};
  for (const TTrapLevel& level : levels) {
    const bool gaussian = level.Kinetics == TKinetics::Gaussian;
    // Both records run to 510 K, past the highest temperature asked for, since a temperature
    // beyond the last row is refused.
    const THeating record = LinearRecord(gaussian ? 40 : 2, 510);
    const std::vector<long double> recorded = LogLevelCurrents(level, record, temperatures);
    const std::vector<long double> linear =
        LogLevelCurrents(level, LinearHeating(150, 0.5), temperatures);
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
      EXPECT_NEAR(double(recorded[i] - linear[i]), 0, 1e-12) << temperatures[i];
    }
  }
}

TEST(RecordedHeating, RefusesBrokenRecords) {
  const struct {
    std::vector<double> Times, Temperatures;
    const char* Message;
  } cases[] = {
      {{0}, {300}, "at least two rows"},
      {{0, 1, 2}, {300, 301}, "unequal"},
      {{0, 1, 1}, {300, 301, 302}, "row 3: time does not rise"},
      {{0, 1, 2, 3}, {300, 301, 300.5, 302}, "row 3: temperature does not rise"},
      {{0, 1, 2}, {300, 301, 301}, "row 3: temperature does not rise"},
      {{0, 1}, {-1, 301}, "row 1: temperature not above 0 K"},
      {{0, NAN}, {300, 301}, "row 2: time not finite"},
  };
  for (const auto& c : cases) {
    try {
      // Both calls stand inside the try, so a refusal by either one satisfies the test.
      CheckHeating(RecordedHeating(c.Times, c.Temperatures));
      ADD_FAILURE() << c.Message;
    } catch (const EModelInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
}

TEST(RecordedHeating, RefusesTemperaturesOutsideTheRecord) {
  const TTrapLevel level{TKinetics::First, 0.8, 1e8, 1e13};
  // Just below the first row, 150 K, and just above the last, 500 K.
  for (const double t : {149.9, 500.1}) {
    EXPECT_THROW(LevelCurrents(level, LinearRecord(2, 500), {t}), EModelInput) << t;
  }
  EXPECT_THROW(LevelCurrents(level, LinearHeating(150, 0.5), {149}), EModelInput);
}

}  // namespace
}  // namespace tscsim
