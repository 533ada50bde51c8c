#include "link/HostNameLookups.h"

#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>

#include <exception>
#include <thread>
#include <utility>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/SockAddr.h"

std::atomic<HostNameLookups::Resolver> HostNameLookups::resolver{&HostNameLookups::ReverseLookup};

HostNameLookups::HostNameLookups(size_t maxThreads) : maxThreads(maxThreads > 0 ? maxThreads : 1) {}

HostNameLookups::~HostNameLookups() { Stop(std::chrono::milliseconds(100)); }

HostNameLookups& HostNameLookups::Shared() {
  // Never destroyed: a lookup may still return while the program exits.
  static auto* shared = new HostNameLookups();
  return *shared;
}

void HostNameLookups::Install() { KRTNetAddr::SetHostNameLookup(&HostNameLookups::LookUp); }

void HostNameLookups::LookUp(KRTNetAddr* address) {
  // The job holds a reference: the address outlives its owner's release
  // until its job has run or been dropped. Not queued: the name simply
  // stays unknown.
  KRTRef<KRTNetAddr> self = KRTRef<KRTNetAddr>::Share(address);
  Shared().Queue([self] {
    // Nobody holds the address but the job: its service is gone (a flood of
    // new senders lists and drops them by the thousand), and nobody will
    // show its name.
    if (self->GetRefCount() > 1) self->StoreHostName(resolver.load()(self.get()));
  });
}

std::string HostNameLookups::ReverseLookup(const KRTNetAddr* address) {
  sockaddr_storage storage;
  const socklen_t length = ToSockAddr(address, 0, &storage);
  char host[256];
  if (!length ||
      getnameinfo(reinterpret_cast<sockaddr*>(&storage), length, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
    return std::string();
  host[sizeof host - 1] = '\0';
  const std::string name(host);
  return name.substr(0, name.find('.'));
}

bool HostNameLookups::Queue(std::function<void()> job) {
  std::unique_lock<std::mutex> hold(state->mutex);
  state->jobs.push_back(std::move(job));
  if (state->threads >= maxThreads) return true;  // a running thread takes it in turn
  try {
    std::thread([shared = state] { Work(shared); }).detach();
    ++state->threads;
    return true;
  } catch (const std::exception&) {  // no thread, or no memory for one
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
