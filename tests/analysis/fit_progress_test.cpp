// What a fit tells its observer while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "analysis/curve_fit.h"
#include "fitted_levels_curve.h"

namespace tscsim {
namespace {

// Keeps every report, and whether two ever overlapped.
class TRecorder : public TFitObserver {
 public:
  void Progressed(const TFitProgress& progress) override {
    if (inside_.exchange(true)) overlapped_ = true;
    reports_.push_back(progress);
    inside_ = false;
  }
  const std::vector<TFitProgress>& Reports() const { return reports_; }
  void Clear() { reports_.clear(); }
  bool Overlapped() const { return overlapped_; }

 private:
  std::atomic<bool> inside_{false};
  bool overlapped_ = false;
  std::vector<TFitProgress> reports_;
};

// Stages come in their order, each once; within one the steps only grow, to
// the stage's total.
void ExpectStagesInOrderEachToItsEnd(const std::vector<TFitProgress>& reports) {
  ASSERT_FALSE(reports.empty());
  for (std::size_t i = 1; i < reports.size(); ++i) {
    const TFitProgress &before = reports[i - 1], &now = reports[i];
    ASSERT_GE(static_cast<int>(now.Stage), static_cast<int>(before.Stage)) << "report " << i;
    if (now.Stage == before.Stage) {
      EXPECT_EQ(now.Total, before.Total) << "report " << i;
      EXPECT_GE(now.Done, before.Done) << "report " << i;
    } else {
      EXPECT_EQ(before.Done, before.Total) << "the stage before report " << i << " ended early";
      EXPECT_EQ(now.Done, 0) << "report " << i;
    }
    EXPECT_LE(now.Done, now.Total);
  }
  EXPECT_EQ(reports.back().Done, reports.back().Total);
}

TEST(FitProgress, AutomaticCountTellsEachCountAndTheAdviceWithoutChangingTheFit) {
  const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.8, 300, 1e13),
                                           LevelPeakingAt(1.0, 350, 1.5e13)};
  const std::vector<TCurvePoint> data = LevelsCurve(truth, 201, 0.03, 7);
  TFitSettings settings = SyntheticFitSettings(0);
  const TFitResult alone = FitCurve(data, settings);

  TRecorder recorder;
  settings.Observer = &recorder;
  const TFitResult observed = FitCurve(data, settings);
  ASSERT_EQ(observed.Levels.size(), alone.Levels.size());
  for (std::size_t l = 0; l < alone.Levels.size(); ++l) {
    EXPECT_EQ(observed.Levels[l].Level.ActivationEnergy, alone.Levels[l].Level.ActivationEnergy);
  }

  const std::vector<TFitProgress>& reports = recorder.Reports();
  ExpectStagesInOrderEachToItsEnd(reports);
  EXPECT_FALSE(recorder.Overlapped());
  // Every count the search fitted was told, one step each, from one level up.
  std::vector<int> counts;
  for (const TFitProgress& r : reports) {
    if (r.Stage == EFitStage::Levels && r.Levels > 0 &&
        (counts.empty() || counts.back() != r.Levels))
      counts.push_back(r.Levels);
  }
  ASSERT_EQ(counts.size(), observed.Models.size());
  for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i + 1));
  EXPECT_EQ(reports.front().Total, MaxLevels);
  bool advised = false;
  for (const TFitProgress& r : reports) advised |= r.Stage == EFitStage::Advice;
  EXPECT_TRUE(advised);
}

// Two levels 4 K apart trade against each other: their errors come from
// replicas refitted on two threads, each told once, never two at a time.
TEST(FitProgress, ReplicasOnTwoThreadsAreToldOneAtATime) {
  const std::vector<TFittedLevel> truth = {LevelPeakingAt(0.9, 330, 1e13),
                                           LevelPeakingAt(0.95, 334, 1e13)};
  TFitSettings settings = SyntheticFitSettings(2);
  settings.Threads = 2;
  TRecorder recorder;
  settings.Observer = &recorder;
  bool replicated = false;
  for (unsigned seed = 1; seed <= 5 && !replicated; ++seed) {
    recorder.Clear();
    FitCurve(LevelsCurve(truth, 201, 0.05, seed), settings);
    for (const TFitProgress& r : recorder.Reports()) replicated |= r.Stage == EFitStage::Replicas;
  }
  ASSERT_TRUE(replicated) << "no draw needed replicas";
  ExpectStagesInOrderEachToItsEnd(recorder.Reports());
  EXPECT_FALSE(recorder.Overlapped());
  int replicaSteps = 0;
  for (const TFitProgress& r : recorder.Reports()) {
    if (r.Stage == EFitStage::Replicas) ++replicaSteps;
  }
  EXPECT_EQ(replicaSteps, settings.Replicas + 1);  // the stage's start, then each replica
}

}  // namespace
}  // namespace tscsim
