#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

class KRTDefClass;
class KRTRemoteControlPendingCmd;

// The answers a connection owes its service for what the service asked (its
// requests for groups, statistics, unit details, the configuration), kept
// apart from the program's own commands, which go first. A service can ask
// far faster than it reads, so every answer that waits is one of a kind:
// one waiting answer per message type and object (a request asked again
// before its answer left is merged into the one waiting), and the answer
// for every group is one set of the groups' ids, built into frames one
// group at a time as they leave. The other answers leave in the order asked
// and go before what is left of that set: a service of thousands of groups
// asking for them all does not keep a question about one unit waiting. What waits is also bounded in bytes: past
// kBacklogLimit the connection reads nothing more until it is below again,
// so that TCP holds the service back.
//
// Holds no lock of its own: its connection's lock guards it. Nothing here
// allocates while it is emptied.
class DispatchAnswers {
 public:
  // What the answers that wait may hold before the connection stops reading.
  // One read past it is at most a buffer of the smallest requests.
  static constexpr size_t kBacklogLimit = size_t(1) << 20;
  // What one waiting answer holds: its command, its place in the order and
  // its key, rounded up.
  static constexpr size_t kAnswerBytes = 160;

  DispatchAnswers() = default;
  DispatchAnswers(const DispatchAnswers&) = delete;
  DispatchAnswers& operator=(const DispatchAnswers&) = delete;

  // Queues `answer`, taking over the caller's reference; false, nothing
  // taken, when an answer of its type for its object waits already.
  bool Queue(KRTRemoteControlPendingCmd* answer);
  // Whether the answer for every group waits: a request for all groups is
  // then merged into it.
  bool AllGroupsWaiting() const { return groupsWaiting; }
  // Queues the answer for every group: the groups' ids, in list order.
  void QueueAllGroups(std::vector<uint32_t> ids);

  // The oldest answer, handed to the caller: a command with its reference,
  // or, for the answer for every group, the id of its next group (the
  // caller finds the group, which may have gone meanwhile).
  struct Next {
    KRTRemoteControlPendingCmd* command = nullptr;
    bool isGroup = false;
    uint32_t groupId = 0;
    explicit operator bool() const { return command || isGroup; }
  };
  Next Take();
  // As Take, for whoever empties the answers: the answer for every group is
  // dropped whole, the commands handed over one at a time.
  KRTRemoteControlPendingCmd* Drop();

  // The answers waiting, the answer for every group as one.
  size_t Waiting() const { return order.size() + (groupsWaiting ? 1 : 0); }
  size_t Bytes() const;
  bool OverLimit() const { return Bytes() > kBacklogLimit; }

 private:
  void DropGroups();

  struct KeyHash {
    size_t operator()(const std::pair<int32_t, const KRTDefClass*>& key) const;
  };
  std::deque<KRTRemoteControlPendingCmd*> order;
  std::unordered_set<std::pair<int32_t, const KRTDefClass*>, KeyHash> waiting;
  std::vector<uint32_t> groupIds;
  size_t nextGroup = 0;
  bool groupsWaiting = false;
};
