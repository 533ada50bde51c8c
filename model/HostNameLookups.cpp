#include "model/HostNameLookups.h"

#include <pthread.h>

#include <system_error>
#include <thread>
#include <utility>

HostNameLookups::HostNameLookups(size_t maxThreads) : maxThreads(maxThreads > 0 ? maxThreads : 1) {}

HostNameLookups::~HostNameLookups() { Stop(std::chrono::milliseconds(100)); }

HostNameLookups& HostNameLookups::Shared() {
  // Never destroyed: a lookup may still return while the program exits.
  static auto* shared = new HostNameLookups();
  return *shared;
}

bool HostNameLookups::Queue(std::function<void()> job) {
  std::unique_lock<std::mutex> hold(state->mutex);
  state->jobs.push_back(std::move(job));
  if (state->threads >= maxThreads) return true;  // a running thread takes it in turn
  try {
    std::thread([shared = state] { Work(shared); }).detach();
    ++state->threads;
    return true;
  } catch (const std::system_error&) {
    if (state->threads > 0) return true;
    std::function<void()> dropped = std::move(state->jobs.back());
    state->jobs.pop_back();
    hold.unlock();  // what the job holds goes outside the lock
    return false;
  }
}

void HostNameLookups::Work(const std::shared_ptr<State>& state) {
  pthread_setname_np(pthread_self(), "krt-lookup");  // for top -H, debuggers and the tests
  std::unique_lock<std::mutex> hold(state->mutex);
  while (!state->jobs.empty()) {
    std::function<void()> job = std::move(state->jobs.front());
    state->jobs.pop_front();
    hold.unlock();
    job();
    job = nullptr;  // what it held goes before the lock is taken again
    hold.lock();
  }
  --state->threads;
  state->ended.notify_all();
}

bool HostNameLookups::Stop(std::chrono::milliseconds limit) {
  std::deque<std::function<void()>> dropped;
  std::unique_lock<std::mutex> hold(state->mutex);
  dropped.swap(state->jobs);
  const bool none = state->ended.wait_for(hold, limit, [this] { return state->threads == 0; });
  hold.unlock();
  return none;  // `dropped` lets go of what the jobs held, outside the lock
}

size_t HostNameLookups::GetThreadCount() const {
  std::lock_guard<std::mutex> hold(state->mutex);
  return state->threads;
}

size_t HostNameLookups::GetQueuedCount() const {
  std::lock_guard<std::mutex> hold(state->mutex);
  return state->jobs.size();
}
