#include "app/background_run.h"

#include "core/exp.h"

namespace tscsim {

// The view the run writes to: each operation becomes a call on the window's
// thread; a box the run waits for is a call it waits for. The calls refer to
// the window's view alone, since they may be carried out after this view,
// which lives on the run's thread, is gone.
class TBackgroundRun::TForwardingView : public TRunView {
 public:
  TForwardingView(TBackgroundRun& run, TRunView& target) : run_(run), target_(target) {}

  void ClearListing() override {
    run_.Post([&target = target_] { target.ClearListing(); });
  }
  void AddListingLine(const std::string& line) override {
    run_.Post([&target = target_, line] { target.AddListingLine(line); });
  }
  void ClearCurve() override {
    run_.Post([&target = target_] { target.ClearCurve(); });
  }
  void AddCurvePoint(const TCurvePoint& point) override {
    run_.Post([&target = target_, point] { target.AddCurvePoint(point); });
  }
  void ShowPeak(const TCurvePeak& peak) override {
    run_.Post([&target = target_, peak] { target.ShowPeak(peak); });
  }
  void ResetProgress() override {
    run_.Post([&target = target_] { target.ResetProgress(); });
  }
  void FillProgress() override {
    run_.Post([&target = target_] { target.FillProgress(); });
  }
  void ShowError(const std::string& message) override {
    run_.CallAndWait([&target = target_, message] { target.ShowError(message); });
  }

 private:
  TBackgroundRun& run_;
  TRunView& target_;
};

TBackgroundRun::TBackgroundRun(TRunView& view, TWork work, QObject* parent)
    : QObject(parent), view_(view) {
  connect(&poll_, &QTimer::timeout, this, [this] {
    const bool ended = Drain();
    emit Progressed();
    if (ended) {
      poll_.stop();
      thread_.join();
      QMetaObject::invokeMethod(this, &TBackgroundRun::Finished, Qt::QueuedConnection);
    }
  });
  thread_ = std::thread([this, work = std::move(work)] {
    TForwardingView forwarding(*this, view_);
    std::exception_ptr failure;
    try {
      work(forwarding, *this);
    } catch (const TRunCancelled&) {
    } catch (...) {
      failure = std::current_exception();
    }
    ReleaseExpThreadCache();
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    ended_ = true;
    changed_.notify_all();
  });
}

TBackgroundRun::~TBackgroundRun() {
  Cancel();
  while (!Drain()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || !calls_.empty(); });
  }
  if (thread_.joinable()) thread_.join();
}

void TBackgroundRun::Post(std::function<void()> call) {
  if (cancelled_) throw TRunCancelled();
  const std::lock_guard lock(mutex_);
  calls_.push_back({std::move(call), nullptr});
  changed_.notify_all();
}

void TBackgroundRun::CallAndWait(std::function<void()> call) {
  if (cancelled_) throw TRunCancelled();
  std::promise<void> done;
  std::future<void> returned = done.get_future();
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back({std::move(call), &done});
    changed_.notify_all();
  }
  returned.get();
}

bool TBackgroundRun::Drain() {
  for (;;) {
    TCall next;
    {
      const std::lock_guard lock(mutex_);
      if (calls_.empty()) return ended_;
      next = std::move(calls_.front());
      calls_.pop_front();
    }
    if (next.Done == nullptr) {
      next.Call();
      continue;
    }
    // A box the run would wait for is not shown once it is cancelled.
    try {
      if (!cancelled_) next.Call();
      next.Done->set_value();
    } catch (...) {
      next.Done->set_exception(std::current_exception());
    }
  }
}

bool TBackgroundRun::WaitFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (Drain()) {
      thread_.join();
      return true;
    }
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [this] { return ended_ || !calls_.empty(); })) {
      return false;
    }
  }
}

void TBackgroundRun::ContinueInBackground() {
  poll_.start(50);
}

}  // namespace tscsim
