// The answers a connection owes its service: one of a kind waits at a time,
// the answer for every group is one set of ids that leaves by turns with
// the others, and what waits is counted in bytes for its connection's bound.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/DispatchAnswers.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

namespace dispatch_answers_unit_test {
namespace {

using CommandRef = KRTRef<KRTRemoteControlPendingCmd>;

// True when `answers` took the answer, counted as a frame of `bytes`; the
// caller's reference is handed over then, and released here otherwise.
bool Offer(DispatchAnswers& answers, int32_t type, KRTDefClass* payload, size_t bytes = 500) {
  auto answer = CommandRef::Adopt(new KRTRemoteControlPendingCmd(type, payload));
  if (!answers.Queue(answer.get(), DispatchAnswers::About{payload, 0}, bytes)) return false;
  answer.Detach();
  return true;
}

// What leaves, in order: "type:object" for a command (objects by the index
// of `objects`), "group:id" for a group of the set.
std::vector<std::string> TakeAll(DispatchAnswers& answers, const std::vector<KRTDefClass*>& objects) {
  std::vector<std::string> left;
  while (DispatchAnswers::Next next = answers.Take(true)) {
    if (next.isGroup) {
      left.push_back("group:" + std::to_string(next.groupId));
      continue;
    }
    auto command = CommandRef::Adopt(next.command);
    size_t index = 0;
    while (index < objects.size() && objects[index] != command->GetPayload()) ++index;
    left.push_back(std::to_string(command->GetType()) + ":" + std::to_string(index));
  }
  return left;
}

TEST(DispatchAnswers, OneOfAKindWaitsAndTheGroupsTakeTurns) {
  auto a = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(1u));
  auto b = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(2u));
  const std::vector<KRTDefClass*> objects = {a.get(), b.get()};
  DispatchAnswers answers;
  answers.QueueAllGroups({5, 6}, 1);
  EXPECT_TRUE(answers.AllGroupsCovered(1));
  answers.QueueAllGroups({5, 6}, 1);  // merged: the answer not begun takes the later list
  EXPECT_TRUE(Offer(answers, kKRTMsgStatistics, a.get(), 544));
  EXPECT_TRUE(Offer(answers, kKRTMsgStatistics, b.get(), 544));
  EXPECT_TRUE(Offer(answers, kKRTMsgPortStateCounts, a.get(), 48));
  EXPECT_FALSE(Offer(answers, kKRTMsgStatistics, a.get())) << "asked again while its answer waits";
  EXPECT_EQ(answers.Waiting(), 4u);
  EXPECT_EQ(answers.ObjectAnswerBytes(), 2 * 544 + DispatchAnswers::kAnswerHeldBytes)
      << "each as its frame, or as what it holds where that is more";

  const std::string statistics = std::to_string(kKRTMsgStatistics);
  EXPECT_EQ(TakeAll(answers, objects),
            (std::vector<std::string>{statistics + ":0", "group:5", statistics + ":1", "group:6",
                                      std::to_string(kKRTMsgPortStateCounts) + ":0"}));
  EXPECT_FALSE(answers.AllGroupsCovered(1));
  EXPECT_EQ(answers.ObjectAnswerBytes(), 0u);
  // Once left, the same answer may be queued again; the turns go on where
  // they were.
  EXPECT_TRUE(Offer(answers, kKRTMsgStatistics, a.get()));
  answers.QueueAllGroups({9}, 2);
  EXPECT_EQ(TakeAll(answers, objects), (std::vector<std::string>{"group:9", statistics + ":0"}));
}

// Each request for every group gets every group the list held when it was
// asked: merged into an answer not begun, a whole answer after one leaving.
TEST(DispatchAnswers, EveryRequestForAllGroupsGetsTheListAsAsked) {
  struct Step {
    const char* what;
    std::vector<uint32_t> ids;  // the list when asked; empty: take one group
    uint64_t listChanges;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint32_t> left;  // every group that leaves, in order
  };
  const std::vector<Case> cases = {
      {"asked twice, the list unchanged: one answer", {{"ask", {1, 2}, 1}, {"ask", {1, 2}, 1}}, {1, 2}},
      {"asked again after a group was added: the later list", {{"ask", {1, 2}, 1}, {"ask", {1, 2, 3}, 2}}, {1, 2, 3}},
      {"asked while the answer leaves: a whole answer after it",
       {{"ask", {1, 2}, 1}, {"take", {}, 0}, {"ask", {1, 2, 3}, 2}},
       {1, 2, 1, 2, 3}},
      {"asked twice while the answer leaves: one answer after it, of the later list",
       {{"ask", {1, 2}, 1}, {"take", {}, 0}, {"ask", {1, 2, 3}, 2}, {"ask", {1, 2, 3, 4}, 3}},
       {1, 2, 1, 2, 3, 4}},
      {"asked once the answer after began: it follows that one",
       {{"ask", {1, 2}, 1},
        {"take", {}, 0},
        {"ask", {1, 2, 3}, 2},
        {"take", {}, 0},
        {"take", {}, 0},
        {"ask", {1, 2, 3, 4}, 3}},
       {1, 2, 1, 2, 3, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchAnswers answers;
    std::vector<uint32_t> left;
    for (const Step& step : c.steps) {
      if (step.ids.empty()) {
        left.push_back(answers.Take(true).groupId);
        continue;
      }
      if (!answers.AllGroupsCovered(step.listChanges)) answers.QueueAllGroups(step.ids, step.listChanges);
      EXPECT_TRUE(answers.AllGroupsCovered(step.listChanges)) << step.what;
    }
    EXPECT_LE(answers.Waiting(), 2u);
    while (DispatchAnswers::Next next = answers.Take(true)) left.push_back(next.groupId);
    EXPECT_EQ(left, c.left);
  }
}

// A set held back until the last one is shown read still finishes the one
// leaving, and the answers about single objects go meanwhile.
TEST(DispatchAnswers, AHeldSetWaitsToBeginWhileTheOneLeavingFinishes) {
  auto a = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(1u));
  DispatchAnswers answers;
  answers.QueueAllGroups({1, 2}, 1);
  EXPECT_FALSE(answers.Take(false)) << "not begun";
  EXPECT_TRUE(answers.SetWaitsToBegin());
  EXPECT_EQ(answers.Take(true).groupId, 1u);
  answers.QueueAllGroups({1, 2, 3}, 2);  // asked while the first leaves
  EXPECT_EQ(answers.Take(false).groupId, 2u) << "begun: it finishes";
  ASSERT_TRUE(Offer(answers, kKRTMsgStatistics, a.get()));
  auto about = KRTRef<KRTRemoteControlPendingCmd>::Adopt(answers.Take(false).command);
  EXPECT_TRUE(about) << "an answer about one object is not held";
  EXPECT_FALSE(answers.Take(false)) << "the next set waits";
  EXPECT_EQ(answers.Take(true).groupId, 1u);
  EXPECT_FALSE(answers.SetWaitsToBegin());
}

TEST(DispatchAnswers, DroppingEmptiesEverything) {
  auto a = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(1u));
  DispatchAnswers answers;
  answers.QueueAllGroups(std::vector<uint32_t>(1000, 1), 1);
  answers.Take(true);
  answers.QueueAllGroups(std::vector<uint32_t>(1000, 2), 2);  // asked while the first leaves
  ASSERT_TRUE(Offer(answers, kKRTMsgStatistics, a.get()));
  size_t dropped = 0;
  while (KRTRemoteControlPendingCmd* command = answers.Drop()) {
    command->Release();
    ++dropped;
  }
  EXPECT_EQ(dropped, 1u);
  EXPECT_EQ(answers.Waiting(), 0u);
  EXPECT_EQ(answers.ObjectAnswerBytes(), 0u);
  EXPECT_FALSE(answers.AllGroupsCovered(1));
  EXPECT_FALSE(answers.AllGroupsCovered(2));
  EXPECT_EQ(a->GetRefCount(), 1) << "every answer let go of its object";
}

}  // namespace
}  // namespace dispatch_answers_unit_test
