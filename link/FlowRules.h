#pragma once
// Every figure that paces a connection to a service, with the reason for
// it, in one place.
//
// The rule they serve: progress rests on what every service gives, its
// system's acknowledgement of the bytes it took (FlowWindow). The program
// puts into the socket only a bounded amount beyond what the service's
// system has acknowledged; everything else waits in the connection's own
// queues, where it is counted exactly, merged (the answers to the
// service's requests) or not asked again (a statistics request while the
// group's last one is on its way). What the service's system took and the
// service has not read yet is bounded by each queue's own rule: one
// statistics request per group, and few of them behind a user's command
// the service has not shown it read. Answers the service gives prove what
// it read and let more statistics requests go; their absence never holds
// back a user's command, an answer or the goodbye.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace flow {

// ---- the window: what may be in this computer's socket, unacknowledged

// Bytes built and not yet acknowledged by the service's system: twice what
// it acknowledged in the last kWindowPace, so that a fast service on a
// long path is kept busy over the round trip, and never less than a few
// dozen frames, so that a service that reads slowly still gets them. A
// command the user gives waits behind no more than this in this computer,
// not behind megabytes of a socket buffer grown for a slow peer.
constexpr size_t kMinWindowBytes = 64 * 1024;
constexpr size_t kMaxWindowBytes = 1024 * 1024;
constexpr std::chrono::milliseconds kWindowPace{100};
// What the socket may keep unsent before it counts as not writable: a
// socket that waits on the service's window wakes the connection thread
// once the service took most of it, so that the window moves on without a
// timer.
constexpr int kUnsentLowWater = 16 * 1024;
// How often a connection whose window is full looks at what the service's
// system acknowledged, while the bytes it holds are on the network rather
// than waiting in this computer.
constexpr std::chrono::milliseconds kAcknowledgementLook{10};
// What one pass builds into the outbox at most.
constexpr size_t kOutboxBatch = 64 * 1024;

// The answers that prove what the service read: the ledger keeps the frames
// on their way that expect one, this many at most (the oldest are
// forgotten first, proving nothing then).
constexpr size_t kMostAwaitedAnswers = 65536;

// ---- reading: never held back by the service's pace

// How long one pass hands received frames to the model before the
// program's own commands get their turn: a read brings up to 64 KiB, some
// two thousand of a service's requests.
constexpr std::chrono::milliseconds kDispatchShare{5};
// A pass handing received frames to the model for longer than this looks
// at the socket before it is done: bytes that arrived meanwhile were
// received then, not when the thread gets to read them.
constexpr std::chrono::milliseconds kLongHandling{100};
// The answers to the service's own requests that may wait, merged one per
// message type and object (DispatchAnswers). Past it a request is refused
// and counted, never left unread: a service blocked on its own send to a
// program that stopped reading would wait for it, and both would stall.
constexpr size_t kAnswerBacklogBytes = size_t(1) << 20;

// An answer for every group begins to leave only once the last one is
// shown read: proved (a frame sent after it answered), or acknowledged by
// the service's system this long ago. A service that asks for all its
// groups faster than it reads them holds about one set of them unread, not
// as many as its buffer takes, ahead of the user's next command.
constexpr std::chrono::milliseconds kGroupSetReadAfter{1000};

// ---- statistics

// The most statistics requests a connection sends in a second; a service
// with more groups has them asked in turn.
constexpr uint32_t kStatisticsRequestsPerSecond = 1000;
// The pace they leave at, 3 % under that. No second holds more than the
// most where they leave (StatisticsRequests), so requests leaving in
// batches of kStatisticsBatch at the most's own pace would find that bound
// in their way every second and leave late; and a service that reads them a
// few milliseconds late at times would count a few more than the most in
// one of its own seconds.
constexpr uint32_t kStatisticsPacedPerSecond = kStatisticsRequestsPerSecond - 3 * kStatisticsRequestsPerSecond / 100;
constexpr std::chrono::nanoseconds kStatisticsInterval =
    std::chrono::nanoseconds(std::chrono::seconds(1)) / kStatisticsPacedPerSecond;
// The most that leave at once after a quiet while, a tenth of a second's
// worth: a backlog leaves in a few sends a second. While requests are held
// back (below), nothing is saved up for such a burst.
constexpr uint32_t kStatisticsBurst = kStatisticsRequestsPerSecond / 10;
// A backlog leaves in batches of this many, a fifth of a burst: a batch
// taken a little after it was due keeps that while in the allowance for the
// next one, which a batch of the whole burst would lose each time, and what
// any second holds stays under the most by more than a batch.
constexpr uint32_t kStatisticsBatch = kStatisticsBurst / 5;
// Statistics requests on their way that the service has not shown it read:
// the frames of every kind it proved read in the last kStatisticsPace, so
// that a service that falls behind holds no more of them unread than it
// reads in a second (whatever the program asks of it then waits behind no
// more), while they flow at the allowance over a path that holds up to a
// second of them (a service that floods the program with requests holds
// its answers back behind those); never fewer than a burst, never more
// than a second's allowance...
constexpr std::chrono::seconds kStatisticsPace{1};
constexpr size_t kLeastStatisticsOnTheirWay = kStatisticsBurst;
constexpr size_t kMostStatisticsOnTheirWay = kStatisticsRequestsPerSecond;
// ... and only a few behind a user's command it has not shown it read (a
// service that takes 10 ms over each start would otherwise find thousands
// of them behind its starts and read them all in one moment).
constexpr size_t kStatisticsBehindCommands = 20;
// A request the service has shown it read past (it answered something sent
// later) and did not answer this long after it was sent is given up: a
// service drops requests for groups it does not hold. The group may be
// asked again then. One it has not shown it read is never asked again.
constexpr std::chrono::seconds kStatisticsAnswerLimit{5};
// Where requests are on their way and the service has proved nothing for
// this long, a probe goes: a statistics request for the group the service
// last showed it holds, whose answer proves what came before it. Again
// after as long while nothing is proved; never more than that.
constexpr std::chrono::milliseconds kProbeAfter{500};

// ---- the ending
//
// A command has reached the service once its system has acknowledged it,
// or once it has left this computer by the time the connection is reset
// (the reset goes behind it). Whatever else the user gave when a
// connection ends (still queued, or unsent in this computer's socket) is
// counted as not sent, and the connection is
// reset unless the service closed it: nothing more of it leaves this
// computer, and the source port is free for the next login at once.

// A logout's goodbye goes behind the user's commands; the connection then
// waits for the service to close it, for as long as the service shows
// life: bytes heard from it, or its system taking more. One that shows
// none for this long, counted from the logout, is left.
constexpr std::chrono::seconds kGoodbyeLifeLimit{10};
// The close of the program waits for its connections this long in all...
constexpr std::chrono::milliseconds kCloseLimit{4000};
// ... and for no service longer than this ...
constexpr std::chrono::milliseconds kCloseGoodbyeLimit{3000};
// ... and this long before that, the goodbye goes ahead of what still
// waits (which is then counted), so that the service takes what is on its
// way and the goodbye in time and says so by closing the connection.
constexpr std::chrono::milliseconds kGoodbyeAheadBefore{1000};
// How often a connection ending looks at the service's life and its
// deadline.
constexpr std::chrono::milliseconds kEndingLook{50};
// A connection thread ends within the goodbye's limit and its close.
constexpr std::chrono::milliseconds kThreadEndLimit{5000};

}  // namespace flow
