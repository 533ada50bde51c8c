#pragma once
// Every figure that paces a connection to a service, with the reason for
// it, and what the program means when it says a command reached a service,
// in one place.
//
// Three marks move along each connection's stream:
//   sent   it left the program, handed to this computer's system;
//   taken  the service's system acknowledged it (KRTTCPSock::
//          UnacknowledgedBytes): it is in the service's computer;
//   read   the service proved it read it: an answer to it, or to a frame
//          sent after it, came back (ProofLedger).
// A command has reached the service once it is taken. What merely left
// this computer has not: a broken path loses it, and the reset at the end
// of a connection stops its retransmission. Every ending counts the user's
// commands that did not reach the service (still queued, or sent and not
// taken) and, apart, those taken and not shown read: the service may or may
// not carry them out. A service that closes the connection once it has read
// the goodbye proves everything before the goodbye read.
//
// What may go is bounded twice: by what the service's system has not taken
// (ByteWindow) and by what the service has not shown it read (ReadBound).
// Everything else waits in the connection's own queues, counted, merged
// (the answers to the service's requests) or not asked again (a request
// while one of its question is on its way and not late). Each rule answers
// "may it go now, and if not, when next" in one call (FlowMoment) that the
// connection thread's pass and its wait both use: the thread sleeps until
// the earliest of those or a socket event, and never waits 0 ms for a pass
// that changes nothing.
//
// Safety: the read mark never passes what the service read. An answer
// proves a frame only as one of the answers counted against its question's
// frames in order, and an answer that may be nobody's here (a duplicate,
// another controller's passed on) proves nothing, nor does any of its kind
// on that connection once one came unasked.
//
// Liveness beside it: a proof may lag, it never stops. There is no state of
// a connection in which the page wants statistics and the thread sends
// nothing. Whatever came before on the connection (any number of outages,
// lost, late, repeated or out-of-order answers, groups or units the service
// no longer holds, a group of any kind), once the service answers again
// every group shown is asked at the page's pace within about two seconds,
// for as long as the connection lasts: a question on its way that turns
// late while the service answers nothing wants a call, whose answer, of the
// statistics of a group it holds, shows it answers again; statistics on
// their way as many as their gate lets be, frames waiting on the read
// bound, or the user's commands not shown read want a probe, a bundle of
// any question, which gives an own proof however many answers its question
// lost before (Probes). No rule rests on an answer the service may never
// give (an object it does not hold, a kind it answers no unit details of)
// or that another controller may cause. A service that reads nothing is
// sent a bounded few: calls at a share of its silence, nothing past the
// read bound's most.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace flow {

// ---- the first bound: what the service's system has not taken

// Bytes sent and not yet taken: twice (kWindowOverTaken) what the service's
// system took in the last kWindowPace, so that a fast service on a long path
// is kept busy over the round trip, and never less than some hundreds of a
// service's groups or thousands of requests, so that a service whose system
// takes slowly still gets them.
constexpr unsigned kWindowOverTaken = 2;
constexpr size_t kMinWindowBytes = 64 * 1024;
constexpr size_t kMaxWindowBytes = 1024 * 1024;
constexpr std::chrono::milliseconds kWindowPace{100};
// What the socket may keep unsent before it counts as not writable: a socket
// that waits on the service's window wakes the connection thread once the
// service took most of it, so that the window moves on without a timer.
constexpr int kUnsentLowWater = 16 * 1024;
// Bytes on the network (sent, not taken) give no socket event when they are
// taken: a connection that waits for that looks after this long, twice as
// long after each look that found nothing new, up to the most, so that a
// broken path wakes it a few times a second at most.
constexpr std::chrono::milliseconds kTakenLook{10};
constexpr std::chrono::milliseconds kTakenLookMost{200};
// How often the path's smoothed round trip is read off the socket: as often
// as the window's pace turns, which a path's round trip outlasts.
constexpr std::chrono::milliseconds kRoundTripLook = kWindowPace;
// What one pass builds into the outbox at most.
constexpr size_t kOutboxBatch = 64 * 1024;

// ---- the second bound: what the service has not shown it read

// Bytes sent and not yet proved read: what the service reads in kReadAhead
// at the pace it proved, so that a command the user gives waits behind no
// more than a tenth of a second of its reading, whatever the service's
// system holds unread; or what it reads in kReadAheadRoundTrips of the
// path's smoothed round trip where that is longer, so that proofs coming
// back over a long path find more on its way; never less than the floor,
// some dozens of a service's groups or hundreds of requests, so that a
// service that has proved nothing yet gets some, and never more than the
// first bound's most.
constexpr size_t kReadFloorBytes = 16 * 1024;
constexpr size_t kReadMostBytes = kMaxWindowBytes;
constexpr std::chrono::milliseconds kReadAhead{100};
constexpr unsigned kReadAheadRoundTrips = 2;
// The command at the head of the queue (the user's, or a request of the
// program's own) may pass the bound by its floor: a command given goes at
// once, not at the next proof, and a thousand of them still wait in the
// program like everything else. Once a logout's goodbye is queued, nothing
// more is asked of the service: what waits before the goodbye goes as its
// system takes it.
// The pace is measured over proofs at least this far apart: the service's
// answers to a burst of requests come a few microseconds apart.
constexpr std::chrono::milliseconds kReadPaceLeast{20};
// ... and over this many of its answer delays, where that is longer; one
// measure raises the pace by this factor at most.
constexpr unsigned kReadPaceAnswerDelays = 2;
constexpr double kReadPaceStep = 2;
// What the service read and has not answered yet waits ahead of nothing:
// the bound also holds what it reads in the while it takes to answer
// (AnswerDelay), the time from a frame's being taken to its own proof,
// smoothed over frames that left with no more than a quarter of what it reads
// in kReadAhead unproved ahead of them, whatever the delay (a service at
// work answers 100 to 200 ms after it reads, and the proofs of a tenth of a
// second would otherwise hold the bound spent on what it has read; at a
// slow reader, the time to a proof of a frame behind a backlog is the
// reading of the backlog, and a delay measured there would let in more of
// it, round after round); never more than the most, which also bounds how
// much later it makes a frame late.
constexpr std::chrono::milliseconds kAnswerDelayMost{500};
// Where frames wait on this bound and nothing proves anything for this
// long while the service's system takes what is sent (or holds nothing
// unacknowledged), the bound grows by its floor, each such while, up to its
// most: a service that answers nothing still gets everything, slowly, and
// never stalls. A stalled system (it took nothing for this long) gets no
// more room: it would only wait in this computer.
constexpr std::chrono::seconds kReadGrowAfter{2};

// ---- proofs and probes

// Only what the service sends the asker alone proves anything: statistics,
// a unit's details and the port-state counts it answers, and the daemon
// record that answers the login. A start, stop or delete, a group and a
// configuration it also sends to relay another controller's command, byte
// for byte the same: those prove nothing, and a start, stop or delete that
// matches a user's command on its way is only named apart among those not
// shown read (UserCommandsSent). The frames that ask for the same answer
// (its type and object) ask one question, and its answers are counted
// against its frames in order: a frame that left unanswered (read past,
// forgotten for want of room) leaves its question owing an answer, which
// proves nothing newer when it comes, however late or out of order; else an
// answer proves the oldest frame of its question on its way, never a newer
// one, and with it everything sent before (ProofLedger). Where the service
// lost an answer, that question's proofs lag a frame behind for good; they
// never pass what the service read. An answer counted against no frame
// (nothing owed, nothing on its way) is nobody's here, and its kind proves
// nothing more on that connection. Only a proof that cannot lag (a frame
// sent with no answer of its question ahead of it, or the first of a bundle
// of one more frame than that) measures how the service reads and answers
// (ReadBound); a lag never lowers the pace, and no rule's time grows round
// after round while the service answers what it is sent. A question that
// lags is asked at its pace all the same.
//
// The ledger keeps the frames on their way that expect an answer, this
// many at most (the oldest are forgotten first: their question owes their
// answer, which proves nothing when it comes), ...
constexpr size_t kMostAwaitedAnswers = 65536;
// ... and the questions that owe answers with nothing on their way, this
// many at most beside them (the oldest are forgotten: so many are a
// service that lost tens of thousands of answers).
constexpr size_t kMostOwingQuestions = 65536;
// An answer on its way is late once the service's proved pace and answer
// delay gave it time to read and answer its frame, this long at the least
// after its system took it: its question may be asked again once the
// service answered something since (else a call goes), and where frames
// wait on a proof, a probe goes. An answer of the question gives its newest
// frame this while again. The thread looks when the first frame its system
// took after the last answer turns late.
constexpr std::chrono::milliseconds kAnswerLateAfter{500};
// Where frames wait on a proof and no answer on its way would bring one as
// its own, a probe goes at once, first in its pass, about a group the model
// holds and nobody is deleting (Probes): a bundle of the cheapest question
// of the groups looked at, their statistics or one of their first units'
// details (of an NTP or PTP group only, never of a kind that came unasked),
// as many frames of it as it has answers ahead and one, so that the first
// proves everything before it as its own. Where the last probe is late and
// the service has answered nothing since, the next is a call: one frame of
// the statistics of the group that owes the most, the same one call after
// call. One probe is on its way at a time: another goes once it is
// answered, read past or this late...
constexpr std::chrono::milliseconds kProbeLateAfter{500};
// ... for this many unanswered in a row; then, at a service that read or
// answered one of the run late, answered something since the last one went
// and proved it reads less than kProbesSlowReader bytes a second, twice as
// late each time, up to the most. A run starts again at the first pace only
// where a probe was answered within it: a service that reads a byte a
// second, and answers each probe a minute on, is not filled with them.
constexpr unsigned kProbesAtPace = 24;
constexpr std::chrono::seconds kProbeLateMost{64};
// A service that proved it reads this much a second or more reads a probe
// each kProbeLateAfter in under a hundredth of its time: it gets them at
// that pace for as long as it answers none. One that proved no pace yet
// counts as a slow one.
constexpr double kProbesSlowReader = 4096;
// At a service that answers nothing at all, calls come at this share of
// its silence (since the later of its last answer and the first call of
// the run), where that is longer than their pace, up to kProbeLateMost:
// after an outage of half a minute within a second of its end, and a
// service that reads nothing for ten minutes finds some two kilobytes of
// them waiting.
constexpr unsigned kCallsOverSilence = 32;
// A probe's bundle is this many frames at the most: a question that owes
// more answers than that goes as one frame, whose proof lags.
constexpr uint32_t kMostProbeFrames = 32;
// The longest frame a probe sends: a request about a unit by its address.
// A probe goes only where it keeps what is unproved within the read bound's
// most.
constexpr size_t kProbeFrameMostBytes = 64;
// The questions a service read and did not answer while it answered others,
// left alone by the probes, this many at the most (the oldest forgotten).
constexpr size_t kMostSilentQuestions = 64;

// ---- reading: never held back by the service's pace

// How long one pass hands received frames to the model before the
// program's own commands get their turn: a read brings up to 64 KiB, some
// two thousand of a service's requests.
constexpr std::chrono::milliseconds kDispatchShare{5};
// A pass handing received frames to the model for longer than this looks
// at the socket before it is done: bytes that arrived meanwhile were
// received then, not when the thread gets to read them.
constexpr std::chrono::milliseconds kLongHandling{100};
// The bytes of the answers to the service's own requests that may wait,
// merged one per message type and object (DispatchAnswers), counted as the
// frames they will be. Past it a request is refused and counted, never
// left unread: a service blocked on its own send to a program that stopped
// reading would wait for it, and both would stall.
constexpr size_t kAnswerBacklogBytes = size_t(1) << 20;

// An answer for every group begins to leave only once the last one is
// shown read: proved, or taken by the service's system this long ago. A
// service that asks for all its groups faster than it reads them holds
// about one set of them unread, not as many as its buffer takes, ahead of
// the user's next command.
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
// back, nothing is saved up for such a burst.
constexpr uint32_t kStatisticsBurst = kStatisticsRequestsPerSecond / 10;
// A backlog leaves in batches of this many, a fifth of a burst: a batch
// taken a little after it was due keeps that while in the allowance for the
// next one, which a batch of the whole burst would lose each time, and what
// any second holds stays under the most by more than a batch.
constexpr uint32_t kStatisticsBatch = kStatisticsBurst / 5;
// Statistics requests on their way that the service has not shown it read
// (StatisticsGate): the frames of every kind it proved read in the last
// kStatisticsPace, so that a service that falls behind holds no more of
// them unread than it reads in a second, while they flow at the allowance
// over a path that holds up to a second of them; never fewer than a burst,
// never more than a second's allowance...
constexpr std::chrono::seconds kStatisticsPace{1};
constexpr size_t kLeastStatisticsOnTheirWay = kStatisticsBurst;
constexpr size_t kMostStatisticsOnTheirWay = kStatisticsRequestsPerSecond;
// ... and only a few behind a user's command it has not shown it read (a
// service that takes 10 ms over each start would otherwise find thousands
// of them behind its starts and read them all in one moment), or as many as
// leave while the service takes to answer what it read (AnswerDelay, up to
// kAnswerDelayMost: 485 at the most), where that is more: its answer to
// what followed a command comes that while after it.
constexpr size_t kStatisticsBehindCommands = 20;
// A request the service read past (it answered a frame sent later) without
// answering is given up at once, and its group asked again at its pace: a
// service drops requests for groups it does not hold, and loses frames when
// it restarts its handling. One it has not shown it read is asked again
// only once it is late and the service answered something since; late or
// not, it counts as on its way until it is answered or read past, so that a
// service that reads and answers nothing for a while holds no more of them
// than the gate lets go. Half the gate's worth on their way wants a probe,
// whose own proof reads past them while the other half leaves: a question
// that lags proves nothing of its own.

// ---- the ending

// A logout's goodbye goes behind the user's commands. Until the service's
// system has taken it, the connection waits while that system takes what
// goes before it and the service is heard (the silence rule), ...
// Once the goodbye is taken, the service is waited for to close the
// connection this long at most, however much it talks.
constexpr std::chrono::seconds kGoodbyeCloseWait{2};
// ... and a logout ends this long after it was asked for at the latest, as
// the program's close does, however slowly the service takes what waits.
constexpr std::chrono::milliseconds kLogoutLimit{4000};
// The close of the program waits for its connections this long in all...
constexpr std::chrono::milliseconds kCloseLimit{4000};
// ... and for no service longer than this.
constexpr std::chrono::milliseconds kCloseGoodbyeLimit{3000};
static_assert(kCloseGoodbyeLimit < kCloseLimit, "the close waits for its connections' ends");
// This long before a logout's or a close's deadline, the goodbye goes ahead
// of what still waits in the program (which is then counted as not
// reached), so that the service's system takes it in time and the service,
// once it read it, says so by closing the connection.
constexpr std::chrono::milliseconds kGoodbyeAheadBefore{1000};
// Before a connection is reset, what is on the network is given this long
// to be taken: a service's system acknowledges in its own time (a delayed
// acknowledgement waits up to 40 ms), and what it received it reads after
// the reset, so it has reached the service.
constexpr std::chrono::milliseconds kTakenBeforeReset{60};
// How long a logout that waits for the connection thread's end waits at
// most: the logout's deadline, the reset and a moment for the thread.
constexpr std::chrono::milliseconds kThreadEndLimit{5000};
static_assert(kLogoutLimit + kTakenBeforeReset < kThreadEndLimit, "a logout's thread ends within the wait for it");

}  // namespace flow
