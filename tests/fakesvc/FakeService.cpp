#include "fakesvc/FakeService.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <memory>

#include "fakesvc/FakeServiceImpl.h"
#include "fakesvc/FakeSocket.h"
#include "link/CommandBuilder.h"
#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "link/KRTSock.h"
#include "model/BigEndian.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordBytes.h"
#include "model/RecordCodec.h"
#include "model/ServiceGroups.h"

namespace {

// A pass of the service thread never sleeps longer than this, so that a stop
// is seen soon even if a wake-up were lost.
constexpr int kMaxPollMs = 100;
// How long a test waits for the service thread to take work it handed over.
constexpr auto kPostTimeout = std::chrono::seconds(5);
// Garbage: a frame starts with 0xFF, so these bytes never pass the header check.
constexpr uint8_t kGarbageByte = 0x5A;
// The mixed flood: a round every so often, of so many requests of each kind.
constexpr auto kMixedRoundEvery = std::chrono::milliseconds(50);
// Each round thus holds at most 1 + 100 + 100 + 50 + 1 = 252 requests per connection, and a round
// comes up to 20 times a second.
constexpr size_t kMixedStatistics = 100;
constexpr size_t kMixedUnits = 100;
constexpr size_t kMixedPortStates = 50;

// A request of `type` about group `id`.
std::vector<uint8_t> GroupRequestFrame(uint16_t type, uint32_t id) {
  // The payload is the id in four big-endian bytes; id 7 gives 00 00 00 07.
  std::vector<uint8_t> payload(4);
  PutBigEndian(payload.data(), id, 4);
  return FakeService::MakeFrame(type, payload);
}

// What a fresh service reports until a test changes its model: version
// 2.2.0, four cores, anonymous logins allowed.
KRTDaemon* NewModel() { return new KRTDaemon(2, 2, 0, 1, 0, 4, 0, 0, 0, 0, std::string()); }

}  // namespace

// The later members read this->options, the member the parameter was moved into, not the
// moved-from parameter, so options must be declared ahead of them; the settings taken from options
// are only starting values that the setters below change later.
FakeService::Impl::Impl(FakeServiceOptions options)
    : options(std::move(options)),
      model(KRTRef<KRTDaemon>::Adopt(NewModel())),
      recorder(this->options.keepFrames, this->options.keepFrame),
      loginAnswer(this->options.loginAnswer),
      loginDelayMs(this->options.loginDelayMs),
      writeMode(this->options.writeMode),
      tcpDaemonRecords(this->options.tcpDaemonRecords),
      silent(this->options.silent),
      garbage(this->options.garbage),
      reading(this->options.reading),
      announcePort(this->options.announcePort) {}

// Stop joins the thread here, so it can no longer touch members while they are being destroyed.
FakeService::Impl::~Impl() { Stop(); }

bool FakeService::Impl::Start() {
  // A joinable thread means Start already succeeded, so a second Start fails rather than opening a
  // second set of sockets.
  if (thread.joinable()) return false;
  listenFd = FakeListen(options.bindAddress, options.tcpPort, options.receiveBufferBytes);
  {
    // udpFd is guarded because Announce can also run on a test thread through
    // FakeService::Announce.
    std::lock_guard<std::mutex> hold(udpMutex);
    udpFd = FakeDatagramSocket(options.bindAddress);
  }
  // Any socket that failed ends the start; Stop closes whichever ones did open and leaves the
  // service not running.
  if (wake.GetHandle() < 0 || listenFd < 0 || udpFd < 0) {
    Stop();
    return false;
  }
  // The port is read back from the listening socket and given to the model, so what the service
  // reports matches the socket actually bound.
  tcpPort = FakeBoundPort(listenFd);
  model->SetTcpPort(tcpPort);
  // These are set before the thread starts: running lets Post accept tasks at once, and the first
  // announce is due on the very first pass because nextAnnounce equals startedAt.
  stopping = false;
  startedAt = Clock::now();
  nextAnnounce = startedAt;
  running = true;
  thread = std::thread([this] { Run(); });
  return true;
}

// The order matters: the stop flag and the wake come first so the thread leaves its poll, and only
// once it has been joined are the connections and sockets it owns closed.
void FakeService::Impl::Stop() {
  stopping = true;
  Wake();
  if (thread.joinable()) thread.join();
  running = false;
  connections.clear();
  FakeClose(listenFd);
  {
    std::lock_guard<std::mutex> hold(udpMutex);
    FakeClose(udpFd);
  }
  std::lock_guard<std::mutex> hold(taskMutex);
  // Destroying a packaged task that never ran makes its future ready with a broken promise, so a
  // Post waiting on it returns at once instead of after five seconds.
  tasks.clear();  // releases any caller still waiting
}

void FakeService::Impl::Wake() { wake.Signal(); }

// Not running, the task is dropped and Post returns at once. Otherwise it waits at most
// kPostTimeout; on a timeout Post returns anyway and the task may still run later, so a task must
// not capture anything that dies with the caller.
void FakeService::Impl::Post(std::function<void()> task) {
  std::future<void> done;
  {
    std::lock_guard<std::mutex> hold(taskMutex);
    if (!running) return;
    tasks.emplace_back(std::move(task));
    done = tasks.back().get_future();
  }
  Wake();
  done.wait_for(kPostTimeout);
}

// The queue is swapped out under the lock and run outside it, so test threads can post meanwhile;
// what they post lands in the next pass.
void FakeService::Impl::RunTasks() {
  std::vector<std::packaged_task<void()>> ready;
  {
    std::lock_guard<std::mutex> hold(taskMutex);
    ready.swap(tasks);
  }
  for (auto& task : ready) task();
}

// pollSet holds the wake handle at index 0, the listener at 1 and connection i at i + 2;
// connections are neither added nor removed between Poll and the loop below, which keeps those
// indexes aligned.
void FakeService::Impl::Run() {
  while (!stopping) {
    RunTasks();
    RunTimers(Clock::now());
    FlushAll();
    const Clock::time_point now = Clock::now();
    Poll(PollTimeoutMs(now), now);
    {
      // Taken after the wait: what a peer sent after the switch changed is
      // read with the switch as it is now.
      std::lock_guard<std::mutex> hold(slowMutex);
      slowNow = slowSet;
    }
    size_t before = connections.size();
    for (size_t i = 0; i < before; ++i) {
      FakeConnection& connection = *connections[i];
      short events = pollSet[i + 2].revents;
      // A peer gone (a reset) hears nothing more; what its system took
      // before is read and handled all the same, as a service's reads find
      // it before they find the reset.
      if (events & (POLLHUP | POLLERR)) connection.NotePeerGone();
      // Nothing more is read while earlier frames are still being handled, so a connection works
      // through what it has before it takes more.
      if (!connection.Working() && (events & (POLLIN | POLLHUP | POLLERR))) ReadFrom(connection);
      WorkThrough(connection, Clock::now());
      // A connection closes only once its reading has ended and every frame it read has been
      // handled.
      if (connection.ReadEnded() && !connection.Working()) connection.Close();
    }
    // Accepting after the loop appends new connections behind the ones that have poll entries;
    // they get their own entries in the next pass.
    if (pollSet[1].revents & POLLIN) AcceptAll();
    for (auto& connection : connections) {
      // Answers held back by delays are released first, so anything now due is sent in this same
      // pass.
      ReleaseAnswers(*connection, Clock::now());
      if (HasAnswersWaiting(*connection) && !connection->IsClosed()) SendAnswers(*connection);
    }
    FlushAll();
    RemoveClosed();
    NoteUnread();
  }
  // Closing and removing everything at the end makes the recorder count each remaining connection
  // as closed.
  for (auto& connection : connections) connection->Close();
  RemoveClosed();
}

// Sums the bytes the system holds unread for every open connection; a failing ioctl counts as
// zero. The total is left in unreadBytes for test threads to read.
void FakeService::Impl::NoteUnread() {
  size_t bytes = 0;
  for (const auto& connection : connections) {
    int held = 0;
    if (!connection->IsClosed() && ioctl(connection->Fd(), FIONREAD, &held) == 0 && held > 0) bytes += size_t(held);
  }
  unreadBytes = bytes;
}

// An announce interval of zero or less turns announcements off; a silent service still moves the
// timer on, so turning silence off does not cause a burst.
void FakeService::Impl::RunTimers(Clock::time_point now) {
  int interval = options.announceIntervalMs;
  if (interval > 0 && now >= nextAnnounce) {
    if (!silent) Announce();
    nextAnnounce = now + std::chrono::milliseconds(interval);
  }
  const auto recordInterval = std::chrono::milliseconds(options.tcpDaemonRecordIntervalMs);
  for (auto& connection : connections) {
    if (connection->loginDue && now >= *connection->loginDue) {
      // The due time is cleared before answering, so each scheduled login is answered once.
      connection->loginDue.reset();
      if (!silent) AnswerLogin(*connection);
    }
    if (tcpDaemonRecords && connection->loggedIn && now >= connection->nextDaemonRecord) {
      QueueFrame(*connection, DaemonRecordFrame(), true);
      // With a record interval of 0 a logged-in connection gets a daemon record on every pass.
      connection->nextDaemonRecord = now + recordInterval;
    }
  }
  RunFlood(now);
  RunMixedFlood(now);
  RunUnitFlood();
  RunUnaskedAnswers(now);
  RunUnaskedUnitDetails(now);
  RunRelays(now);
}

// Pretends another controller flips a group at relaysPerSecond. A rate change restarts the
// schedule from now; 4 per second gives one every 250 ms. Groups are taken round-robin through
// nextRelayGroup.
void FakeService::Impl::RunRelays(Clock::time_point now) {
  const int perSecond = relaysPerSecond;
  if (perSecond != relaysPerSecondNow) {
    relaysPerSecondNow = perSecond;
    nextRelay = now;
  }
  if (perSecond <= 0 || now < nextRelay) return;
  nextRelay = now + std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / perSecond;
  const std::vector<KRTRef<KRTUnitGroup>> groups = ShareUnitGroups(*model);
  if (groups.empty()) return;
  const KRTUnitGroup* group = groups[nextRelayGroup++ % groups.size()].get();
  // What another controller would ask: the group's other state.
  const uint16_t type = group->IsRunning() ? kKRTMsgStopUnitGroup : kKRTMsgStartUnitGroup;
  std::vector<uint8_t> id(4);
  PutBigEndian(id.data(), group->GetId(), 4);
  const std::vector<uint8_t> frame = MakeFrame(type, id);
  // The other controller is made once, on the model with an empty address, and reused for every
  // later relay.
  if (!otherController) {
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr());
    otherController =
        KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(model.get(), address.get(), nullptr, 0));
  }
  // The model is changed first and the same frame is then queued to each logged-in connection.
  // Queued as the service's own, a silent service sends nothing, yet the model still changes.
  ApplyCommand(frame, otherController.get());
  for (auto& connection : connections)
    if (connection->loggedIn && !connection->IsClosed()) QueueFrame(*connection, frame, true);
}

// At each tick one group, taken round-robin, sends its statistics and a start or stop matching its
// present state to each logged-in connection, without having been asked. These are not the
// service's own frames, so silence does not stop them.
void FakeService::Impl::RunUnaskedAnswers(Clock::time_point now) {
  if (unaskedInterval == Clock::duration::zero() || now < nextUnasked) return;
  nextUnasked = now + unaskedInterval;
  const std::vector<KRTRef<KRTUnitGroup>> groups = ShareUnitGroups(*model);
  if (groups.empty()) return;
  KRTUnitGroup* group = groups[nextUnaskedGroup++ % groups.size()].get();
  const uint16_t relayed = group->IsRunning() ? kKRTMsgStartUnitGroup : kKRTMsgStopUnitGroup;
  for (auto& connection : connections) {
    if (!connection->loggedIn || connection->IsClosed()) continue;
    QueueFrame(*connection, BuildFrame(kKRTMsgStatistics, group), false);
    QueueFrame(*connection, BuildFrame(relayed, group), false);
  }
}

// At each tick the first unaskedUnitsEach units of every group are built, each group under its
// lock, as PTP or NTP details by the group's kind, and the same frames go to each logged-in
// connection.
void FakeService::Impl::RunUnaskedUnitDetails(Clock::time_point now) {
  if (unaskedUnitsInterval == Clock::duration::zero() || now < nextUnaskedUnits) return;
  nextUnaskedUnits = now + unaskedUnitsInterval;
  std::vector<std::vector<uint8_t>> frames;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(*model)) {
    KRTLock hold(group.get());
    const uint16_t type = group->GetKind() == kKRTKindPTP ? kKRTMsgPTPUnitDetails : kKRTMsgNTPUnitDetails;
    for (size_t i = 0; i < std::min<size_t>(unaskedUnitsEach, group->GetUnitCount()); ++i)
      frames.push_back(BuildFrame(type, group->GetUnit(i)));
  }
  for (auto& connection : connections) {
    if (!connection->loggedIn || connection->IsClosed()) continue;
    for (const auto& frame : frames) QueueFrame(*connection, frame, false);
  }
}

// Sends floodFrame once per floodInterval to each logged-in, open connection that is not blocked.
// Catching up is capped: at a 1 ms interval and three seconds late, one pass sends 1000 rounds and
// then skips the rest.
void FakeService::Impl::RunFlood(Clock::time_point now) {
  if (floodFrame.empty()) return;
  // At most this many a pass: a pass that came late does not make up for
  // all of it at once.
  constexpr int kMostAPass = 1000;
  for (int pass = 0; pass < kMostAPass && now >= nextFlood; ++pass) {
    for (auto& connection : connections) {
      if (!connection->loggedIn || connection->IsClosed() || connection->Blocked()) continue;
      // Sent raw, so the garbage setting never changes the flood's requests; floodSent counts one
      // per connection per frame.
      QueueFrame(*connection, floodFrame, false, true);
      ++floodSent;
    }
    nextFlood += floodInterval;
  }
  if (now >= nextFlood) nextFlood = now + floodInterval;
}

// Worked example: with nextMixedRound at 100 ms and now at 230 ms, adding 50 ms gives 150, still
// not after now, so the next round is set to 280 ms.
void FakeService::Impl::RunMixedFlood(Clock::time_point now) {
  if (!mixedFlood || now < nextMixedRound) return;
  // A late pass asks one round, not all it missed.
  nextMixedRound += kMixedRoundEvery;
  if (nextMixedRound <= now) nextMixedRound = now + kMixedRoundEvery;
  const std::vector<std::vector<uint8_t>> round = MixedFloodRound();
  for (auto& connection : connections) {
    if (!connection->loggedIn || connection->IsClosed() || connection->Blocked()) continue;
    for (const auto& frame : round) QueueFrame(*connection, frame, false, true);
    floodSent += round.size();
  }
}

// With no groups a round is just the all-groups request and the configuration request. The
// round-robin positions (mixedStatisticsGroup, mixedUnitGroup, mixedUnit, mixedPortStatesGroup)
// are members, so each round goes on where the last one stopped.
std::vector<std::vector<uint8_t>> FakeService::Impl::MixedFloodRound() {
  std::vector<std::vector<uint8_t>> frames{MakeFrame(kKRTMsgRequestAllUnitGroups)};
  const std::vector<KRTRef<KRTUnitGroup>> groups = ShareUnitGroups(*model);
  if (!groups.empty()) {
    for (size_t i = 0; i < kMixedStatistics; ++i)
      frames.push_back(
          GroupRequestFrame(kKRTMsgRequestStatistics, groups[mixedStatisticsGroup++ % groups.size()]->GetId()));
    // Each group's units in turn; a group of none is passed over, and a
    // model of such groups alone asks about no unit.
    size_t units = 0;
    // passed counts groups skipped in a row and is reset by any unit asked; the loop ends after
    // groups.size() + 1 skips, so three groups with no units end after four skips with no unit
    // asked.
    for (size_t passed = 0; units < kMixedUnits && passed <= groups.size();) {
      KRTUnitGroup* group = groups[mixedUnitGroup % groups.size()].get();
      KRTLock hold(group);
      if (mixedUnit >= group->GetUnitCount()) {
        ++mixedUnitGroup;
        mixedUnit = 0;
        ++passed;
        continue;
      }
      passed = 0;
      const uint16_t type =
          group->GetKind() == kKRTKindPTP ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
      std::vector<uint8_t> frame = BuildFrame(type, group->GetUnit(mixedUnit++));
      // A frame that failed to build is left out but still counts toward kMixedUnits, so a round
      // never asks about more than that many units.
      if (!frame.empty()) frames.push_back(std::move(frame));
      ++units;
    }
    // Port-state requests go round-robin over the PTP groups; with none, over every group, so ptp
    // is never empty here because groups is not.
    std::vector<uint32_t> ptp;
    for (const KRTRef<KRTUnitGroup>& group : groups) {
      KRTLock hold(group.get());
      if (group->GetKind() == kKRTKindPTP) ptp.push_back(group->GetId());
    }
    if (ptp.empty())
      for (const KRTRef<KRTUnitGroup>& group : groups) ptp.push_back(group->GetId());
    for (size_t i = 0; i < kMixedPortStates; ++i)
      frames.push_back(GroupRequestFrame(kKRTMsgRequestPortStateCounts, ptp[mixedPortStatesGroup++ % ptp.size()]));
  }
  frames.push_back(MakeFrame(kKRTMsgRequestConfiguration));
  return frames;
}

// Each pass, a connection with nothing left to write gets unit-detail requests from its own
// position in unitRequests until at least 64 KiB are queued; the last frame may cross that mark.
// The position wraps at the end of the list.
void FakeService::Impl::RunUnitFlood() {
  if (unitRequests.empty()) return;
  // A batch a pass, once the last one has been written: as fast as the
  // socket takes them, and never more waiting than a batch.
  constexpr size_t kBatchBytes = 65536;
  for (auto& connection : connections) {
    if (!connection->loggedIn || connection->IsClosed() || connection->HasOutput()) continue;
    for (size_t bytes = 0; bytes < kBatchBytes; ++floodSent) {
      const std::vector<uint8_t>& frame = unitRequests[connection->nextUnitRequest];
      // For a readdressed flood each request is also noted in unansweredUnits, with the asked and
      // other values, so its answer can be checked later; at 1 << 20 entries the oldest note is
      // dropped.
      if (!unitRequestsAsked.empty() && unitRequestsAsked[connection->nextUnitRequest].asked != 0) {
        const AskedUnit& asked = unitRequestsAsked[connection->nextUnitRequest];
        constexpr size_t kMostUnanswered = 1 << 20;
        if (connection->unansweredUnits.size() == kMostUnanswered) connection->unansweredUnits.pop_front();
        connection->unansweredUnits.emplace_back(asked.asked, asked.other);
      }
      connection->nextUnitRequest = (connection->nextUnitRequest + 1) % unitRequests.size();
      QueueFrame(*connection, frame, false, true);
      bytes += frame.size();
    }
  }
}

// Runs on the service thread, by way of SetUnitDetailsFlood. Every connection restarts at the
// first request and forgets its noted units, since positions into the old list mean nothing in the
// new one.
void FakeService::Impl::SetUnitFlood(FakeUnitFlood flood) {
  unitRequestsAsked.clear();
  if (flood == FakeUnitFlood::kOff)
    unitRequests.clear();
  else if (flood == FakeUnitFlood::kMixedReaddressed)
    unitRequests = ReaddressedRequestFrames(unitRequestsAsked);
  else
    unitRequests = UnitRequestFrames(flood);
  for (auto& connection : connections) {
    connection->nextUnitRequest = 0;
    connection->unansweredUnits.clear();
  }
}

// kPTP asks every unit as PTP, kMixed by each group's kind and anything else as NTP. Each group is
// locked while its units are read, and the list stops at 65536 frames; frames that failed to build
// are left out.
std::vector<std::vector<uint8_t>> FakeService::Impl::UnitRequestFrames(FakeUnitFlood flood) const {
  constexpr size_t kMostRequests = 65536;
  std::vector<std::vector<uint8_t>> frames;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(*model)) {
    KRTLock hold(group.get());
    const bool ptp =
        flood == FakeUnitFlood::kPTP || (flood == FakeUnitFlood::kMixed && group->GetKind() == kKRTKindPTP);
    const uint16_t type = ptp ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
    for (size_t u = 0; u < group->GetUnitCount() && frames.size() < kMostRequests; ++u) {
      std::vector<uint8_t> frame = BuildFrame(type, group->GetUnit(u));
      if (!frame.empty()) frames.push_back(std::move(frame));
    }
  }
  return frames;
}

// The wait is the earliest deadline, capped at kMaxPollMs. Anything that must happen now sets due
// to now, so poll returns at once. Because of the ceil a wait of 2.3 ms becomes 3 ms, which never
// wakes before the deadline. A pending relay rate change counts as due now.
int FakeService::Impl::PollTimeoutMs(Clock::time_point now) const {
  Clock::time_point due = now + std::chrono::milliseconds(kMaxPollMs);
  if (options.announceIntervalMs > 0) due = std::min(due, nextAnnounce);
  if (!floodFrame.empty()) due = std::min(due, nextFlood);
  if (mixedFlood) due = std::min(due, nextMixedRound);
  if (relaysPerSecond > 0) due = std::min(due, relaysPerSecond != relaysPerSecondNow ? now : nextRelay);
  const uint64_t socketRate = socketBytesPerSecond;
  for (const auto& connection : connections) {
    if (HasAnswersWaiting(*connection)) due = now;
    if (connection->frontDone) due = std::min(due, *connection->frontDone);
    if (auto held = connection->heldAnswers.NextDue()) due = std::min(due, *held);
    if (!connection->lateAnswers.empty()) due = std::min(due, connection->lateAnswers.front().first);
    if (!unitRequests.empty() && connection->loggedIn && !connection->HasOutput()) due = now;
    if (connection->loginDue) due = std::min(due, *connection->loginDue);
    // These two deadlines are only weighed inside the connection loop, so with no connection they
    // do not shorten the wait; the 100 ms cap still bounds it.
    if (unaskedInterval != Clock::duration::zero()) due = std::min(due, nextUnasked);
    if (unaskedUnitsInterval != Clock::duration::zero()) due = std::min(due, nextUnaskedUnits);
    if (tcpDaemonRecords && connection->loggedIn) due = std::min(due, connection->nextDaemonRecord);
    if (auto write = connection->NextWrite()) due = std::min(due, *write);
    // A reader held back by its socket's rate wakes for its next byte.
    if (reading && !connection->Working() && !connection->MayRead(now, socketRate))
      due = std::min(due, connection->NextRead(now, socketRate));
  }
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
  return int(std::max<decltype(wait)>(wait, 0));
}

void FakeService::Impl::Poll(int timeoutMs, Clock::time_point now) {
  // One entry is pushed for every connection, even one with nothing to wait for, so that entry i +
  // 2 stays connection i.
  pollSet.assign(2, pollfd{-1, 0, 0});
  pollSet[0] = {wake.GetHandle(), POLLIN, 0};
  pollSet[1] = {listenFd, POLLIN, 0};
  const uint64_t socketRate = socketBytesPerSecond;
  for (const auto& connection : connections) {
    // A connection whose socket's rate lets it read nothing yet is not asked
    // either: what waits would end every wait at once.
    const bool reads = reading && !connection->Working() && connection->MayRead(now, socketRate);
    short events = reads ? POLLIN : 0;
    if (connection->Blocked()) events |= POLLOUT;
    // A connection at work on what it read, or not read at all, is not
    // asked about until it reads again: a peer's hang-up would end every
    // wait at once meanwhile. Like a service busy elsewhere, it reads what
    // its system took once it reads again, and only then learns that the
    // peer has gone.
    const int fd = events == 0 ? -1 : connection->Fd();
    pollSet.push_back({fd, events, 0});
  }
  // On a failed poll (such as one interrupted by a signal) all revents are cleared, so the pass
  // acts as if nothing was ready.
  if (poll(pollSet.data(), pollSet.size(), timeoutMs) < 0) {
    for (auto& entry : pollSet) entry.revents = 0;  // EINTR: nothing is ready
  }
  if (pollSet[0].revents & POLLIN) wake.Drain();
}

// Accepts until FakeAccept fails. Each connection gets the next number and a remote connection on
// the model at the peer's address, and it is counted as opened.
void FakeService::Impl::AcceptAll() {
  sockaddr_storage peer;
  for (int fd; (fd = FakeAccept(listenFd, &peer)) >= 0;) {
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr());
    KRTSock::FromSockAddr(peer, address.get(), nullptr);
    auto link = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(model.get(), address.get(), nullptr, 0));
    connections.push_back(std::make_unique<FakeConnection>(fd, nextNumber++, std::move(link), options.byteGapMs,
                                                                 options.acksAtOnce));
    recorder.ConnectionOpened();
    // With the kClose answer the connection is still accepted and counted before it is closed;
    // RemoveClosed counts it as closed later in the same pass.
    if (loginAnswer == FakeLoginAnswer::kClose) connections.back()->Close();
  }
}

// Does nothing while reading is off. Each complete frame the connection hands over is copied into
// its unhandled list, at the socket read rate in effect, and workedUntil is set to the time the
// read ended.
void FakeService::Impl::ReadFrom(FakeConnection& connection) {
  if (!reading) return;
  auto onFrame = [&](const uint8_t* frame, size_t length) { connection.unhandled.emplace_back(frame, frame + length); };
  connection.Receive(onFrame, Clock::now(), socketBytesPerSecond);
  connection.workedUntil = Clock::now();
}

// EndPass is called on every connection, closed ones too. Only bytes that really went out are
// added to writtenBytes. A peer found gone is not closed here: Run first reads what it left. A
// connection marked closeWhenFlushed closes once its output is empty.
void FakeService::Impl::FlushAll() {
  const auto now = Clock::now();
  for (auto& connection : connections) {
    connection->EndPass();
    if (connection->IsClosed()) continue;
    const uint64_t before = connection->Written();
    const bool peerThere = connection->Flush(now);
    writtenBytes += connection->Written() - before;
    if (!peerThere) connection->NotePeerGone();  // read what it left, then close
    else if (connection->closeWhenFlushed && !connection->HasOutput()) connection->Close();
  }
}

// Closed connections are moved to the end and removed; the tail is only counted, never
// dereferenced, since remove_if leaves its elements in an unspecified state.
void FakeService::Impl::RemoveClosed() {
  auto gone = std::remove_if(connections.begin(), connections.end(),
                             [](const std::unique_ptr<FakeConnection>& c) { return c->IsClosed(); });
  for (auto it = gone; it != connections.end(); ++it) recorder.ConnectionClosed();
  connections.erase(gone, connections.end());
}

// own marks the service's own frames, which a silent service drops. raw frames, and all frames
// while garbage is off, go out unchanged; otherwise a 12-byte frame becomes twelve kGarbageByte
// bytes.
void FakeService::Impl::QueueFrame(FakeConnection& connection, std::vector<uint8_t> frame, bool own, bool raw) {
  if (own && silent) return;
  if (raw || !garbage) {
    connection.Queue(std::move(frame), writeMode);
    return;
  }
  // Bytes of the frame's length whose first marker is wrong.
  connection.Queue(std::vector<uint8_t>(frame.size(), kGarbageByte), writeMode);
}

void FakeService::Impl::QueueToAll(const std::vector<uint8_t>& frame, bool own, bool raw) {
  for (auto& connection : connections) {
    if (!connection->IsClosed()) QueueFrame(*connection, frame, own, raw);
  }
}

// The sender itself is passed over, and so are connections that have not logged in.
void FakeService::Impl::QueueToOthers(const FakeConnection& sender, const std::vector<uint8_t>& frame) {
  for (auto& connection : connections) {
    if (connection.get() != &sender && connection->loggedIn && !connection->IsClosed())
      QueueFrame(*connection, frame, true);
  }
}

// With sayingSo, every open connection gets a disconnect frame (not own, so even a silent service
// sends it) and closes once that has been written; without it, every connection closes at once
// with nothing sent.
void FakeService::Impl::CloseAll(bool sayingSo) {
  if (sayingSo) QueueToAll(MakeFrame(kKRTMsgDisconnect), false);
  for (auto& connection : connections) {
    if (sayingSo) connection->closeWhenFlushed = true;
    else connection->Close();
  }
}

// The buffer is thread_local, so the service thread and any other thread building frames never
// share one.
std::vector<uint8_t> FakeService::Impl::BuildFrame(uint16_t type, KRTDefClass* payload) {
  // Built in a buffer of the largest frame's size, kept by the thread, and
  // queued at its own size: a fresh 64 KiB a frame, kept while the frame
  // waits, made a download of thousands of groups slow under the sanitizers.
  thread_local std::vector<uint8_t> scratch(kKRTFrameBufferSize);
  // BuildCommandFrame gives the length it wrote; a length of 0 yields an empty vector, which
  // callers leave unsent.
  const size_t length = BuildCommandFrame(scratch.data(), type, payload);
  return std::vector<uint8_t>(scratch.begin(), scratch.begin() + std::ptrdiff_t(length));
}

// Sends one daemon record by UDP to announcePort, at announceAddress or, when that is empty, at
// the loopback address that goes with the bind address. A port of 0 sends nothing. The result is
// true only if the whole datagram went out.
bool FakeService::Impl::Announce() {
  const uint16_t port = announcePort;
  if (port == 0) return false;
  sockaddr_storage target;
  std::string address = options.announceAddress.empty() ? FakeLoopbackFor(options.bindAddress)
                                                         : options.announceAddress;
  socklen_t length = FakeSockAddr(address, port, &target);
  std::vector<uint8_t> frame = DaemonRecordFrame();
  std::lock_guard<std::mutex> hold(udpMutex);
  // Checked under the lock, since Stop may have closed the socket after this call began.
  if (udpFd < 0 || length == 0) return false;
  return sendto(udpFd, frame.data(), frame.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target),
                length) == ssize_t(frame.size());
}

// The public face.

FakeService::FakeService() : FakeService(FakeServiceOptions()) {}
// The service does not start until Start is called.
FakeService::FakeService(FakeServiceOptions options) : impl(std::make_unique<Impl>(std::move(options))) {}
FakeService::~FakeService() = default;

bool FakeService::Start() { return impl->Start(); }
void FakeService::Stop() { impl->Stop(); }
bool FakeService::IsRunning() const { return impl->running; }
uint16_t FakeService::TcpPort() const { return impl->tcpPort; }
const std::string& FakeService::BindAddress() const { return impl->options.bindAddress; }
KRTDaemon* FakeService::Model() const { return impl->model.get(); }

void FakeService::SetLoginAnswer(FakeLoginAnswer answer, int delayMs) {
  impl->loginDelayMs = delayMs;
  impl->loginAnswer = answer;
}
void FakeService::SetWriteMode(FakeWriteMode mode) { impl->writeMode = mode; }
// Setters that change how long the thread should wait call Wake, so its poll ends and the timeout
// is worked out again with the new value.
void FakeService::SetTcpDaemonRecords(bool on) {
  impl->tcpDaemonRecords = on;
  impl->Wake();
}
void FakeService::SetSilent(bool on) { impl->silent = on; }
void FakeService::SetGarbage(bool on) { impl->garbage = on; }
void FakeService::SetFixedRates(uint64_t sentPerSecond, uint64_t receivedPerSecond) {
  impl->sentPerSecond = sentPerSecond;
  impl->receivedPerSecond = receivedPerSecond;
}

void FakeService::SetReadRate(uint64_t bytesPerSecond) { impl->readBytesPerSecond = bytesPerSecond; }

// The wake lets a connection held back by the old rate be polled again at once under the new one.
void FakeService::SetSocketReadRate(uint64_t bytesPerSecond) {
  impl->socketBytesPerSecond = bytesPerSecond;
  impl->Wake();
}

void FakeService::SetKeepAfterGoodbye(bool on) { impl->keepAfterGoodbye = on; }

void FakeService::SetRelayedStartsAndStops(int perSecond) {
  // Negative rates become 0, which turns relays off.
  impl->relaysPerSecond = std::max(perSecond, 0);
  impl->Wake();
}

void FakeService::DropFramesFor(std::chrono::milliseconds span) {
  // Kept as the end of the span in ticks of Impl::Clock.
  impl->dropUntil = (Impl::Clock::now() + span).time_since_epoch().count();
}

size_t FakeService::DroppedFrames() const { return impl->dropped; }

void FakeService::AnswerNothingFor(std::chrono::milliseconds span) {
  impl->answerNothingUntil = (Impl::Clock::now() + span).time_since_epoch().count();
}

size_t FakeService::UnreadBytes() const { return impl->unreadBytes; }

// Counts afresh on the service thread; if the service is not running or the post runs out of time,
// the last noted count is returned.
size_t FakeService::UnreadBytesNow() const {
  impl->Post([this] { impl->NoteUnread(); });
  return impl->unreadBytes;
}

// If the service is not running, the task never runs and this default message is returned.
std::string FakeService::WhatIsLeft() const {
  // Shared: a look that comes after the post's wait ran out writes here.
  auto left = std::make_shared<std::string>("the test service did not look in time");
  impl->Post([this, left] { *left = impl->WhatIsLeft(); });
  return *left;
}

// Reports the first open connection that still has something pending, checking in this order:
// unread system bytes, frames not handled, bytes to write, held-back answers, answers to send. An
// empty string means nothing is left on any connection.
std::string FakeService::Impl::WhatIsLeft() const {
  for (const auto& connection : connections) {
    if (connection->IsClosed()) continue;
    const std::string which = "connection " + std::to_string(connection->Number()) + ": ";
    int held = 0;
    if (ioctl(connection->Fd(), FIONREAD, &held) == 0 && held > 0)
      return which + std::to_string(held) + " bytes unread in its system";
    if (connection->Working()) return which + "frames read and not handled";
    if (connection->HasOutput()) return which + "bytes to write";
    if (!connection->lateAnswers.empty() || !connection->heldAnswers.IsEmpty()) return which + "answers held back";
    if (HasAnswersWaiting(*connection)) return which + "answers to send";
  }
  return std::string();
}
uint64_t FakeService::HandledBytes() const { return impl->handledBytes; }
uint64_t FakeService::WrittenBytes() const { return impl->writtenBytes; }
void FakeService::SetAnswerDelay(std::chrono::milliseconds least, std::chrono::milliseconds most) {
  impl->answerDelay.Set(least, most);
}

void FakeService::SetLateStatistics(uint32_t id, std::chrono::milliseconds late) {
  impl->lateGroup = id;
  impl->lateByMs = late.count();
}
void FakeService::SetStatisticsAnswers(bool on) { impl->statisticsAnswers = on; }
void FakeService::SetUnitDetailsAnswers(bool on) { impl->unitDetailsAnswers = on; }

// Posted so the interval, count and first due time change together on the service thread. A rate
// of 0 or less turns these off; 4 per second gives one every 250 ms, the first due on the next
// pass.
void FakeService::SetUnaskedUnitDetails(int perSecond, size_t unitsEach) {
  impl->Post([this, perSecond, unitsEach] {
    impl->unaskedUnitsInterval = perSecond <= 0 ? Impl::Clock::duration::zero()
                                                : std::chrono::duration_cast<Impl::Clock::duration>(
                                                      std::chrono::seconds(1)) / perSecond;
    impl->unaskedUnitsEach = unitsEach;
    impl->nextUnaskedUnits = Impl::Clock::now();
  });
}
void FakeService::SetAnswersForUnknownGroups(bool on) { impl->unknownGroupAnswers = on; }

// Same scheme as SetUnaskedUnitDetails: a rate of 0 or less turns them off, and otherwise the
// first comes on the next pass.
void FakeService::SetUnaskedAnswers(int perSecond) {
  impl->Post([this, perSecond] {
    impl->unaskedInterval = perSecond <= 0 ? Impl::Clock::duration::zero()
                                           : std::chrono::duration_cast<Impl::Clock::duration>(
                                                 std::chrono::seconds(1)) / perSecond;
    impl->nextUnasked = Impl::Clock::now();
  });
}

void FakeService::SetReading(bool on) {
  impl->reading = on;
  impl->Wake();
}
void FakeService::SetAnnouncePort(uint16_t port) { impl->announcePort = port; }

// The frame is built on the caller's thread; the thread only stores it. A rate of 1000 gives an
// interval of 1 ms, the first frame due on the next pass; a rate of 0 or less stops the flood.
void FakeService::SetRequestFlood(uint16_t type, int perSecond, const std::vector<uint8_t>& payload) {
  impl->Post([this, type, perSecond, frame = MakeFrame(type, payload)] {
    if (perSecond <= 0) {
      impl->floodFrame.clear();
      return;
    }
    impl->floodFrame = frame;
    impl->floodInterval = std::chrono::duration_cast<Impl::Clock::duration>(std::chrono::seconds(1)) / perSecond;
    impl->nextFlood = Impl::Clock::now();
  });
}

void FakeService::SetMixedRequestFlood(bool on) {
  impl->Post([this, on] {
    impl->mixedFlood = on;
    impl->nextMixedRound = Impl::Clock::now();
  });
}

// Runs the switch on the service thread, so the request list is never replaced in the middle of
// RunUnitFlood.
void FakeService::SetUnitDetailsFlood(FakeUnitFlood flood) {
  impl->Post([this, flood] { impl->SetUnitFlood(flood); });
}

size_t FakeService::FloodRequestsSent() const { return impl->floodSent; }

size_t FakeService::UnitAnswersChecked() const { return impl->unitAnswersChecked; }

size_t FakeService::UnitAnswersAtAnotherAddress() const { return impl->unitAnswersElsewhere; }

// Written under slowMutex; Run copies it into slowNow after each wait, so a pass reads with one
// setting throughout.
void FakeService::SetSlowReading(std::chrono::microseconds perFrame, const std::vector<uint16_t>& types) {
  std::lock_guard<std::mutex> hold(impl->slowMutex);
  impl->slowSet.perFrame = perFrame;
  impl->slowSet.types = types;
}

bool FakeService::Announce() { return impl->Announce(); }

// The shared reference keeps the payload alive until the task runs, even after this call has
// returned; a frame that fails to build is not sent.
void FakeService::Send(uint16_t type, KRTDefClass* payload) {
  impl->Post([this, type, held = KRTRef<KRTDefClass>::Share(payload)] {
    std::vector<uint8_t> frame = Impl::BuildFrame(type, held.get());
    if (!frame.empty()) impl->QueueToAll(frame, false);
  });
}

void FakeService::SendFrame(uint16_t type, const std::vector<uint8_t>& payload) {
  SendFrames({MakeFrame(type, payload)});
}

void FakeService::SendFrames(const std::vector<std::vector<uint8_t>>& frames) {
  impl->Post([this, frames] {
    for (const auto& frame : frames) impl->QueueToAll(frame, false);
  });
}

// Raw, so these bytes go out even while the garbage setting is off, and they are not the service's
// own, so a silent service sends them as well.
void FakeService::SendGarbage(size_t length) {
  impl->Post([this, length] { impl->QueueToAll(std::vector<uint8_t>(length, kGarbageByte), false, true); });
}

// Group ids run up from firstId: 100 with three groups gives 100, 101 and 102, each claiming
// unitsEach units. All frames are queued in one task.
void FakeService::SendUnitGroupsClaiming(uint32_t firstId, uint32_t groups, uint32_t unitsEach) {
  std::vector<std::vector<uint8_t>> frames;
  for (uint32_t i = 0; i < groups; ++i)
    frames.push_back(MakeFrame(kKRTMsgUnitGroup, UnitGroupRecordClaiming(firstId + i, unitsEach)));
  SendFrames(frames);
}

void FakeService::Disconnect() {
  impl->Post([this] { impl->CloseAll(true); });
}

void FakeService::CloseConnections() {
  impl->Post([this] { impl->CloseAll(false); });
}

std::vector<FakeFrame> FakeService::Frames() const { return impl->recorder.Frames(); }
size_t FakeService::CountFrames(uint16_t type) const { return impl->recorder.CountFrames(type); }
void FakeService::ClearFrames() { impl->recorder.ClearFrames(); }
std::optional<FakeFrame> FakeService::WaitForFrame(uint16_t type, std::chrono::milliseconds timeout,
                                                   size_t count) {
  return impl->recorder.WaitForFrame(type, timeout, count);
}
size_t FakeService::OpenConnections() const { return impl->recorder.OpenConnections(); }
size_t FakeService::AcceptedConnections() const { return impl->recorder.AcceptedConnections(); }
size_t FakeService::LoginsAnswered() const { return impl->recorder.LoginsAnswered(); }
bool FakeService::WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout) {
  return impl->recorder.WaitForOpenConnections(count, timeout);
}
bool FakeService::WaitForLoginsAnswered(size_t count, std::chrono::milliseconds timeout) {
  return impl->recorder.WaitForLoginsAnswered(count, timeout);
}

// The length in the header is the whole frame, header included, so header plus payload must fit in
// the 16-bit length field.
std::vector<uint8_t> FakeService::MakeFrame(uint16_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame(kKRTFrameHeaderSize + payload.size());
  WriteFrameHeader(frame.data(), type, uint16_t(frame.size()));
  std::copy(payload.begin(), payload.end(), frame.begin() + kKRTFrameHeaderSize);
  return frame;
}

// Serializes a real group that has no units, then writes unitCount over the count in the record,
// so the record claims units it does not carry.
std::vector<uint8_t> FakeService::UnitGroupRecordClaiming(uint32_t id, uint32_t unitCount) {
  // Where the unit-group record keeps its unit count: behind the header, at
  // offset 72 of its block.
  constexpr size_t kUnitCountAt = 4 + 72;
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:01:00", kKRTParseMAC));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.1", kKRTParseIPv4));
  KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "hostile", 2, mac.get(), ip.get()));
  // Serialized into a buffer of kRecordLimit bytes and cut to the position reached after writing.
  std::vector<uint8_t> record(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(record.data(), uint32_t(record.size()), position, group.get());
  record.resize(position);
  // A record too short to hold the count field at offset 76 is returned as serialized.
  if (record.size() >= kUnitCountAt + 4) PutBigEndian(record.data() + kUnitCountAt, unitCount, 4);
  return record;
}
