#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "link/FlowClock.h"
#include "link/FlowMoment.h"
#include "model/KRTRef.h"

class ConnectionFlow;
class KRTDaemon;
class KRTUnitGroup;

// The probes of a connection (link/FlowRules.h), the whole of their choice:
// whether one is wanted, when the next may go and which group it asks
// about.
//
// Where frames wait on a proof that no answer on their way would bring, a
// probe goes: a statistics request about a group the model holds and
// nobody is deleting, which the service answers, and that has no question
// on its way, so that its answer proves the probe itself. The last group
// defined and the last one answered are asked first; then a group of the
// commands waiting to go behind the probe (a start, stop, delete or reset:
// the service holds it when it reads the probe, also where the user's
// delete of it waits among them); then each of the model's in turn.
// Where every such group has a question on its way, those requests stand
// in for the probe: a late one is asked again at the page's pace. Only
// where their gate holds them back (a service that read many and answered
// none) does the probe ask again about a group whose request is late, the
// one whose answer proves the most; the service read past every other
// frame sent before it.
//
// One probe is on its way at a time: another may go once it is answered or
// read past, or late: flow::kProbeLateAfter for the first
// flow::kProbesAtPace unanswered in a row, then, at a service whose proved
// pace is slow (flow::kProbesSlowReader), twice as late each time up to
// flow::kProbeLateMost. A run of them starts again at the first pace only
// when the service proved the last probe read, or answered its question,
// within that pace: a slow reader that answers every probe is not filled
// with them.
//
// Owned by the connection thread; no lock. Times are passed in.
class Probes {
 public:
  using time_point = FlowClock::time_point;

  // Whether a probe should go now, frames waiting on a proof (`framesWait`:
  // more waits to go than the read bound or the pass lets go;
  // `groupSetWaits`: an answer for every group waits to begin), and if not,
  // when one may.
  FlowMoment Moment(const ConnectionFlow& flow, bool framesWait, bool groupSetWaits, time_point now) const;
  // The group a probe asks about now, chosen from `model` (locked here) and
  // the groups of the commands waiting behind it, `ahead`, or null: then
  // none may go before NextAt(). `requestsMayGo`: the statistics requests'
  // gate lets them go, so that a late one stands in.
  KRTRef<KRTUnitGroup> Choose(KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead,
                              const ConnectionFlow& flow, bool requestsMayGo, time_point now);
  // A probe about group `id` went, ending at `end` in the stream, to a
  // service that proved it reads `bytesPerSecond`.
  void NoteSent(uint32_t id, uint64_t end, double bytesPerSecond, time_point now);
  // None could go for want of the statistics allowance: not before `again`.
  void NoteNoAllowance(time_point again) { nextAt = again; }
  // The service proved the stream read up to `read`.
  void NoteProved(uint64_t read, time_point now);
  // A group was defined (sent) and the service holds it from then on.
  void NoteDefined(uint32_t id);
  // The service answered group `id`'s statistics, which proved a frame read.
  // The last probe's question answered within the first pace ends the run
  // as the probe's own proof does: the answer may have been to an older
  // frame of it, but the service answers what it reads, and another probe
  // may prove more at once.
  void NoteAnswered(uint32_t id, time_point now);
  time_point NextAt() const { return nextAt; }
  // Probes gone unanswered in a row.
  unsigned Unanswered() const { return unanswered; }

 private:
  // Whether `id` may be asked about: the model holds it and nobody deletes
  // it; of a command waiting behind the probe, also where the user's delete
  // of it waits (a page queues a group's delete behind its other commands).
  static bool Askable(const KRTDaemon& model, uint32_t id);
  static bool AskableAhead(const KRTDaemon& model, uint32_t id);
  // The last probe was answered at `now`: within the first pace, the run ends.
  void Answered(time_point now);

  uint32_t probeGroup = 0;
  uint64_t probeEnd = 0;
  time_point sentAt{};
  bool onItsWay = false;
  unsigned unanswered = 0;
  time_point nextAt{};
  // The last choice found no group: a group defined since may be asked at once.
  bool wantsGroup = false;
  std::optional<uint32_t> lastDefined;
  std::optional<uint32_t> lastAnswered;
  // Where the next look at the model's groups in turn begins.
  size_t cursor = 0;
};
