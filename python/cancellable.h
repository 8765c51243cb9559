// Long work run so that Ctrl-C reaches it: on a worker thread with the GIL
// released, while the calling thread looks for signals every 50 ms (taking
// the GIL for that moment only) and on one sets the work's cancel flag.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tscsim::python {

inline constexpr std::chrono::milliseconds SignalCheckInterval{50};

// work() with the cancel flag it looks at; after a signal whose handler
// raised (KeyboardInterrupt) that exception is raised once the work has
// stopped, whatever the work returned or threw. tick, when given, is called
// with the GIL at each look (a progress display); what it raises cancels the
// work and is raised once it has stopped.
template <typename TWork>
auto RunCancellable(TWork&& work, std::atomic<bool>& cancel,
                    const std::function<void()>& tick = {}) -> decltype(work()) {
  using TResult = decltype(work());
  std::optional<TResult> result;
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false, interrupted = false;
  std::optional<pybind11::error_already_set> tickFailure;
  {
    pybind11::gil_scoped_release released;
    std::jthread worker([&] {
      try {
        result.emplace(work());
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      done = true;
      finished.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, SignalCheckInterval, [&] { return done; })) {
      if (interrupted) continue;
      lock.unlock();
      {
        pybind11::gil_scoped_acquire held;
        interrupted = PyErr_CheckSignals() != 0;
        if (!interrupted && tick && !tickFailure) {
          try {
            tick();
          } catch (pybind11::error_already_set& raised) {
            tickFailure.emplace(std::move(raised));
            cancel = true;
          }
        }
      }
      if (interrupted) cancel = true;
      lock.lock();
    }
  }
  if (interrupted) throw pybind11::error_already_set();
  if (tickFailure) throw std::move(*tickFailure);
  if (failure) std::rethrow_exception(failure);
  if (tick) tick();  // where the work ended
  return std::move(*result);
}

}  // namespace tscsim::python
