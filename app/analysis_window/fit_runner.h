// Runs a fit on a thread of its own so that the window keeps painting and
// answering. Cancel abandons the run at once (the window is free again and
// the model as it was) and raises the fit's cancel flag, so that the thread
// ends at the fit's next evaluation; a result that still arrives is thrown
// away. Every thread is joined: an ended one when the next fit starts, the
// rest (cancelled first) when the runner goes with its window.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/analysis_window/analysis_engine.h"

namespace tscsim {

// How far a fit has come, from 0 to 1, over its stages in their order: the
// counts of levels (most of the time), the advice's fits, the replicas
// (which not every fit needs).
double FitProgressFraction(const TFitProgress& progress);

class TFitRunner : public QObject {
  Q_OBJECT
 public:
  explicit TFitRunner(QObject* parent = nullptr);
  ~TFitRunner() override;

  // Starts a fit; one at a time.
  void Start(std::vector<std::vector<TCurvePoint>> curves, TModelSetup model, TFitSetup request);
  void Cancel();
  bool Running() const { return run_ != nullptr; }

  // Threads of abandoned or running fits, of every runner, that have not
  // ended yet (for tests that see a cancelled fit end).
  static int ThreadsAlive();

 signals:
  // How far the running fit has come (FitProgressFraction), as it grows,
  // the last before Finished.
  void Progressed(double fraction);
  void Finished(const tscsim::TFitOutcome& outcome);
  void Failed(const QString& message);
  void Cancelled();

 private:
  struct TRun;
  struct TWorker;
  void Poll();
  void JoinEnded();

  std::shared_ptr<TRun> run_;
  std::vector<TWorker> workers_;  // the running fit's and abandoned ones', not yet joined
  QTimer poll_;
  double shownFraction_ = 0;
};

}  // namespace tscsim
