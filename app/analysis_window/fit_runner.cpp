/*
 * Runs FitModel on a thread of its own and reports the result by signals from a timer that polls
 * every 10 ms, so the slots are not called from the worker thread. The two sides meet only in a
 * TRun. run_ is the fit being waited for, while workers_ also keeps cancelled ones until their
 * threads end.
 */
#include "app/analysis_window/fit_runner.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace tscsim {

namespace {
std::atomic<int> threadsAlive{0};
}

// Shared by the runner, the worker and the thread, so it outlives whichever lets go first. The
// mutex guards done, outcome and error; cancel is atomic because the fit reads it without the
// lock.
struct TFitRunner::TRun {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  bool done = false;
  std::optional<TFitOutcome> outcome;
  std::string error;
};

struct TFitRunner::TWorker {
  std::shared_ptr<TRun> run;
  std::jthread thread;
};

TFitRunner::TFitRunner(QObject* parent) : QObject(parent) {
  poll_.setInterval(10);
  connect(&poll_, &QTimer::timeout, this, &TFitRunner::Poll);
}

// Every fit still running is told to stop; the workers' threads are joined
// as they go.
TFitRunner::~TFitRunner() {
  // All flags are set before any thread is joined, so the fits wind down together and not one
  // after another.
  for (TWorker& worker : workers_) worker.run->cancel = true;
}

void TFitRunner::JoinEnded() {
  // Erasing a worker joins its thread, which is brief because done is set just before the thread
  // ends.
  std::erase_if(workers_, [](const TWorker& worker) {
    const std::lock_guard lock(worker.run->mutex);
    return worker.run->done;
  });
}

int TFitRunner::ThreadsAlive() {
  return threadsAlive.load();
}

void TFitRunner::Start(std::vector<std::vector<TCurvePoint>> curves, TModelSetup model,
                       TFitSetup request) {
  // A start while a fit is awaited is ignored, without a signal.
  if (run_ != nullptr) return;
  JoinEnded();
  auto run = std::make_shared<TRun>();
  run_ = run;
  ++threadsAlive;
  // The thread shares only the run with the window.
  std::jthread thread(
      [run, curves = std::move(curves), model = std::move(model), request = std::move(request)] {
        std::optional<TFitOutcome> outcome;
        std::string error;
        try {
          outcome = FitModel(curves, model, request, &run->cancel);
        } catch (const std::exception& e) {
          error = e.what();
        }
        {
          // Results and done change under one lock, so Poll never sees done without them.
          const std::lock_guard lock(run->mutex);
          run->outcome = std::move(outcome);
          run->error = std::move(error);
          run->done = true;
        }
        --threadsAlive;
      });
  workers_.push_back({run, std::move(thread)});
  poll_.start();
}

void TFitRunner::Cancel() {
  if (run_ == nullptr) return;
  run_->cancel = true;
  // Does not wait for the thread. Letting go of the run means that a result arriving later is not
  // reported, and a new fit can start at once.
  run_.reset();
  poll_.stop();
  emit Cancelled();
}

void TFitRunner::Poll() {
  if (run_ == nullptr) return;
  std::optional<TFitOutcome> outcome;
  std::string error;
  {
    const std::lock_guard lock(run_->mutex);
    if (!run_->done) return;
    outcome = std::move(run_->outcome);
    error = std::move(run_->error);
  }
  // Cleared before the signals, so a slot may call Start straight away.
  run_.reset();
  poll_.stop();
  if (outcome) {
    emit Finished(*outcome);
  } else {
    emit Failed(QString::fromStdString(error));
  }
}

}  // namespace tscsim
