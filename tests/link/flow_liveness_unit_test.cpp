// Liveness that cannot run out, with the program's own prober: random
// sessions of up to a hundred faults on one connection (outages in which the
// service answers nothing it reads, bursts of lost answers, answers seconds
// late and out of order), at a service that holds a few groups of a few
// units, some of a kind it answers no unit details of, some units it no
// longer holds. The page asks each group's statistics as the flow lets it;
// the probes ask what Probes chooses, bundled as the connection thread sends
// them. Whatever came before, once the service answers again every group is
// asked at the page's pace within two seconds and a command of the user's is
// shown read; a proof never passes what the service read, and an own proof
// comes from an answer of its own bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "link/CommandBuilder.h"
#include "link/ConnectionFlow.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "link/Probes.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace flow_liveness_unit_test {
namespace {

using namespace std::chrono_literals;
using time_point = FlowClock::time_point;
using Kind = ProofLedger::Kind;

const time_point kStart = time_point() + std::chrono::hours(1);

struct Less {
  bool operator()(const FrameAnswer& a, const FrameAnswer& b) const {
    return a.type != b.type ? a.type < b.type : a.object < b.object;
  }
};

// The service's side of one session: what it holds and answers, and the
// faults it goes through.
struct Session {
  std::mt19937& random;
  KRTRef<KRTDaemon> model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  std::set<FrameAnswer, Less> answered;    // the questions it answers
  std::set<FrameAnswer, Less> neverAsked;  // unit details of a kind it has none of
  // Faults: from when to when it answers nothing it reads, loses each answer
  // or answers late.
  struct Fault {
    time_point from, to;
    enum { kOutage, kLoss, kLate } what;
  };
  std::vector<Fault> faults;

  explicit Session(std::mt19937& random) : random(random) {
    const uint32_t groups = 1 + random() % 8, units = 1 + random() % 4;
    std::vector<uint8_t> frame(kKRTFrameBufferSize);
    for (uint32_t id = 0; id < groups; ++id) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id * 16, 0x0200));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
      auto* group = new KRTUnitGroup(id, "group", units, mac.get(), ip.get());
      group->SetKind(int32_t(random() % 3));  // NTP, PTP, or a kind of no unit details
      model->AddUnitGroup(group);
      answered.insert({kKRTMsgStatistics, id});
      for (size_t i = 0; i < group->GetUnitCount(); ++i) {
        for (int32_t type : {kKRTMsgRequestNTPUnitDetails, kKRTMsgRequestPTPUnitDetails}) {
          const FrameAnswer question =
              ExpectedAnswer(frame.data(), BuildCommandFrame(frame.data(), type, group->GetUnit(i)));
          const bool ofItsKind = (type == kKRTMsgRequestPTPUnitDetails) == (group->GetKind() == kKRTKindPTP);
          if (group->GetKind() > kKRTKindPTP) neverAsked.insert(question);
          // A unit it no longer holds, now and then.
          if (ofItsKind && group->GetKind() <= kKRTKindPTP && random() % 5 != 0) answered.insert(question);
        }
      }
    }
  }
  void PlanFaults(time_point from, time_point until) {
    const size_t count = 1 + random() % 100;
    const auto span = until - from;
    for (size_t i = 0; i < count; ++i) {
      const time_point at = from + span * (random() % 1000) / 1000;
      const auto length = std::chrono::milliseconds(200 + random() % 3000);
      faults.push_back({at, at + length, static_cast<decltype(Fault::what)>(random() % 3)});
    }
  }
  bool In(time_point now, decltype(Fault::what) what) const {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const Fault& f) { return f.what == what && now >= f.from && now < f.to; });
  }
};

TEST(Liveness, WhateverCameBeforeTheServiceIsAskedAgainAtThePagesPace) {
  std::mt19937 random(83);
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(round);
    Session service(random);
    ConnectionFlow flow;
    Probes probes;
    const time_point clean = kStart + 40s, end = clean + 12s;
    service.PlanFaults(kStart + 2s, clean - 1s);
    struct Frame {
      uint64_t end;
      FrameAnswer expects;
      uint64_t bundle;
    };
    struct Answer {
      time_point due;
      FrameAnswer answer;
      uint64_t end;
      uint64_t bundle;
    };
    std::deque<Frame> unread;
    std::vector<Answer> coming;
    std::map<uint64_t, uint64_t> bundleOf;  // a frame's end: its bundle
    uint64_t sent = 0, serviceRead = 0, bundles = 0, mostUnproved = 0;
    const auto send = [&](const FrameAnswer& question, Kind kind, time_point now) {
      sent += 16;
      flow.NoteSent(sent, question, FrameAnswer(), kind, now);
      unread.push_back({sent, question, bundles});
      bundleOf[sent] = bundles;
    };
    std::map<uint32_t, std::vector<time_point>> asked;  // each group's statistics requests
    std::vector<time_point> pageAt(service.model->GetUnitGroupCount(), kStart);
    time_point commandAt{};
    uint64_t commandEnd = 0;
    for (time_point now = kStart; now < end; now += std::chrono::milliseconds(1 + random() % 20)) {
      // The page, every second.
      for (uint32_t id = 0; id < pageAt.size(); ++id) {
        const FrameAnswer question{kKRTMsgStatistics, id};
        if (now - pageAt[id] < 1s || !flow.MayAsk(question, now)) continue;
        pageAt[id] = now;
        ++bundles;
        send(question, Kind::kStatistics, now);
        asked[id].push_back(now);
      }
      // A command of the user's now and then, and one after the faults.
      if (random() % 400 == 0 || (commandAt == time_point() && now >= clean + 3s)) {
        if (now >= clean + 3s) commandAt = now;
        ++bundles;
        send(FrameAnswer(), Kind::kUserCommand, now);
        commandEnd = sent;
      }
      flow.NoteTaken(sent, now);
      // The probes, as the connection thread sends them.
      if (probes.Moment(flow, false, false, now).now) {
        const Probes::Probe probe = probes.Choose(*service.model, {}, flow, now);
        if (probe && flow.ProbeRoom(probe.frames)) {
          ASSERT_FALSE(service.neverAsked.count(probe.question)) << "unit details of a kind that has none";
          ++bundles;
          flow.OpenBundle(probe.question);
          for (uint32_t i = 0; i < probe.frames; ++i) send(probe.question, Kind::kProbe, now);
          flow.CloseBundle(probe.question);
          probes.NoteSent(probe, sent - 16 * (probe.frames - 1), 10e6, flow.LastAnswerAt(), now);
        }
      }
      flow.NoteTaken(sent, now);
      mostUnproved = std::max(mostUnproved, flow.Sent() - flow.Read());
      // The service reads a few frames in order and answers as it goes.
      for (int reads = random() % 8; reads > 0 && !unread.empty(); --reads) {
        const Frame frame = unread.front();
        unread.pop_front();
        serviceRead = frame.end;
        if (!frame.expects || !service.answered.count(frame.expects) || service.In(now, Session::Fault::kOutage))
          continue;
        if (service.In(now, Session::Fault::kLoss) && random() % 2 == 0) continue;
        const bool late = service.In(now, Session::Fault::kLate) && random() % 2 == 0;
        coming.push_back(
            {now + (late ? std::chrono::milliseconds(random() % 10000) : 0ms), frame.expects, frame.end, frame.bundle});
      }
      // What is due comes, the late ones overtaken by those answered later.
      std::stable_sort(coming.begin(), coming.end(), [](const Answer& a, const Answer& b) { return a.due < b.due; });
      while (!coming.empty() && coming.front().due <= now) {
        const Answer answer = coming.front();
        coming.erase(coming.begin());
        const ProofLedger::Proof proof = flow.NoteAnswer(answer.answer, now);
        probes.NoteAnswer(proof.matched ? answer.answer : FrameAnswer(), flow.Read(), now);
        ASSERT_LE(flow.Read(), serviceRead) << "a proof past what the service read";
        if (proof.own) {
          ASSERT_EQ(bundleOf[proof.end], answer.bundle) << "an own proof from another frame's answer";
        }
      }
    }
    // Once it answers again, every group at the page's pace.
    for (const auto& [id, times] : asked) {
      const auto since = std::count_if(times.begin(), times.end(), [&](time_point at) { return at >= clean + 2s; });
      EXPECT_GE(since, 8) << "group " << id << " asked " << since << " times in the last 10 s";
    }
    EXPECT_EQ(flow.UserCommandsTakenUnread(), 0u) << "the user's command after the faults, not shown read";
    EXPECT_GE(flow.Read(), commandEnd);
    EXPECT_LE(mostUnproved, flow::kReadMostBytes);
  }
}

}  // namespace
}  // namespace flow_liveness_unit_test
