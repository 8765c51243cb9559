// A run of the calculation on a thread of its own, so that a long one leaves
// the window alive. Everything the run shows reaches the window's view on the
// window's thread, in the run's order: at first the window waits for the run
// and carries the calls out itself, exactly as if the run were its own; a run
// that outlasts that wait goes on while the event loop runs, and can be
// cancelled. Lines, points and peaks travel in batches (TRunBatch) of a few
// thousand, or of what 20 ms brought, so the window keeps up with the run.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "app/run_batch.h"
#include "core/errors.h"
#include "core/run_view.h"

namespace tscsim {

// Thrown inside the run's thread at its next output once it is cancelled.
class TRunCancelled : public Exception {
 public:
  TRunCancelled() : Exception("run cancelled") {}
};

class TBackgroundRun : public QObject {
  Q_OBJECT

 public:
  // The work gets a view that forwards to view, and the run itself for
  // CallAndWait. Construct on the window's thread; the work starts at once.
  using TWork = std::function<void(TRunView& view, TBackgroundRun& run)>;
  TBackgroundRun(TBatchedRunView& view, TWork work, QObject* parent = nullptr);
  // Cancels the run and waits for its thread.
  ~TBackgroundRun() override;

  // From the run's thread: runs call on the window's thread and returns when
  // it has returned (a modal box, for example). Throws TRunCancelled instead
  // once the run is cancelled.
  void CallAndWait(std::function<void()> call);

  // On the window's thread: carries out the run's calls until it ends or the
  // limit has passed; true when it has ended.
  bool WaitFor(std::chrono::milliseconds limit);
  // After WaitFor returned false: carries out the calls from the event loop
  // as they come; Finished is emitted (queued) when the run has ended.
  void ContinueInBackground();
  // Asks the run to stop at its next output.
  void Cancel() { cancelled_ = true; }

  bool Cancelled() const { return cancelled_; }
  // The exception that ended the run, if one did (never TRunCancelled).
  std::exception_ptr Failure() const { return failure_; }

 signals:
  // After the calls that had come were carried out from the event loop.
  void Progressed();
  void Finished();

 private:
  struct TCall {
    std::function<void()> Call;
    std::promise<void>* Done = nullptr;  // set for a call the run waits for
  };
  class TForwardingView;

  void Post(std::function<void()> call);
  void Enqueue(std::function<void()> call);
  // From the run's thread: throws TRunCancelled once the run is cancelled.
  void CheckCancelled() const;
  // From the run's thread: queues the batch gathered so far, if any; at once,
  // or when it is full or old enough.
  void PostBatch();
  void PostBatchWhenDue();
  // Carries out what is queued; true when the run has ended and nothing is left.
  bool Drain();
  // From the event loop: carries out what came, and ends the run once it has ended.
  void Poll();

  TBatchedRunView& view_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TCall> calls_;
  bool ended_ = false;
  std::atomic<bool> cancelled_ = false;
  std::exception_ptr failure_;
  // The run's thread alone touches these.
  TRunBatch batch_;
  std::chrono::steady_clock::time_point batchStart_;
  std::chrono::steady_clock::time_point lastClock_;
  int clockStride_ = 1;
  int untilClock_ = 1;
  QTimer poll_;
  std::thread thread_;
};

}  // namespace tscsim
