/*
 * Counts a stage's steps under one mutex and passes the observer the running progress, with Done
 * capped at Total.
 */
#include "analysis/fit/progress_report.h"

#include <algorithm>

namespace tscsim::fit {

TProgressReport::TProgressReport(TFitObserver* observer, EFitStage stage, int total)
    : observer_(observer) {
  progress_.Stage = stage;
  progress_.Total = total;
  const std::lock_guard lock(mutex_);
  Tell();
}

void TProgressReport::Step(int levels) {
  const std::lock_guard lock(mutex_);
  progress_.Done = std::min(progress_.Done + 1, progress_.Total);
  if (levels > 0) progress_.Levels = levels;
  Tell();
}

void TProgressReport::AtLeast(int done) {
  const std::lock_guard lock(mutex_);
  // With Done at 5, AtLeast(5) or less tells the observer nothing.
  if (done <= progress_.Done) return;
  progress_.Done = std::min(done, progress_.Total);
  Tell();
}

// Callers hold mutex_, which is not recursive: Progressed must not step the same report.
void TProgressReport::Tell() {
  if (observer_ != nullptr) observer_->Progressed(progress_);
}

}  // namespace tscsim::fit
