#include "link/Probes.h"

#include <algorithm>
#include <chrono>

#include "link/CommandBuilder.h"
#include "link/ConnectionFlow.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

// How many of the model's groups one choice looks at for a clear question:
// a service of tens of thousands of groups has most of them asked.
constexpr size_t kCandidatesLooked = 64;
// ... and how many units of each for one, where every group's statistics lag.
constexpr size_t kUnitsLooked = 4;
// How many doublings of the first pace a run of unanswered probes takes at
// the most: flow::kProbeLateMost is reached before.
constexpr unsigned kMostDoublings = 8;
static_assert((flow::kProbeLateAfter * (1u << kMostDoublings)) >= flow::kProbeLateMost, "the doublings reach the most");

FrameAnswer StatisticsOf(uint32_t id) { return {kKRTMsgStatistics, id}; }

bool SameQuestion(const FrameAnswer& a, const FrameAnswer& b) { return a.type == b.type && a.object == b.object; }

}  // namespace

Probes::Probes() : scratch(kKRTFrameBufferSize) {}

FlowMoment Probes::Moment(const ConnectionFlow& flow, bool framesWait, bool groupSetWaits, time_point now) const {
  const uint64_t wanted = flow.ProofWanted(framesWait, groupSetWaits);
  if (wanted == 0) return FlowMoment::ShutUntil(time_point::max());
  if (flow.ProvableEnd() < wanted) return now >= nextAt ? FlowMoment::Open() : FlowMoment::ShutUntil(nextAt);
  // An answer on its way brings the proof unless it turns late, counted from
  // when the service's system took its frame: until then, that is looked for.
  const time_point late = flow.NewestLateAt();
  if (late == time_point::max()) return FlowMoment::ShutUntil(flow.NextTakenLook());
  return FlowMoment::ShutUntil(std::max(late, nextAt));
}

bool Probes::Askable(const KRTDaemon& model, uint32_t id) {
  return model.FindUnitGroupById(id) != nullptr && !model.AwaitsDeleteAnswer(id);
}

bool Probes::AskableAhead(const KRTDaemon& model, uint32_t id) {
  return model.FindUnitGroupById(id) != nullptr || model.AwaitsDeleteAnswer(id);
}

int32_t Probes::RequestType(const Probe& probe) {
  if (!probe.unit) return kKRTMsgRequestStatistics;
  return probe.group->GetKind() == kKRTKindPTP ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
}

FrameAnswer Probes::UnitQuestion(const KRTUnitGroup& group, KRTUnit& unit) {
  const int32_t type = group.GetKind() == kKRTKindPTP ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
  const uint32_t length = BuildCommandFrame(scratch.data(), type, &unit);
  return length == 0 ? FrameAnswer() : ExpectedAnswer(scratch.data(), length);
}

Probes::Probe Probes::Again(const KRTDaemon& model) const {
  // A service that answered something else meanwhile may not hold the
  // group: another question then.
  if (!onItsWay || heardSince || !last) return {};
  const uint32_t id = last.group->GetId();
  if (model.FindUnitGroupById(id) != last.group.get() || model.AwaitsDeleteAnswer(id)) return {};
  return last;
}

Probes::Probe Probes::ClearUnitQuestion(const KRTDaemon& model, const ConnectionFlow& flow) {
  const size_t count = model.GetUnitGroupCount();
  for (size_t looked = 0; looked < std::min(count, kCandidatesLooked); ++looked) {
    KRTUnitGroup* group = model.GetUnitGroup((cursor + looked) % count);
    if (!Askable(model, group->GetId())) continue;
    KRTLock holdGroup(group);
    for (size_t i = 0; i < std::min<size_t>(group->GetUnitCount(), kUnitsLooked); ++i) {
      KRTUnit* unit = group->GetUnit(i);
      const FrameAnswer question = unit ? UnitQuestion(*group, *unit) : FrameAnswer();
      if (question && flow.IsClear(question))
        return {KRTRef<KRTUnitGroup>::Share(group), KRTRef<KRTUnit>::Share(unit), question};
    }
  }
  return {};
}

Probes::Probe Probes::Choose(KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead,
                             const ConnectionFlow& flow, bool requestsMayGo, time_point now) {
  KRTLock hold(&model);
  if (Probe again = Again(model)) return again;
  // A group whose statistics are clear, whose answer proves the probe
  // itself; else, where the requests cannot stand in, one whose request is
  // late, the one whose answer proves the most.
  KRTUnitGroup* chosen = nullptr;
  KRTUnitGroup* late = nullptr;
  uint64_t lateProves = 0;
  // Whether `group` is the one: the look ends.
  const auto consider = [&](KRTUnitGroup* group, bool askable) {
    if (!group || !askable) return false;
    const FrameAnswer question = StatisticsOf(group->GetId());
    if (flow.IsClear(question)) {
      chosen = group;
      return true;
    }
    if (!requestsMayGo && flow.MayAsk(question, now) && flow.OldestAwaitedEnd(question) > lateProves) {
      late = group;
      lateProves = flow.OldestAwaitedEnd(question);
    }
    return false;
  };
  const auto considerHeld = [&](uint32_t id) { return consider(model.FindUnitGroupById(id), Askable(model, id)); };
  // The groups the service surely holds first; after one unanswered, the
  // others by turns: the service may not hold those after all.
  bool done = false;
  if (unanswered % 2 == 0) {
    for (const std::optional<uint32_t>& id : {lastDefined, lastAnswered}) {
      if (!done && id) done = considerHeld(*id);
    }
  }
  for (size_t i = 0; !done && i < ahead.size(); ++i)
    done = consider(ahead[i].get(), AskableAhead(model, ahead[i]->GetId()));
  const size_t count = model.GetUnitGroupCount();
  for (size_t looked = 0; !done && looked < std::min(count, kCandidatesLooked); ++looked)
    done = considerHeld(model.GetUnitGroup((cursor + looked) % count)->GetId());
  Probe probe;
  if (chosen) probe = {KRTRef<KRTUnitGroup>::Share(chosen), {}, StatisticsOf(chosen->GetId())};
  if (!probe) probe = ClearUnitQuestion(model, flow);
  if (!probe && late) probe = {KRTRef<KRTUnitGroup>::Share(late), {}, StatisticsOf(late->GetId())};
  if (count > 0) cursor = (cursor + 1) % count;
  if (!probe) NoteNoneToAsk(now);
  return probe;
}

void Probes::NoteNoneToAsk(time_point now) {
  wantsGroup = true;
  nextAt = now + flow::kProbeLateAfter;
}

void Probes::NoteSent(const Probe& probe, uint64_t end, double bytesPerSecond, time_point now) {
  last = probe;
  probeEnd = end;
  sentAt = now;
  onItsWay = true;
  heardSince = false;
  wantsGroup = false;
  FlowClock::duration late = flow::kProbeLateAfter;
  // Slower only where the service shows it reads slowly: it proved or
  // answered a probe of the run late, and it still answers, something since
  // the last probe went. One that answers nothing at all (an outage, also
  // after a slow while) is asked at the first pace, to be heard at once when
  // it answers again; a service of a few groups proves a low pace however
  // fast it reads.
  const bool readsSlowly = answeredLate && answeredSinceLast && bytesPerSecond < flow::kProbesSlowReader;
  answeredSinceLast = false;
  if (unanswered >= flow::kProbesAtPace && readsSlowly) {
    const unsigned doublings = std::min(unanswered - flow::kProbesAtPace + 1, kMostDoublings);
    late = std::min<FlowClock::duration>(late * (1u << doublings), flow::kProbeLateMost);
  }
  ++unanswered;
  nextAt = now + late;
}

void Probes::NoteProved(uint64_t read, time_point now) {
  // A proof of less is a service still working through what came before
  // the probe.
  if (onItsWay && read >= probeEnd) Answered(now);
}

void Probes::NoteAnswered(const FrameAnswer& question, time_point now) {
  if (question.type == kKRTMsgStatistics) lastAnswered = uint32_t(question.object);
  answeredSinceLast = true;
  if (!onItsWay) return;
  if (SameQuestion(question, last.question))
    Answered(now);
  else
    heardSince = true;
}

void Probes::Answered(time_point now) {
  onItsWay = false;
  answeredSinceLast = true;
  // Within the first pace: the run ends, and another may go at once. Later,
  // the run goes on at its pace: a slow reader is not filled.
  if (now - sentAt > flow::kProbeLateAfter) {
    answeredLate = true;
    return;
  }
  unanswered = 0;
  answeredLate = false;
  nextAt = time_point();
}

void Probes::NoteDefined(uint32_t id) {
  lastDefined = id;
  if (wantsGroup) nextAt = time_point();  // a group to ask about at last
  wantsGroup = false;
}
