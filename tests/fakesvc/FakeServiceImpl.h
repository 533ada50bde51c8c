#pragma once
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fakesvc/FakeAnswerDelay.h"
#include "fakesvc/FakeConnection.h"
#include "fakesvc/FakeRecorder.h"
#include "fakesvc/FakeService.h"
#include "link/KRTWakeEvent.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"

// The service's state and its thread. Sockets and connections belong to the
// service thread; the test thread changes switches (atomics), hands work over
// with Post, and reads the recorder.
class FakeService::Impl {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Impl(FakeServiceOptions options);
  ~Impl();

  bool Start();
  void Stop();
  bool Announce();
  // Runs `task` on the service thread and waits (boundedly) until it ran.
  void Post(std::function<void()> task);
  // FakeService::WhatIsLeft, on the service thread.
  std::string WhatIsLeft() const;

  const FakeServiceOptions options;
  const KRTRef<KRTDaemon> model;
  FakeRecorder recorder;
  std::atomic<bool> running{false};
  std::atomic<uint16_t> tcpPort{0};
  std::atomic<FakeLoginAnswer> loginAnswer;
  std::atomic<int> loginDelayMs;
  std::atomic<FakeWriteMode> writeMode;
  std::atomic<bool> tcpDaemonRecords;
  std::atomic<bool> silent;
  std::atomic<bool> garbage;
  std::atomic<bool> reading;
  std::atomic<uint16_t> announcePort;
  std::atomic<size_t> floodSent{0};
  // The request flood, kept by the service thread: the frame (empty: none)
  // and its pace.
  std::vector<uint8_t> floodFrame;
  Clock::duration floodInterval{};
  Clock::time_point nextFlood{};
  // The mixed flood, kept by the service thread: whether it runs, when its
  // next round is due, and where each kind of its requests goes on over the
  // model's groups and units.
  bool mixedFlood = false;
  Clock::time_point nextMixedRound{};
  size_t mixedStatisticsGroup = 0;
  size_t mixedUnitGroup = 0;
  size_t mixedUnit = 0;
  size_t mixedPortStatesGroup = 0;
  // The unit flood, kept by the service thread: a request for each unit,
  // asked in turn (empty: none).
  std::vector<std::vector<uint8_t>> unitRequests;
  // For a flood of re-addressed groups, beside each frame of unitRequests:
  // the MAC address a request asks about and the unit's other place (both 0
  // for a group's frame); empty for the other floods.
  struct AskedUnit {
    uint64_t asked = 0;
    uint64_t other = 0;
  };
  std::vector<AskedUnit> unitRequestsAsked;
  std::atomic<size_t> unitAnswersChecked{0};
  std::atomic<size_t> unitAnswersElsewhere{0};
  // The slow reader's switch as set, and the copy the service thread works
  // with during a pass.
  struct SlowReading {
    Clock::duration perFrame{};
    std::vector<uint16_t> types;
  };
  std::mutex slowMutex;
  SlowReading slowSet;
  std::atomic<uint64_t> sentPerSecond{0};
  std::atomic<uint64_t> receivedPerSecond{0};
  std::atomic<uint64_t> readBytesPerSecond{0};
  std::atomic<uint64_t> socketBytesPerSecond{0};  // 0: no limit
  std::atomic<bool> keepAfterGoodbye{false};
  std::atomic<Clock::rep> dropUntil{0};  // a time_since_epoch count
  // Until this moment, counted as dropUntil, it answers nothing it reads.
  std::atomic<Clock::rep> answerNothingUntil{0};
  std::atomic<size_t> dropped{0};
  // What the connections' systems held unread at the end of the last pass.
  std::atomic<size_t> unreadBytes{0};
  std::atomic<uint64_t> handledBytes{0};
  std::atomic<uint64_t> writtenBytes{0};
  FakeAnswerDelay answerDelay;
  // The group whose statistics answers leave late, and how late (0: none).
  std::atomic<uint32_t> lateGroup{0};
  std::atomic<int64_t> lateByMs{0};
  std::atomic<bool> statisticsAnswers{true};
  std::atomic<bool> unitDetailsAnswers{true};
  std::atomic<bool> unknownGroupAnswers{false};
  // Unit details passed on unasked, kept by the service thread: their pace
  // (zero: none), the units of each group told of, and when next.
  Clock::duration unaskedUnitsInterval{};
  size_t unaskedUnitsEach = 0;
  Clock::time_point nextUnaskedUnits{};
  // Unasked answers, kept by the service thread: their pace (zero: none)
  // and the model's next group to tell of.
  Clock::duration unaskedInterval{};
  Clock::time_point nextUnasked{};
  size_t nextUnaskedGroup = 0;
  // Relayed starts and stops: the pace as set, and as the service thread
  // last took it with the time and the group of the next relay.
  std::atomic<int> relaysPerSecond{0};
  int relaysPerSecondNow = 0;
  Clock::time_point nextRelay{};
  size_t nextRelayGroup = 0;
  // The other controller whose commands are relayed, made at the first one:
  // the service applies them to its model as it applies its peers'.
  KRTRef<KRTRemoteConnection> otherController;

  // Called on the service thread.
  // `own`: the service's own doing (an answer, a periodic record), which
  // silence suppresses; what a test asked for goes out all the same.
  // `raw`: written as given, even while the garbage switch is on.
  // Taken by value: an answer held back is moved on, not copied.
  void QueueFrame(FakeConnection& connection, std::vector<uint8_t> frame, bool own, bool raw = false);
  void QueueToAll(const std::vector<uint8_t>& frame, bool own, bool raw = false);
  // To every connection but `sender`: what a service passes on of a
  // controller's command.
  void QueueToOthers(const FakeConnection& sender, const std::vector<uint8_t>& frame);
  // Closes every connection, after a disconnect frame when `sayingSo`.
  void CloseAll(bool sayingSo);
  // The frame of a command of `type` built from `payload`; empty when the
  // builder refuses it.
  static std::vector<uint8_t> BuildFrame(uint16_t type, KRTDefClass* payload);
  // Makes the service thread start a new pass at once.
  void Wake();
  // Replaces the unit flood's requests; kOff ends the flood.
  void SetUnitFlood(FakeUnitFlood flood);
  // Notes what the connections' systems hold unread (UnreadBytes).
  void NoteUnread();

 private:
  void Run();
  void RunTasks();
  void RunTimers(Clock::time_point now);
  void RunFlood(Clock::time_point now);
  void RunMixedFlood(Clock::time_point now);
  // One round of the mixed flood's requests, moving its places on.
  std::vector<std::vector<uint8_t>> MixedFloodRound();
  void RunUnaskedAnswers(Clock::time_point now);
  void RunUnaskedUnitDetails(Clock::time_point now);
  void RunRelays(Clock::time_point now);
  void RunUnitFlood();
  // The unit flood's requests over the model's units as they stand now.
  std::vector<std::vector<uint8_t>> UnitRequestFrames(FakeUnitFlood flood) const;
  // kMixedReaddressed's frames: for each group, the group at its other
  // place and its units' requests there, then the same at its own place;
  // `asked` gets what each frame asks about.
  std::vector<std::vector<uint8_t>> ReaddressedRequestFrames(std::vector<AskedUnit>& asked) const;
  // An answer to the re-addressed flood against the oldest request not yet
  // answered (requests past those answered were dropped).
  void CheckUnitAnswer(FakeConnection& connection, const std::vector<uint8_t>& frame);
  int PollTimeoutMs(Clock::time_point now) const;
  void Poll(int timeoutMs, Clock::time_point now);
  void AcceptAll();
  void ReadFrom(FakeConnection& connection);
  void FlushAll();
  void RemoveClosed();

  // The protocol (FakeServiceProtocol.cpp).
  // Handles the frames the connection's last read brought, each once the
  // time it takes has passed; a closed connection's are dropped.
  void WorkThrough(FakeConnection& connection, Clock::time_point now);
  Clock::duration TimeToHandle(const std::vector<uint8_t>& frame) const;
  void HandleFrame(FakeConnection& connection, const std::vector<uint8_t>& frame);
  // `answering`: false for a frame read while it answers nothing.
  void HandleLogin(FakeConnection& connection, const std::vector<uint8_t>& frame, bool answering);
  void AnswerLogin(FakeConnection& connection);
  bool LoginPasses(const std::vector<uint8_t>& frame) const;
  void HandleCommand(FakeConnection& connection, const std::vector<uint8_t>& frame, bool answering);
  // A user's command: applied, answered in kind to its sender where the
  // service does so, passed on to the others.
  void HandleUserCommand(FakeConnection& connection, const std::vector<uint8_t>& frame, bool answering);
  // A start, stop, delete, group, reset or configuration applied to the
  // model as the dispatcher applies it; a group it starts counts from now.
  void ApplyCommand(const std::vector<uint8_t>& frame, KRTRemoteConnection* from);
  // What a service confused about its groups answers for one it never had.
  void AnswerForUnknownGroup(FakeConnection& connection, const std::vector<uint8_t>& frame);
  bool HoldsGroup(uint32_t id) const;
  // The answer delay's way (FakeServiceAnswers.cpp). An answer to the
  // frame in hand, at once, or held back for the delay and behind what
  // waits there already.
  void QueueAnswer(FakeConnection& connection, std::vector<uint8_t> frame);
  // The answer for every group, streamed by SendAnswers once it may go.
  void AnswerEveryGroup(FakeConnection& connection);
  bool HoldsAnswers(const FakeConnection& connection) const;
  // Hands what is due to the connection, in order; what was held behind
  // the answer for every group waits until all of it has gone.
  void ReleaseAnswers(FakeConnection& connection, Clock::time_point now);
  // Whether `frame` is a statistics answer of the late group: then it is
  // held for its while.
  bool HoldsLate(FakeConnection& connection, std::vector<uint8_t>& frame);
  // Answers what the connection's commands asked for, at most
  // kAnswersPerPass a pass: a service of many groups sends them over
  // several passes, its timers and other connections served in between, as
  // a real one streams them; the next pass comes at once while answers wait.
  // The model's groups go first, while a request for all of them is under
  // way: the answers to later commands follow them, as they would in one
  // pass.
  void SendAnswers(FakeConnection& connection);
  // Up to `budget` of the model's groups from the connection's next one;
  // how many were sent.
  size_t SendGroups(FakeConnection& connection, size_t budget);
  bool HasAnswersWaiting(const FakeConnection& connection) const;
  static constexpr size_t kAnswersPerPass = 256;
  // Its record, with how long the service has run.
  std::vector<uint8_t> DaemonRecordFrame() const;
  // A statistics answer's counters as fixed rates make them at its moment.
  void CountAtFixedRates(KRTDefClass* payload) const;

  std::thread thread;
  SlowReading slowNow;
  std::atomic<bool> stopping{false};
  KRTWakeEvent wake;
  int listenFd = -1;
  std::mutex udpMutex;  // the announcement socket: the test thread announces too
  int udpFd = -1;
  std::mutex taskMutex;
  std::vector<std::packaged_task<void()>> tasks;
  std::vector<std::unique_ptr<FakeConnection>> connections;
  std::vector<pollfd> pollSet;
  int nextNumber = 1;
  Clock::time_point nextAnnounce;
  Clock::time_point startedAt;  // what its records' runtime counts from
};
