// What waits in a connection: the order it leaves in, and the bound on the
// answers a service's requests can pile up.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "link/ConnectionQueues.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace connection_queues_unit_test {
namespace {

using namespace std::chrono_literals;

using CommandRef = KRTRef<KRTRemoteControlPendingCmd>;
using Clock = FlowClock;

bool OfferAnswer(ConnectionQueues& queues, int32_t type, KRTDefClass* payload) {
  auto answer = CommandRef::Adopt(new KRTRemoteControlPendingCmd(type, payload));
  if (!queues.QueueAnswer(answer.get(), DispatchAnswers::About{payload, 0})) return false;
  answer.Detach();
  return true;
}

void Empty(ConnectionQueues& queues) {
  while (KRTRemoteControlPendingCmd* command = queues.DropOne()) command->Release();
}

// A service that asks about ever new objects is refused past the bound, its
// answers counted as the frames they are, each refusal counted; one that
// asks about the same object again is merged, never refused. Once answers
// leave, it is answered again.
TEST(ConnectionQueues, AnswersPastTheirBoundAreRefusedAndCounted) {
  ConnectionQueues queues;
  std::vector<KRTRef<KRTNetAddr>> objects;
  constexpr uint32_t kFrame = 544;  // a unit's details
  queues.NoteAnswerBuilt(kKRTMsgNTPUnitDetails, kFrame);
  constexpr size_t kFit = flow::kAnswerBacklogBytes / kFrame;
  for (size_t i = 0; i < kFit + 10; ++i) {
    objects.push_back(KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(i))));
    OfferAnswer(queues, kKRTMsgNTPUnitDetails, objects.back().get());
  }
  EXPECT_EQ(queues.RefusedRequests(), 10u);
  EXPECT_FALSE(OfferAnswer(queues, kKRTMsgNTPUnitDetails, objects.front().get()));
  EXPECT_EQ(queues.RefusedRequests(), 10u) << "asked again: merged into the one waiting";
  auto left = CommandRef::Adopt(queues.Take(ConnectionQueues::Let(), Clock::Now()).command);
  ASSERT_TRUE(left);
  EXPECT_TRUE(OfferAnswer(queues, kKRTMsgNTPUnitDetails, objects.back().get()));
  Empty(queues);
  EXPECT_EQ(queues.Waiting(), 0u);
}

// The user's command goes first, then a statistics request, then an
// answer; only the answer is marked as one.
TEST(ConnectionQueues, CommandsThenRequestsThenAnswers) {
  ConnectionQueues queues;
  auto object = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(1)));
  OfferAnswer(queues, kKRTMsgStatistics, object.get());
  auto request = CommandRef::Adopt(new KRTRemoteControlPendingCmd(kKRTMsgRequestStatistics, object.get()));
  ASSERT_TRUE(queues.Statistics().Queue(9, request.get()));
  request.Detach();
  auto stop = CommandRef::Adopt(new KRTRemoteControlPendingCmd(kKRTMsgStopUnitGroup, object.get()));
  ASSERT_TRUE(queues.Join(stop.get()));
  stop.Detach();
  EXPECT_EQ(queues.UserCommands(), 1u);
  std::vector<int32_t> types;
  std::vector<bool> answers;
  const Clock::time_point now = Clock::Now();
  EXPECT_EQ(queues.NextAt(ConnectionQueues::Let(), now), now) << "a command waits";
  ConnectionQueues::Let noCommands;
  noCommands.commands = FlowMoment::ShutUntil(Clock::time_point::max());
  EXPECT_FALSE(queues.Take(noCommands, now)) << "what the flow does not let go waits";
  EXPECT_EQ(queues.NextAt(noCommands, now), Clock::time_point::max()) << "until an event lets it go";
  noCommands.commands = FlowMoment::ShutUntil(now + 2s);
  EXPECT_EQ(queues.NextAt(noCommands, now), now + 2s) << "when the flow says it may go";
  while (ConnectionQueues::Next next = queues.Take(ConnectionQueues::Let(), Clock::Now())) {
    auto command = CommandRef::Adopt(next.command);
    types.push_back(command->GetType());
    answers.push_back(next.isAnswer);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{kKRTMsgStopUnitGroup, kKRTMsgRequestStatistics, kKRTMsgStatistics}));
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(queues.UserCommands(), 0u);
  EXPECT_EQ(queues.NextAt(ConnectionQueues::Let(), now), Clock::time_point::max());
  queues.Statistics().ForgetSent();
}

// The groups a probe that goes before the waiting commands may ask about:
// those of the starts, stops, deletes and resets, up to the first group's
// definition, after which the service may not hold the group it names.
TEST(ConnectionQueues, GroupsAheadEndAtADefinition) {
  ConnectionQueues queues;
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:01:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.1", kKRTParseIPv4));
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (uint32_t id = 1; id <= 3; ++id)
    groups.push_back(KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "group", 1, mac.get(), ip.get())));
  const std::pair<int32_t, KRTDefClass*> waiting[] = {
      {kKRTMsgStopUnitGroup, groups[0].get()},  {kKRTMsgRequestConfiguration, nullptr},
      {kKRTMsgDeleteUnitGroup, groups[1].get()}, {kKRTMsgUnitGroup, groups[2].get()},
      {kKRTMsgStartUnitGroup, groups[2].get()}};
  for (const auto& [type, payload] : waiting) {
    auto command = CommandRef::Adopt(new KRTRemoteControlPendingCmd(type, payload));
    ASSERT_TRUE(queues.Join(command.get()));
    command.Detach();
  }
  std::vector<KRTRef<KRTUnitGroup>> ahead;
  queues.GroupsAhead(ahead);
  std::vector<uint32_t> ids;
  for (const KRTRef<KRTUnitGroup>& group : ahead) ids.push_back(group->GetId());
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));
  Empty(queues);
}

}  // namespace
}  // namespace connection_queues_unit_test
