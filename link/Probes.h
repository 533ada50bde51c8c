#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "link/FlowClock.h"
#include "link/FlowMoment.h"
#include "link/FrameProof.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

class ConnectionFlow;
class KRTDaemon;

// The probes of a connection (link/FlowRules.h), the whole of their choice:
// whether one is wanted, when the next may go and what it asks. A probe
// asks only what a service answers for what it holds: a group's
// statistics, of a group of any kind, or the details of one of the first
// units of an NTP or PTP group by its address, with the request of the
// group's kind; about a group the model holds and nobody is deleting, or
// one of the commands waiting to go behind it (a start, stop, delete or
// reset: the service holds it when it reads the probe, also where the
// user's delete of it waits among them).
//
// Where frames wait on a proof that no answer on their way would bring as
// its own (ProofLedger), a probe goes as a bundle: as many frames of one
// question as it has answers ahead and one, so that the answer counted
// against its first is that frame's own and proves everything sent before
// it, however many answers the service lost before. It asks the cheapest
// question of those looked at (the last group defined and the last one
// answered, the groups of the commands behind it, then the model's in
// turn): a clear one, a single frame, where there is one; a question whose
// answer was lost for good costs a frame more each time. So the probes
// never run out of questions. A question that the service read and did not
// answer while it answered others (a unit it no longer holds, a service
// that answers no unit details) is left alone until it is answered again.
//
// Where a probe is late and the service has answered nothing since it
// went (an outage, a service that reads nothing), the next is a call: one
// frame of the statistics of the group that owes the most answers (the
// same one call after call, so that what the service reads and does not
// answer leaves every other question as it was). Whatever its answer is
// counted against, it shows the service answers again: the late questions
// may then be asked again, and a bundle goes at once.
//
// One probe is on its way at a time: another may go once it is answered or
// read past, or late: flow::kProbeLateAfter for the first
// flow::kProbesAtPace unanswered in a row, then, at a service that read or
// answered one of them after that while, still answers something between
// two probes and whose proved pace is slow (flow::kProbesSlowReader), twice
// as late each time up to flow::kProbeLateMost. At a service that answers
// nothing at all, calls come less often as its silence lasts, at
// 1/flow::kCallsOverSilence of it, up to the same most: heard within a
// moment of a short outage's end, and a service that reads nothing finds
// little waiting for it however long it stays so. A run starts again at
// the first pace only when the service proved the last probe read, or
// answered its question, within that pace: a slow reader that answers
// every probe is not filled with them.
//
// Owned by the connection thread; no lock. Times are passed in.
class Probes {
 public:
  using time_point = FlowClock::time_point;

  // What a probe asks: a group's statistics, or, with `unit`, the details
  // of that unit of the group; `question`, what answers it; `frames`, how
  // many frames of it go as one bundle (ProofLedger::OpenBundle); `call`: a
  // call, one frame to hear the service again.
  struct Probe {
    KRTRef<KRTUnitGroup> group;
    KRTRef<KRTUnit> unit;
    FrameAnswer question;
    uint32_t frames = 1;
    bool call = false;
    explicit operator bool() const { return bool(group); }
  };

  Probes();

  // Whether a probe should go now, frames waiting on a proof (`framesWait`:
  // more waits to go than the read bound or the pass lets go;
  // `groupSetWaits`: an answer for every group waits to begin), and if not,
  // when one may.
  FlowMoment Moment(const ConnectionFlow& flow, bool framesWait, bool groupSetWaits, time_point now) const;
  // What a probe asks now, chosen from `model` (locked here) and the groups
  // of the commands waiting behind it, `ahead`, or none: then none may go
  // before the time Moment names.
  Probe Choose(KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead, const ConnectionFlow& flow,
               time_point now);
  // The message type of the request that asks `probe`.
  static int32_t RequestType(const Probe& probe);
  // A probe went, its first frame ending at `end` in the stream, to a
  // service that proved it reads `bytesPerSecond` (0: it proved no pace, as
  // a slow reader may not: its answers lag behind the probes it got) and
  // last answered at `lastAnswer`.
  void NoteSent(const Probe& probe, uint64_t end, double bytesPerSecond, time_point lastAnswer, time_point now);
  // None could go for want of the statistics allowance: not before `again`.
  void NoteNoAllowance(time_point again) { nextAt = again; }
  // None could be chosen (the connection has no model yet): looked for
  // again as when no group is held.
  void NoteNoneToAsk(time_point now);
  // The service sent an answer of `question` (none for another frame), and
  // the stream is proved read up to `read`. The last probe's question
  // answered within the first pace ends the run as its proof does: the
  // answer may have been counted against an older frame, but the service
  // answers what it reads, and a bundle may prove more at once. The last
  // probe read past without an answer of its question, while the service
  // answered something, leaves that question alone.
  void NoteAnswer(const FrameAnswer& question, uint64_t read, time_point now);
  // A group was defined (sent) and the service holds it from then on.
  void NoteDefined(uint32_t id);

 private:
  friend struct ProbesTestAccess;

  // Whether `id` may be asked about: the model holds it and nobody deletes
  // it; of a command waiting behind the probe, also where the user's delete
  // of it waits (a page queues a group's delete behind its other commands).
  static bool Askable(const KRTDaemon& model, uint32_t id);
  static bool AskableAhead(const KRTDaemon& model, uint32_t id);
  // The groups looked at for a probe, in the order of their preference,
  // with references, into `looked` (cleared first).
  void Candidates(const KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead,
                  std::vector<KRTUnitGroup*>& looked) const;
  // The call to the group of `looked` whose statistics owe the most
  // answers, the last called where it still may be; none for no group.
  Probe Call(const KRTDaemon& model, const std::vector<KRTUnitGroup*>& looked, const ConnectionFlow& flow) const;
  // The cheapest bundle of the questions about `looked`.
  Probe Bundle(const std::vector<KRTUnitGroup*>& looked, const ConnectionFlow& flow);
  // What answers the request for `unit`'s details of `group`'s kind.
  FrameAnswer UnitQuestion(const KRTUnitGroup& group, KRTUnit& unit);
  bool Silent(const FrameAnswer& question) const;
  void NoteSilent(const FrameAnswer& question);
  // The last probe was answered or proved read at `now`: within the first
  // pace, the run ends.
  void Answered(time_point now);

  Probe last;
  uint64_t probeEnd = 0;
  time_point sentAt{};
  // When the run of unanswered probes began.
  time_point runFrom{};
  bool onItsWay = false;
  // The service answered something since the last probe went; its
  // question among that.
  bool heardSince = false;
  bool questionAnswered = false;
  unsigned unanswered = 0;
  // A probe of this run was proved read or answered after the first pace;
  // the service answered something since the last probe went.
  bool answeredLate = false;
  bool answeredSinceLast = false;
  time_point nextAt{};
  // The last choice found no group: a group defined since may be asked at once.
  bool wantsGroup = false;
  std::optional<uint32_t> lastDefined;
  std::optional<uint32_t> lastAnswered;
  std::optional<uint32_t> lastCalled;
  // Where the next look at the model's groups in turn begins.
  size_t cursor = 0;
  // Questions the service read and did not answer while it answered
  // others, the newest last.
  std::deque<FrameAnswer> silent;
  // A unit's request is built here to read its question.
  std::vector<uint8_t> scratch;
  std::vector<KRTUnitGroup*> looked;
};
