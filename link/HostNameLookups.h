#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class KRTNetAddr;

// A small pool of threads that run queued jobs, the reverse lookups of host
// names: a lookup can block for seconds where DNS does not answer, and a
// LAN of thousands of services must not make a thread (and its stack) for
// each. At most `maxThreads` run; the rest wait in order. A thread ends when
// the queue is empty, so an idle pool holds no thread, and no descriptor: a
// lookup's socket is its thread's while it runs, so that the lookups hold
// at most `maxThreads` descriptors, however many services are listed.
//
// The model keeps the names (KRTNetAddr::GetHostName); the network is the
// link's, which looks them up for it once Install has run.
class HostNameLookups {
 public:
  static constexpr size_t kMaxThreads = 4;

  explicit HostNameLookups(size_t maxThreads = kMaxThreads);
  // Stops with a short limit (see Stop).
  ~HostNameLookups();
  HostNameLookups(const HostNameLookups&) = delete;
  HostNameLookups& operator=(const HostNameLookups&) = delete;

  // Queues a job; false when no thread could run it (none runs and none
  // could be started): the job is dropped.
  bool Queue(std::function<void()> job);
  // Drops the jobs not started and waits up to `limit` for the running ones
  // to end; true when none runs then. A thread still in a lookup after the
  // limit ends on its own when the lookup returns: it holds only what its
  // job and the pool's shared state hold. Later jobs are queued as before.
  bool Stop(std::chrono::milliseconds limit);

  // The pool of the program's addresses (KRTNetAddr::GetHostName).
  static HostNameLookups& Shared();
  // Makes the model's addresses ask the shared pool for their names, each
  // address once (the remote control does, as it starts).
  static void Install();

 private:
  // Its tests put a stand-in for the system's lookup and count the
  // threads and the waiting jobs.
  friend class HostNameLookupsTestAccess;
  // What looks a name up: the system's reverse lookup unless a test puts a
  // stand-in here. Gives the first label of the name, or "" for none.
  using Resolver = std::string (*)(const KRTNetAddr* address);
  static std::atomic<Resolver> resolver;
  static std::string ReverseLookup(const KRTNetAddr* address);
  // Queues the lookup of `address` with the shared pool.
  static void LookUp(KRTNetAddr* address);

  struct State {
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::deque<std::function<void()>> jobs;
    size_t threads = 0;
  };
  static void Work(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state = std::make_shared<State>();
  size_t maxThreads;
};
