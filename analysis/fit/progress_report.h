// Tells a fit's observer of the steps of one stage, one call at a time
// whichever thread takes the step.
#pragma once

#include <mutex>

#include "analysis/fit_progress.h"

namespace tscsim::fit {

class TProgressReport {
 public:
  TProgressReport(TFitObserver* observer, EFitStage stage, int total);
  // Steps done so far become done: one more, or at least done (a stage that
  // skips the rest of a part of its steps).
  void Step(int levels = 0);
  void AtLeast(int done);
  void Finish() { AtLeast(progress_.Total); }

 private:
  void Tell();
  TFitObserver* observer_;
  std::mutex mutex_;
  TFitProgress progress_;
};

}  // namespace tscsim::fit
