#include "link/Probes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "link/CommandBuilder.h"
#include "link/ConnectionFlow.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

// How many of the model's groups one choice looks at: a service of tens of
// thousands of groups has most of them asked.
constexpr size_t kCandidatesLooked = 64;
// ... and how many units of each.
constexpr size_t kUnitsLooked = 4;
// How many doublings of the first pace a run of unanswered probes takes at
// the most: flow::kProbeLateMost is reached before.
constexpr unsigned kMostDoublings = 8;
static_assert((flow::kProbeLateAfter * (1u << kMostDoublings)) >= flow::kProbeLateMost, "the doublings reach the most");

FrameAnswer StatisticsOf(uint32_t id) { return {kKRTMsgStatistics, id}; }

bool SameQuestion(const FrameAnswer& a, const FrameAnswer& b) { return a.type == b.type && a.object == b.object; }

// Whether the service answers a unit's details of a group of `kind`.
bool AnswersUnitDetails(int32_t kind) { return kind == kKRTKindNTP || kind == kKRTKindPTP; }

}  // namespace

Probes::Probes() : scratch(kKRTFrameBufferSize) {}

FlowMoment Probes::Moment(const ConnectionFlow& flow, bool framesWait, bool groupSetWaits, time_point now) const {
  const uint64_t wanted = flow.ProofWanted(framesWait, groupSetWaits);
  // None wanted yet: one is once a question turns late with nothing heard.
  if (wanted == 0) return FlowMoment::ShutUntil(flow.NextLateLook());
  // What is unproved is at the read bound's most: only a proof, an event,
  // makes room.
  if (!flow.ProbeRoom(1)) return FlowMoment::ShutUntil(time_point::max());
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

bool Probes::Silent(const FrameAnswer& question) const {
  return std::any_of(silent.begin(), silent.end(), [&](const FrameAnswer& q) { return SameQuestion(q, question); });
}

void Probes::NoteSilent(const FrameAnswer& question) {
  if (Silent(question)) return;
  if (silent.size() == flow::kMostSilentQuestions) silent.pop_front();
  silent.push_back(question);
}

void Probes::Candidates(const KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead,
                        std::vector<KRTUnitGroup*>& groups) const {
  groups.clear();
  const auto add = [&groups](KRTUnitGroup* group) {
    if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  };
  // The groups the service surely holds first; after one unanswered, the
  // others by turns: the service may not hold those after all.
  if (unanswered % 2 == 0) {
    for (const std::optional<uint32_t>& id : {lastDefined, lastAnswered}) {
      if (id && Askable(model, *id)) add(model.FindUnitGroupById(*id));
    }
  }
  for (const KRTRef<KRTUnitGroup>& group : ahead) {
    if (AskableAhead(model, group->GetId())) add(group.get());
  }
  const size_t count = model.GetUnitGroupCount();
  for (size_t looked = 0; looked < std::min(count, kCandidatesLooked); ++looked) {
    KRTUnitGroup* group = model.GetUnitGroup((cursor + looked) % count);
    if (Askable(model, group->GetId())) add(group);
  }
}

Probes::Probe Probes::Call(const KRTDaemon& model, const std::vector<KRTUnitGroup*>& groups,
                           const ConnectionFlow& flow) const {
  // The last one called, while the service may answer it; else the one that
  // owes the most: what the service reads and does not answer adds to one
  // debt, and every other question stays as cheap as it was.
  if (lastCalled && Askable(model, *lastCalled) && !Silent(StatisticsOf(*lastCalled))) {
    KRTUnitGroup* group = model.FindUnitGroupById(*lastCalled);
    return {KRTRef<KRTUnitGroup>::Share(group), {}, StatisticsOf(*lastCalled), 1, true};
  }
  KRTUnitGroup* chosen = nullptr;
  uint32_t most = 0;
  for (KRTUnitGroup* group : groups) {
    const FrameAnswer question = StatisticsOf(group->GetId());
    const uint32_t owes = flow.AnswersAhead(question);
    if (!chosen || (!Silent(question) && (owes > most || Silent(StatisticsOf(chosen->GetId()))))) {
      chosen = group;
      most = owes;
    }
  }
  if (!chosen) return {};
  return {KRTRef<KRTUnitGroup>::Share(chosen), {}, StatisticsOf(chosen->GetId()), 1, true};
}

Probes::Probe Probes::Bundle(const std::vector<KRTUnitGroup*>& groups, const ConnectionFlow& flow) {
  // The cheapest so far, as plain pointers: a reference let go of here
  // would take its object's lock while a group's is held.
  KRTUnitGroup* group = nullptr;
  size_t unitAt = SIZE_MAX;  // the unit's place in its group; SIZE_MAX: its statistics
  FrameAnswer question;
  uint32_t cost = 0;
  // Whether `asked` about `of` (its unit at `at`) is the cheapest so far; a
  // clear one ends the look.
  const auto consider = [&](KRTUnitGroup* of, size_t at, const FrameAnswer& asked) {
    if (!asked || flow.Distrusts(asked.type) || Silent(asked)) return false;
    const uint32_t frames = flow.AnswersAhead(asked) + 1;
    if (!group || frames < cost) {
      group = of;
      unitAt = at;
      question = asked;
      cost = frames;
    }
    return frames == 1;
  };
  // The statistics first, then the units.
  bool clear = false;
  for (size_t i = 0; !clear && i < groups.size(); ++i)
    clear = consider(groups[i], SIZE_MAX, StatisticsOf(groups[i]->GetId()));
  for (size_t i = 0; !clear && i < groups.size(); ++i) {
    KRTUnitGroup* of = groups[i];
    if (!AnswersUnitDetails(of->GetKind())) continue;
    KRTLock holdGroup(of);
    for (size_t at = 0; !clear && at < std::min<size_t>(of->GetUnitCount(), kUnitsLooked); ++at) {
      KRTUnit* unit = of->GetUnit(at);
      clear = unit && consider(of, at, UnitQuestion(*of, *unit));
    }
  }
  if (!group) return {};
  // Dearer than a bundle may be, its one frame: a proof that lags.
  Probe probe{KRTRef<KRTUnitGroup>::Share(group), {}, question, cost > flow::kMostProbeFrames ? 1 : cost, false};
  if (unitAt != SIZE_MAX) {
    KRTLock holdGroup(group);
    probe.unit = KRTRef<KRTUnit>::Share(group->GetUnit(unitAt));
    if (!probe.unit) return {};
  }
  return probe;
}

Probes::Probe Probes::Choose(KRTDaemon& model, const std::vector<KRTRef<KRTUnitGroup>>& ahead,
                             const ConnectionFlow& flow, time_point now) {
  KRTLock hold(&model);
  Candidates(model, ahead, looked);
  const size_t count = model.GetUnitGroupCount();
  if (count > 0) cursor = (cursor + 1) % count;
  // Late, and nothing heard since it went: a call.
  Probe probe = onItsWay && !heardSince ? Call(model, looked, flow) : Bundle(looked, flow);
  looked.clear();
  if (!probe) NoteNoneToAsk(now);
  return probe;
}

void Probes::NoteNoneToAsk(time_point now) {
  wantsGroup = true;
  nextAt = now + flow::kProbeLateAfter;
}

void Probes::NoteSent(const Probe& probe, uint64_t end, double bytesPerSecond, time_point lastAnswer, time_point now) {
  if (!onItsWay) runFrom = now;
  last = probe;
  if (probe.call) lastCalled = probe.group->GetId();
  probeEnd = end;
  sentAt = now;
  onItsWay = true;
  heardSince = questionAnswered = false;
  wantsGroup = false;
  FlowClock::duration late = flow::kProbeLateAfter;
  // Slower only where the service shows it reads slowly: it proved or
  // answered a probe of the run late, and it still answers, something since
  // the last probe went; a service of a few groups proves a low pace
  // however fast it reads.
  const bool readsSlowly = answeredLate && answeredSinceLast && bytesPerSecond < flow::kProbesSlowReader;
  answeredSinceLast = false;
  if (unanswered >= flow::kProbesAtPace && readsSlowly) {
    const unsigned doublings = std::min(unanswered - flow::kProbesAtPace + 1, kMostDoublings);
    late = std::min<FlowClock::duration>(late * (1u << doublings), flow::kProbeLateMost);
  }
  // One that answers nothing at all is called less often as that lasts.
  const FlowClock::duration silence = now - std::max(runFrom, lastAnswer);
  late = std::max(late, std::min<FlowClock::duration>(silence / flow::kCallsOverSilence, flow::kProbeLateMost));
  ++unanswered;
  nextAt = now + late;
}

void Probes::NoteAnswer(const FrameAnswer& question, uint64_t read, time_point now) {
  if (question) {
    if (question.type == kKRTMsgStatistics) lastAnswered = uint32_t(question.object);
    answeredSinceLast = true;
    silent.erase(
        std::remove_if(silent.begin(), silent.end(), [&](const FrameAnswer& q) { return SameQuestion(q, question); }),
        silent.end());
  }
  if (!onItsWay) return;
  if (question && SameQuestion(question, last.question)) {
    questionAnswered = true;
    Answered(now);
    return;
  }
  if (question) heardSince = true;
  // A proof of less is a service still working through what came before
  // the probe.
  if (read < probeEnd) return;
  // Read past with no answer of its question while the service answers
  // others: it may not hold what the probe asks about.
  if (heardSince && !questionAnswered) NoteSilent(last.question);
  Answered(now);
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
