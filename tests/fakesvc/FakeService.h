#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KRTDaemon;
class KRTDefClass;

// A service for the loopback tests: it plays the service side of the
// protocol (TCP login and commands, UDP announcements) on its own thread, and
// can be told to misbehave in the ways a real network or a real service does.
//
//   FakeService service;            // or FakeService service(options);
//   ASSERT_TRUE(service.Start());
//   ... connect to 127.0.0.1:service.TcpPort() ...
//   auto login = service.WaitForFrame(kKRTMsgLogin, 2000ms);
//
// It keeps a model of its own (Model(): users, interfaces, unit groups,
// settings), from which it answers as a service does, and no more: a login
// it accepts (anonymous when the model allows it, else a user whose name
// and password it holds) gets its daemon record; a request for all groups
// or the configuration gets the model's data, and a request about a group
// or unit it holds gets its answer, in the formats the controller builds
// (one about a group or unit it does not hold gets nothing); a start, stop
// or delete of a group it holds is answered in kind. A unit group, a
// configuration, a start, stop or delete and a statistics reset change the
// model and are passed on to every other connection; the sender of a unit
// group, a configuration or a reset hears nothing. A disconnect closes the
// connection (unless SetKeepAfterGoodbye). What a peer sent before it went (a reset included) is read
// and handled, as a service reads what its system took.
//
// Every switch may be changed while the service runs; it takes effect on the
// service thread's next pass (at once for what is sent afterwards).

// How the service treats a login.
enum class FakeLoginAnswer {
  kNow,     // answer at once (when the login passes the checks)
  kLate,    // answer after the login delay
  kNever,   // keep the connection open and never answer
  kClose,   // close every connection as soon as it is accepted
  kRefuse,  // read the login, then close the connection: a refused login
};

// How the service writes what it sends.
enum class FakeWriteMode {
  kWhole,       // one write per frame
  kByteByByte,  // one write per byte, byteGapMs apart
  kCoalesce,    // everything one pass of the service thread sends, in one write
};

// Which requests for a unit's details the unit flood asks.
enum class FakeUnitFlood {
  kOff,
  kNTP,    // 0x7FAC for every unit, whatever its group's kind
  kPTP,    // 0x7FB0 for every unit
  kMixed,  // each unit with the request of its group's kind
  // As kMixed, each group sent at new addresses before its units are asked
  // about, at two places in turn: a service that re-addresses a group
  // before every unit request. The answers' addresses are checked against
  // those asked (UnitAnswersAtAnotherAddress).
  kMixedReaddressed,
};

struct FakeServiceOptions {
  std::string bindAddress = "127.0.0.1";  // also 127.0.0.2, ... or ::1
  uint16_t tcpPort = 0;                   // 0: an ephemeral port
  uint16_t announcePort = 0;              // 0: no announcements
  std::string announceAddress;            // empty: the loopback address of the bind family
  int announceIntervalMs = 0;             // 0: announcements on demand only
  int tcpDaemonRecordIntervalMs = 1000;   // when daemon records over TCP are on
  // SO_RCVBUF of each connection (set on the listening socket, which they
  // inherit: the system doubles it for its bookkeeping); 0: the system's.
  int receiveBufferBytes = 0;
  int byteGapMs = 1;  // pause between the writes of kByteByByte
  // Its system acknowledges what arrives at once (TCP_QUICKACK, set again
  // after each read) rather than up to some 40 ms later: a test that moves
  // a held clock faster than time passes sees bytes taken as it moves it.
  bool acksAtOnce = false;
  // false: the frames received are only counted by type (CountFrames,
  // WaitForFrame without a payload), for a long run's many thousands...
  bool keepFrames = true;
  // ... but those this says yes to are kept all the same (a few followed
  // among many).
  std::function<bool(uint16_t type, const std::vector<uint8_t>& payload)> keepFrame;

  // Initial state of the switches.
  FakeLoginAnswer loginAnswer = FakeLoginAnswer::kNow;
  int loginDelayMs = 0;  // for kLate
  FakeWriteMode writeMode = FakeWriteMode::kWhole;
  bool tcpDaemonRecords = false;
  bool silent = false;
  bool garbage = false;
  bool reading = true;
};

// One frame the service received.
struct FakeFrame {
  int client = 0;  // the connection, numbered from 1 in the order accepted
  uint16_t type = 0;
  std::vector<uint8_t> payload;  // the bytes after the header
};

class FakeService {
 public:
  FakeService();
  explicit FakeService(FakeServiceOptions options);
  ~FakeService();  // stops
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // Binds, listens and starts the service thread; false when a socket could
  // not be set up (the reason is on stderr).
  bool Start();
  // Ends the thread and closes every socket; safe to call twice.
  void Stop();
  bool IsRunning() const;

  // The bound TCP port (the ephemeral one for option 0); 0 before Start.
  uint16_t TcpPort() const;
  const std::string& BindAddress() const;
  // The service's own model (borrowed; lives as long as the service). Its TCP
  // port is the bound one. Change it under its lock while the service runs.
  KRTDaemon* Model() const;

  // Switches.
  void SetLoginAnswer(FakeLoginAnswer answer, int delayMs = 0);
  void SetWriteMode(FakeWriteMode mode);
  // Sends its daemon record over every logged-in connection periodically.
  void SetTcpDaemonRecords(bool on);
  // Sends nothing of its own accord: no answers, no periodic records, no
  // announcements. The calls below still send what they are asked to.
  void SetSilent(bool on);
  // Sends, in place of each frame, as many bytes that fail the header check.
  void SetGarbage(bool on);
  // Stops reading from its connections, so that the peer's sends back up.
  // A peer that resets the connection meanwhile is found gone once reading
  // resumes, and what it sent and the service did not handle is dropped.
  void SetReading(bool on);
  // 0 stops the announcements.
  void SetAnnouncePort(uint16_t port);
  // Asks every logged-in peer `perSecond` times a second for `type`, with
  // `payload` after the header (a group id for statistics), as a hostile or
  // broken service might; 0 stops. No request is queued while a write to
  // the peer would block: a peer that stops reading holds the flood back,
  // as TCP holds a real service.
  void SetRequestFlood(uint16_t type, int perSecond, const std::vector<uint8_t>& payload = {});
  // A busy service's mix of requests, to every logged-in peer every 50 ms:
  // all its groups, the statistics of 100 groups, the details of 100 units
  // (each with the request of its group's kind), the port-state counts of 50
  // PTP groups (of any groups where it holds none) and its configuration,
  // the groups and units asked about in turn over all it holds. Held back
  // as SetRequestFlood is: a round skips a peer whose socket would block.
  // Off stops.
  void SetMixedRequestFlood(bool on);
  // Asks every logged-in peer for the details of each unit the model holds
  // when this is called (at most 65,536), one after the other over every
  // group and round again, as fast as the peer's socket takes them: a
  // further batch is queued once the last has been written. A unit of the
  // other kind is asked about all the same, as a confused service might.
  // The answers to them are recorded but not applied to the model, so that
  // the service's own look-ups do not take the cores the peer is measured
  // on. kOff stops.
  void SetUnitDetailsFlood(FakeUnitFlood flood);
  // Requests the floods have queued so far.
  size_t FloodRequestsSent() const;
  // Of the unit answers to kMixedReaddressed, those checked and those that
  // carry the unit's other place instead of the address asked about.
  size_t UnitAnswersChecked() const;
  size_t UnitAnswersAtAnotherAddress() const;
  // A slow reader, as a service busy with what it was sent: it takes
  // `perFrame` over each frame of `types` it reads, and reads nothing more
  // until it has worked through what its last read brought (at most
  // 64 KiB), so that the peer's sends back up as TCP holds them. Its passes
  // go on meanwhile: its periodic records, announcements and the echoes of
  // what it has handled leave on time. Zero or no types: every frame is
  // handled as it is read.
  void SetSlowReading(std::chrono::microseconds perFrame, const std::vector<uint16_t>& types);
  // Reads at most `bytesPerSecond` (0: as fast as it can): each frame takes
  // its share of a second, on top of the slow reader's time for its type.
  void SetReadRate(uint64_t bytesPerSecond);
  // Takes at most `bytesPerSecond` from each connection's socket (0: no
  // limit), 1 for a one-byte-a-second reader: the rest stays in its
  // system's receive buffer, where the peer's system sees it held unread by
  // the service, whereas SetReadRate takes up to 64 KiB into the service and
  // then takes its time. Its passes go on meanwhile: its periodic records,
  // announcements and answers leave on time.
  void SetSocketReadRate(uint64_t bytesPerSecond);
  // Every frame it reads from now for `span` is dropped unhandled (none
  // recorded, none answered), as by a service that restarts its handling
  // or a relay that loses a burst; DroppedFrames counts them.
  void DropFramesFor(std::chrono::milliseconds span);
  size_t DroppedFrames() const;
  // For `span` from now it answers nothing it reads, as a service busy with
  // something of its own for a while: no statistics, unit details,
  // port-state counts, groups or configuration, no start, stop or delete in
  // kind, no login. What it reads meanwhile is recorded and changes its
  // model as ever, and what it would have answered is never sent; its
  // periodic records and what it passes on to its other connections go on.
  void AnswerNothingFor(std::chrono::milliseconds span);
  // A loaded service that reads at once but answers late: from now on each
  // answer to what a peer sent it (statistics, unit details, port-state
  // counts, its groups and configuration, a start, stop or delete in kind,
  // the login's record) leaves from `least` to `most` after the service
  // handled the frame it answers, drawn uniformly for each such frame, and
  // never ahead of an answer to an earlier frame: one drawn earlier leaves
  // right after that one. Reading goes on at its own pace meanwhile; its
  // periodic records, announcements and what it passes on to its other
  // connections leave at once. 0 and 0: off (what is held still leaves
  // at its time).
  void SetAnswerDelay(std::chrono::milliseconds least, std::chrono::milliseconds most);
  // What its system holds that it has not read yet, over its connections,
  // as its last pass found it, or as its thread finds it now.
  size_t UnreadBytes() const;
  size_t UnreadBytesNow() const;
  // Whether it has nothing left to do for its peers, as its thread finds
  // it at the start of its next pass: each connection's system holds nothing
  // unread, what was read is handled, nothing waits to be written or is
  // held back. Empty when so; else what is left, for a test to say.
  std::string WhatIsLeft() const;
  // The bytes of every frame it read and handled (dropped or not), over its
  // connections.
  uint64_t HandledBytes() const;
  // The bytes it wrote, over its connections, as its systems took them.
  uint64_t WrittenBytes() const;
  // The statistics answers of group `id` leave `late` after they were made,
  // overtaken by every other answer, as a service whose look-up of one group
  // takes long; 0 stops.
  void SetLateStatistics(uint32_t id, std::chrono::milliseconds late);
  // Off: statistics requests go unanswered, whatever group they ask about.
  void SetStatisticsAnswers(bool on);
  // Off: requests for a unit's details go unanswered, as by a service that
  // answers none (the details of a unit it does not find in a group of that
  // kind it never answers).
  void SetUnitDetailsAnswers(bool on);
  // On: a statistics request, start, stop or delete about a group it never
  // had is answered all the same (an empty group's statistics, the command
  // in kind), as a confused service might.
  void SetAnswersForUnknownGroups(bool on);
  // Sends every logged-in peer, `perSecond` times a second, answers it
  // never asked for: the statistics of the model's next group and a start
  // or stop of it (as its running flag says), as relayed from another
  // controller; 0 stops.
  void SetUnaskedAnswers(int perSecond);
  // Sends every logged-in peer, `perSecond` times a second, the details of
  // the first `unitsEach` units of every group (with the answer of the
  // group's kind), as a service passes on another controller's answers to
  // its other connections; 0 stops.
  void SetUnaskedUnitDetails(int perSecond, size_t unitsEach);
  // Another controller's commands as a service passes them on: `perSecond`
  // times a second the model's next group is stopped when it runs and
  // started when it does not, in the model as a peer's command changes it,
  // and the command goes to every logged-in peer; 0 stops.
  void SetRelayedStartsAndStops(int perSecond);
  // On: a goodbye (a disconnect) is read but ignored, as by a service whose
  // program takes no notice of it: the connection stays open, and the
  // service goes on answering and sending its periodic records until the
  // peer closes it.
  void SetKeepAfterGoodbye(bool on);
  // Traffic at a fixed rate: every statistics answer of a running group
  // gives its NTP requests sent and responses received as these rates times
  // the group's counting time, to the microsecond the answer is stamped.
  // 0 and 0: the model's counters as they stand.
  void SetFixedRates(uint64_t sentPerSecond, uint64_t receivedPerSecond);

  // On demand. The sends go to every open connection, in the write mode in
  // force, and return once the frames are queued on the service thread.
  bool Announce();
  // A frame built from a model object as the controller builds its commands,
  // e.g. Send(kKRTMsgLeapSecondApplied, group).
  void Send(uint16_t type, KRTDefClass* payload = nullptr);
  void SendFrame(uint16_t type, const std::vector<uint8_t>& payload = {});
  // Several frames handed over in one pass (one write in kCoalesce).
  void SendFrames(const std::vector<std::vector<uint8_t>>& frames);
  void SendGarbage(size_t length);
  // A hostile service's groups: `groups` unit-group frames, ids from
  // `firstId` on, whose records claim `unitsEach` units (any count, up to
  // the largest the field holds) without the service building one.
  void SendUnitGroupsClaiming(uint32_t firstId, uint32_t groups, uint32_t unitsEach);
  // Sends a disconnect frame, then closes each connection.
  void Disconnect();
  // Closes every connection without a word.
  void CloseConnections();

  // What happened so far.
  std::vector<FakeFrame> Frames() const;
  size_t CountFrames(uint16_t type) const;
  void ClearFrames();
  // Waits until `count` frames of `type` have been received since start (or
  // the last ClearFrames) and returns the last of them; nothing on timeout.
  std::optional<FakeFrame> WaitForFrame(uint16_t type, std::chrono::milliseconds timeout, size_t count = 1);
  size_t OpenConnections() const;
  size_t AcceptedConnections() const;
  size_t LoginsAnswered() const;
  bool WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout);
  bool WaitForLoginsAnswered(size_t count, std::chrono::milliseconds timeout);

  // A whole frame: header and payload.
  static std::vector<uint8_t> MakeFrame(uint16_t type, const std::vector<uint8_t>& payload = {});
  // The record of a small NTP group `id` whose unit count field says
  // `unitCount`, from 02:00:00:00:01:00 and 10.7.0.1 on.
  static std::vector<uint8_t> UnitGroupRecordClaiming(uint32_t id, uint32_t unitCount);

 private:
  class Impl;
  std::unique_ptr<Impl> impl;
};
