#include "common/OffGuiThread.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "common/OpenModalDialogs.h"

namespace {

// A job done within this needs no loop, no busy pointer, no flicker of
// disabled windows.
constexpr std::chrono::milliseconds kQuickJob{50};
// How often the loop looks whether the job has ended.
constexpr int kCheckMilliseconds = 20;

class JobState {
 public:
  void Finish(std::exception_ptr failure) {
    {
      std::lock_guard<std::mutex> hold(mutex);
      done = true;
      thrown = failure;
    }
    ended.notify_all();
  }
  bool WaitBriefly() {
    std::unique_lock<std::mutex> hold(mutex);
    return ended.wait_for(hold, kQuickJob, [this] { return done; });
  }
  bool IsDone() {
    std::lock_guard<std::mutex> hold(mutex);
    return done;
  }
  std::exception_ptr Thrown() {
    std::lock_guard<std::mutex> hold(mutex);
    return thrown;
  }

 private:
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr thrown;
};

// Runs the GUI's events in a loop of its own until the job has ended. The
// loop is left only while it is the one running: a dialog opened meanwhile
// (a tick's connect dialog) ends first.
// A handler run by the loop may throw: the toolkit then ends the loop and
// throws again out of it, and everything here is undone on the way out.
void RunLoopUntilDone(JobState& state) {
  const KRTOpenModalDialogs::JobWait counted;
  wxWindowDisabler disabled;
  wxBusyCursor busy;
  wxGUIEventLoop loop;
  wxTimer check;
  check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (state.IsDone() && loop.IsRunning()) loop.Exit();
  });
  check.Start(kCheckMilliseconds);
  if (!state.IsDone()) loop.Run();
  check.Stop();
}

// The job's thread, joined however the wait is left: the job uses the
// caller's frame, so it ends before the frame goes (and a thread left
// joinable would end the program).
class JoinedThread {
 public:
  template <typename Function>
  explicit JoinedThread(Function&& function) : thread(std::forward<Function>(function)) {}
  ~JoinedThread() {
    if (thread.joinable()) thread.join();
  }
  JoinedThread(const JoinedThread&) = delete;
  JoinedThread& operator=(const JoinedThread&) = delete;

 private:
  std::thread thread;
};

}  // namespace

void WaitForJob(const std::function<void()>& job) {
  JobState state;
  std::optional<JoinedThread> worker;
  try {
    worker.emplace([&] {
      std::exception_ptr failure;
      try {
        job();
      } catch (...) {
        failure = std::current_exception();
      }
      state.Finish(failure);
    });
  } catch (const std::system_error&) {
    job();  // no thread to be had: the job runs here, the windows wait
    return;
  }
  if (!state.WaitBriefly()) RunLoopUntilDone(state);
  worker.reset();  // the job has ended: its thread is joined
  if (std::exception_ptr failure = state.Thrown()) std::rethrow_exception(failure);
}
