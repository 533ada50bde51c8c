#pragma once
#include <cstdint>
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
// whether one is wanted, when the next may go and what it asks.
//
// Where frames wait on a proof that no answer on their way would bring as
// its own (ProofLedger), a probe goes: a request the service always answers
// and sends nobody unasked, about a group the model holds and nobody is
// deleting, whose question is clear (nothing of it on its way, no answer
// owed), so that its answer can only be its own and proves everything sent
// before it. First a group's statistics: the last group defined and the
// last one answered, then a group of the commands waiting to go behind the
// probe (a start, stop, delete or reset: the service holds it when it
// reads the probe, also where the user's delete of it waits among them),
// then each of the model's in turn. Where every one of those questions lags
// (a service of a few groups after a lost answer or an outage), the details
// of one of their units, asked by its address in the request of the
// group's kind. Where none is clear, the requests on their way stand in: a
// late one is asked again at the page's pace. Only where their gate holds
// them back (a service that read many and answered none) does the probe ask
// again about a group whose request is late, the one whose answer proves
// the most; the service read past every other frame sent before it.
//
// One probe is on its way at a time: another may go once it is answered or
// read past, or late: flow::kProbeLateAfter for the first
// flow::kProbesAtPace unanswered in a row, then, at a service that read or
// answered one of them after that while, still answers something between
// two probes and whose proved pace is slow (flow::kProbesSlowReader), twice
// as late each time up to flow::kProbeLateMost: a service that answers
// nothing at all is asked at the first pace however long, and heard within
// it once it answers again. A late probe of a service that has answered
// nothing since it went is asked again, the same question: a service that
// answers nothing for a while then finds every other question still clear
// when it answers again. One that answered something else meanwhile gets another
// question (it may not hold that group after all). A run starts again at
// the first pace only when the service proved the last probe read, or
// answered its question, within that pace: a slow reader that answers
// every probe is not filled with them.
//
// Owned by the connection thread; no lock. Times are passed in.
class Probes {
 public:
  using time_point = FlowClock::time_point;

  // What a probe asks: a group's statistics, or, with `unit`, the details
  // of that unit of the group; `question`, what answers it.
  struct Probe {
    KRTRef<KRTUnitGroup> group;
    KRTRef<KRTUnit> unit;
    FrameAnswer question;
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
  // before the time Moment names. `requestsMayGo`: the statistics requests'
  // gate lets them go, so that a late one stands in.
  Probe Choose(KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead, const ConnectionFlow& flow,
               bool requestsMayGo, time_point now);
  // The message type of the request that asks `probe`.
  static int32_t RequestType(const Probe& probe);
  // A probe asking `question` went, ending at `end` in the stream, to a
  // service that proved it reads `bytesPerSecond` (0: it proved no pace, as
  // a slow reader may not: its answers lag behind the probes it got).
  void NoteSent(const Probe& probe, uint64_t end, double bytesPerSecond, time_point now);
  // None could go for want of the statistics allowance: not before `again`.
  void NoteNoAllowance(time_point again) { nextAt = again; }
  // None could be chosen (the connection has no model yet): looked for
  // again as when no group is held.
  void NoteNoneToAsk(time_point now);
  // The service proved the stream read up to `read`.
  void NoteProved(uint64_t read, time_point now);
  // A group was defined (sent) and the service holds it from then on.
  void NoteDefined(uint32_t id);
  // The service answered `question`, proving a frame read or not. The last
  // probe's question answered within the first pace ends the run as the
  // probe's own proof does: the answer may have been to an older frame of
  // it, but the service answers what it reads, and another probe, of a
  // clear question, may prove more at once.
  void NoteAnswered(const FrameAnswer& question, time_point now);

 private:
  friend struct ProbesTestAccess;

  // Whether `id` may be asked about: the model holds it and nobody deletes
  // it; of a command waiting behind the probe, also where the user's delete
  // of it waits (a page queues a group's delete behind its other commands).
  static bool Askable(const KRTDaemon& model, uint32_t id);
  static bool AskableAhead(const KRTDaemon& model, uint32_t id);
  // The last probe again, where its group is still askable; none else.
  Probe Again(const KRTDaemon& model) const;
  // A clear question about a unit of the groups looked at in turn; none
  // where each lags.
  Probe ClearUnitQuestion(const KRTDaemon& model, const ConnectionFlow& flow);
  // What answers the request for `unit`'s details of `group`'s kind.
  FrameAnswer UnitQuestion(const KRTUnitGroup& group, KRTUnit& unit);
  // The last probe was answered at `now`: within the first pace, the run ends.
  void Answered(time_point now);

  Probe last;
  uint64_t probeEnd = 0;
  time_point sentAt{};
  bool onItsWay = false;
  // The service answered something since the last probe went.
  bool heardSince = false;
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
  // Where the next look at the model's groups in turn begins.
  size_t cursor = 0;
  // A unit's request is built here to read its question.
  std::vector<uint8_t> scratch;
};
