#include "app/analysis_window/fit_runner.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace tscsim {

namespace {
std::atomic<int> threadsAlive{0};
}

double FitProgressFraction(const TFitProgress& progress) {
  // Where each stage begins and ends on the way from 0 to 1.
  constexpr double Begin[] = {0, 0.6, 0.7}, End[] = {0.6, 0.7, 1};
  const auto stage = static_cast<std::size_t>(progress.Stage);
  const double part =
      progress.Total > 0 ? std::clamp(double(progress.Done) / progress.Total, 0.0, 1.0) : 0;
  return Begin[stage] + part * (End[stage] - Begin[stage]);
}

// What the fit's thread shares with the window: the cancel flag, how far it
// has come, and what it ends with.
struct TFitRunner::TRun : TFitObserver {
  std::atomic<bool> cancel{false};
  std::atomic<double> fraction{0};
  std::mutex mutex;
  bool done = false;
  std::optional<TFitOutcome> outcome;
  std::string error;

  void Progressed(const TFitProgress& progress) override {
    fraction = FitProgressFraction(progress);
  }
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
          outcome = FitModel(curves, model, request, &run->cancel, run.get());
        } catch (const std::exception& e) {
          error = e.what();
        }
        {
          const std::lock_guard lock(run->mutex);
          run->outcome = std::move(outcome);
          run->error = std::move(error);
          run->done = true;
        }
        --threadsAlive;
      });
  workers_.push_back({run, std::move(thread)});
  shownFraction_ = 0;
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
  bool done = false;
  {
    const std::lock_guard lock(run_->mutex);
    done = run_->done;
    if (done) {
      outcome = std::move(run_->outcome);
      error = std::move(run_->error);
    }
  }
  // How far it came, also where it ended before the last look.
  const double fraction = run_->fraction;
  if (fraction > shownFraction_) {
    shownFraction_ = fraction;
    emit Progressed(fraction);
  }
  if (!done) return;
  run_.reset();
  poll_.stop();
  if (outcome) {
    emit Finished(*outcome);
  } else {
    emit Failed(QString::fromStdString(error));
  }
}

}  // namespace tscsim
