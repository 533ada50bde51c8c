#pragma once
// Every figure that paces a connection to a service, with the reason for
// it, in one place.
//
// The rule they serve: delivery is judged at the service. The program puts
// into a socket only what the service has shown it reads, plus a small
// window (FlowWindow); everything else waits in the connection's own
// queues, where it is counted exactly, merged (the answers to the service's
// requests) or not asked again (a statistics request while the group's last
// one is unread). The system's socket buffers grow to megabytes when a peer
// reads slowly: a command the user gives behind them would wait minutes,
// and a connection that ends with them would lose them without a word.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace flow {

// ---- the window: what may be on its way to the service, unproven

// The service shows that it read a frame by its answer: a statistics
// answer, a unit's details, the echo of a start, stop, delete, group
// definition, statistics reset or configuration (it tells every controller
// of what it did, the one that asked included), the configuration it was
// asked for, the daemon record that answers the login. An answer proves
// everything the program sent before the frame it answers.
//
// Frames the service has not proved read: what it proved read in the last
// kWindowPace, twice over, so that a service that reads fast is kept busy
// over the round trip of its proofs, and a slow one holds unread no more
// than it reads in a few tenths of a second; never fewer than a few dozen
// (at a service that takes 10 ms over each command, a command given now
// waits about half a second behind them, not minutes), never more than a
// thousand (a frame of the program's is 16 bytes to a few KiB).
constexpr size_t kMinWindowFrames = 48;
constexpr size_t kMaxWindowFrames = 1024;
// ... and their bytes: an Open's group definitions are a few KiB each.
constexpr size_t kMinWindowBytes = 64 * 1024;
constexpr size_t kMaxWindowBytes = 1024 * 1024;
constexpr std::chrono::milliseconds kWindowPace{100};

// A window of frames none of which the service answers (answers to its own
// requests, a delete of a group it does not hold) would never be proved:
// once half the window is such frames, or this long without a proof while
// frames are on their way, the program sends a probe: a statistics request,
// whose answer proves what came before it. One probe is on its way at a
// time, and probes go within the statistics allowance. The probe asks about
// a group the service holds (the model's), one without a request on its
// way, so that it is answered.
constexpr std::chrono::milliseconds kProbeAfter{200};
// A probe not answered in this time is taken for lost, and another goes;
// four at most are on their way.
constexpr std::chrono::milliseconds kProbeAgainAfter{1000};
// A service that holds no group cannot be probed: what its system has
// acknowledged counts as read then, and its system's receive buffer is the
// bound on what waits there unread.

// What the socket keeps unsent (TCP_NOTSENT_LOWAT), and what one pass builds
// into the outbox at most: the window is the tighter bound, this one holds
// where the system lacks the option.
constexpr size_t kOutboxBatch = 64 * 1024;

// ---- reading: never held back by the service's pace

// How long one pass hands received frames to the model before the
// program's own commands get their turn: a read brings up to 64 KiB, some
// two thousand of a service's requests.
constexpr std::chrono::milliseconds kDispatchShare{5};
// The answers to the service's own requests that may wait, merged one per
// message type and object (DispatchAnswers). Past it a request is refused
// and counted, never left unread: a service blocked on its own send to a
// program that stopped reading would wait for it, and both would stall.
constexpr size_t kAnswerBacklogBytes = size_t(1) << 20;

// ---- statistics

// The most statistics requests a connection sends in a second; a service
// with more groups has them asked in turn.
constexpr uint32_t kStatisticsRequestsPerSecond = 1000;
// A request the service has read and not answered this long after it was
// sent is given up (a service drops requests for groups it does not hold),
// and the group may be asked again. One still unread is never asked again.
constexpr std::chrono::seconds kStatisticsAnswerLimit{5};

// ---- the ending
//
// A command has reached the service once the service has shown it read it
// (the window's proof). Whatever else the user gave when a connection ends
// (still queued, or on its way and not shown read: in this computer's
// system, on the network or unread in the service's system) is counted as
// not sent, and the connection is reset: nothing more of it leaves this
// computer, and the source port is free for the next login at once.

// A logout's goodbye goes behind the user's commands, for as long as the
// service reads them. A service that has read nothing for this long while
// they wait (or that fell silent) is left without them.
constexpr std::chrono::seconds kGoodbyeStallLimit{10};
// The close of the program waits for no service longer than this.
constexpr std::chrono::milliseconds kCloseGoodbyeLimit{3000};
// ... and this long before that, the goodbye goes ahead of what still
// waits (which is then counted), so that the service reads what is on its
// way and the goodbye in time and says so by closing the connection: the
// count is then exact.
constexpr std::chrono::milliseconds kGoodbyeAheadBefore{1000};
// Once the service has shown it read every command before the goodbye,
// how long the connection waits for the service to close it: a connection
// the service closes leaves no trace on this computer's side.
constexpr std::chrono::milliseconds kGoodbyeCloseWait{200};
// A connection thread ends within the goodbye's limit and its close.
constexpr std::chrono::milliseconds kThreadEndLimit{5000};

}  // namespace flow
