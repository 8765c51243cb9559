#include "app/background_run.h"

#include <algorithm>
#include <utility>

#include "core/exp.h"

namespace tscsim {

namespace {

// A batch goes to the window at this size or age, whichever comes first: the
// window's thread then does little per line, and the bars still move smoothly.
constexpr std::size_t BatchItems = 4096;
constexpr std::chrono::milliseconds BatchAge(20);
// The clock is read after every item at first; while a stride of items takes
// less than ClockStrideAge, the next stride is twice as long, up to the most.
constexpr int MaxClockStride = 256;
constexpr std::chrono::milliseconds ClockStrideAge(1);

}  // namespace

// The view the run writes to: lines, points and peaks are gathered in a batch,
// every other operation becomes a call on the window's thread after the batch
// so far; a box the run waits for is a call it waits for. The calls refer to
// the window's view alone, since they may be carried out after this view,
// which lives on the run's thread, is gone.
class TBackgroundRun::TForwardingView : public TRunView {
 public:
  TForwardingView(TBackgroundRun& run, TBatchedRunView& target) : run_(run), target_(target) {}

  void ClearListing() override {
    run_.Post([&target = target_] { target.ClearListing(); });
  }
  void AddListingLine(const std::string& line) override {
    run_.CheckCancelled();
    run_.batch_.AddLine(line);
    run_.PostBatchWhenDue();
  }
  void ClearCurve() override {
    run_.Post([&target = target_] { target.ClearCurve(); });
  }
  void AddCurvePoint(const TCurvePoint& point) override {
    run_.CheckCancelled();
    run_.batch_.Points.push_back(point);
    run_.PostBatchWhenDue();
  }
  void ShowPeak(const TCurvePeak& peak) override {
    run_.CheckCancelled();
    run_.batch_.Peak = peak;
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
  TBatchedRunView& target_;
};

TBackgroundRun::TBackgroundRun(TBatchedRunView& view, TWork work, QObject* parent)
    : QObject(parent), view_(view) {
  connect(&poll_, &QTimer::timeout, this, &TBackgroundRun::Poll);
  thread_ = std::thread([this, work = std::move(work)] {
    TForwardingView forwarding(*this, view_);
    std::exception_ptr failure;
    batchStart_ = std::chrono::steady_clock::now();
    try {
      work(forwarding, *this);
    } catch (const TRunCancelled&) {
    } catch (...) {
      failure = std::current_exception();
    }
    // What the run gave before it stopped stays on show.
    PostBatch();
    ReleaseExpThreadCache();
    {
      const std::lock_guard lock(mutex_);
      failure_ = failure;
      ended_ = true;
      changed_.notify_all();
    }
    // The window need not wait for its next poll to see the end.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (poll_.isActive()) Poll();
        },
        Qt::QueuedConnection);
  });
}

void TBackgroundRun::Poll() {
  const bool ended = Drain();
  emit Progressed();
  if (ended) {
    poll_.stop();
    thread_.join();
    QMetaObject::invokeMethod(this, &TBackgroundRun::Finished, Qt::QueuedConnection);
  }
}

TBackgroundRun::~TBackgroundRun() {
  Cancel();
  while (!Drain()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || !calls_.empty(); });
  }
  if (thread_.joinable()) thread_.join();
}

void TBackgroundRun::CheckCancelled() const {
  if (cancelled_) throw TRunCancelled();
}

void TBackgroundRun::Post(std::function<void()> call) {
  CheckCancelled();
  PostBatch();
  Enqueue(std::move(call));
}

void TBackgroundRun::Enqueue(std::function<void()> call) {
  const std::lock_guard lock(mutex_);
  calls_.push_back({std::move(call), nullptr});
  changed_.notify_all();
}

void TBackgroundRun::PostBatch() {
  batchStart_ = std::chrono::steady_clock::now();
  if (batch_.Empty()) return;
  Enqueue([&target = view_, batch = std::exchange(batch_, TRunBatch())]() mutable {
    target.AddRunBatch(std::move(batch));
  });
}

void TBackgroundRun::PostBatchWhenDue() {
  if (batch_.Lines + batch_.Points.size() >= BatchItems) {
    PostBatch();
    return;
  }
  if (--untilClock_ > 0) return;
  // Items that come fast are timed in longer strides; a slow one at once.
  const auto now = std::chrono::steady_clock::now();
  clockStride_ = now - lastClock_ < ClockStrideAge ? std::min(2 * clockStride_, MaxClockStride) : 1;
  untilClock_ = clockStride_;
  lastClock_ = now;
  if (now - batchStart_ >= BatchAge) PostBatch();
}

void TBackgroundRun::CallAndWait(std::function<void()> call) {
  CheckCancelled();
  PostBatch();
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
