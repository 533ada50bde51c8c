#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "link/OneOfAKind.h"

class KRTDefClass;
class KRTRemoteControlPendingCmd;

// The answers a connection owes its service for what the service asked (its
// requests for groups, statistics, unit details, the configuration), kept
// apart from the program's own commands, which go first. A service can ask
// far faster than it reads, so every answer that waits is one of a kind:
// one waiting answer per message type and object (a request asked again
// before its answer left is merged into the one waiting), and the answer
// for every group is one set of the groups' ids, built into frames one
// group at a time as they leave. The other answers leave in the order asked,
// by turns with the groups of that set: a service of thousands of groups
// asking for them all does not keep a question about one unit waiting, and
// one that asks about single objects faster than it reads still gets its
// groups.
// Each request for every group gets every group the list held when it was
// asked: one asked before the waiting answer began is merged into it (the
// answer takes the later list), one asked while an answer is leaving gets
// a whole answer of its own after it, so that two sets of ids wait at
// most; its connection lets a set begin only once the last one is shown
// read (flow::kGroupSetReadAfter). The answers about single objects are
// also bounded in bytes by their connection (ConnectionQueues), which
// refuses requests past it: each counts as the frame it will be, or as what
// it holds while it waits where that is more.
//
// Holds no lock of its own: its connection's lock guards it. Nothing here
// allocates while it is emptied.
class DispatchAnswers {
 public:
  // What one waiting answer holds: its command, its place in the order and
  // its key, rounded up.
  static constexpr size_t kAnswerHeldBytes = 192;

  DispatchAnswers() = default;
  DispatchAnswers(const DispatchAnswers&) = delete;
  DispatchAnswers& operator=(const DispatchAnswers&) = delete;

  // What an answer is about: the object it is built from (which it holds
  // while it waits, so that no other object takes its place), or a unit as
  // the service named it, by its address (the answer carries a copy).
  struct About {
    const KRTDefClass* object = nullptr;
    uint64_t unitAddress = 0;
    bool operator==(const About& other) const {
      return object == other.object && unitAddress == other.unitAddress;
    }
  };
  static About AboutUnit(uint64_t address) { return {nullptr, address}; }

  // What an answer whose frame will be `frameBytes` counts as.
  static size_t Counted(size_t frameBytes) { return frameBytes > kAnswerHeldBytes ? frameBytes : kAnswerHeldBytes; }
  // Queues `answer`, counted as `frameBytes` (the frame it will be), taking
  // over the caller's reference; false, nothing taken, when an answer of its
  // type about the same waits already.
  bool Queue(KRTRemoteControlPendingCmd* answer, const About& about, size_t frameBytes);
  // Whether an answer of `type` about `about` waits already.
  bool Waits(int32_t type, const About& about) const { return kinds.Waits(KeyOf(type, about)); }
  // Whether a request for all groups asked while the list read
  // `listChanges` (KRTDaemon::GetGroupListChanges) is answered by what waits
  // already: an answer not begun of the ids taken at that same reading.
  bool AllGroupsCovered(uint64_t listChanges) const;
  // Queues the answer for every group: the groups' ids, in list order, as
  // the list held them at `listChanges`.
  void QueueAllGroups(std::vector<uint32_t> ids, uint64_t listChanges);

  // The oldest answer, handed to the caller: a command with its reference,
  // or, for the answer for every group, the id of its next group (the
  // caller finds the group, which may have gone meanwhile), by turns where
  // both wait. An answer for every group not begun waits unless
  // `setMayBegin`.
  struct Next {
    KRTRemoteControlPendingCmd* command = nullptr;
    bool isGroup = false;
    uint32_t groupId = 0;
    explicit operator bool() const { return command || isGroup; }
  };
  Next Take(bool setMayBegin);
  // Whether an answer for every group waits that has not begun to leave,
  // and whether one is leaving.
  bool SetWaitsToBegin() const { return leaving.Waits() && !leaving.Begun(); }
  bool SetBegun() const { return leaving.Begun(); }
  bool ObjectAnswersWaiting() const { return !order.empty(); }
  // As Take, for whoever empties the answers: the answer for every group is
  // dropped whole, the commands handed over one at a time.
  KRTRemoteControlPendingCmd* Drop();

  // The answers waiting, each answer for every group as one.
  size_t Waiting() const { return order.size() + (leaving.Waits() ? 1 : 0) + (after.Waits() ? 1 : 0); }
  // What the answers about single objects count, as their bound counts it.
  size_t ObjectAnswerBytes() const { return objectBytes; }

 private:
  // One answer for every group: the ids, how far it has left, and the list
  // it was taken from.
  struct AllGroups {
    std::vector<uint32_t> ids;
    size_t next = 0;
    uint64_t listChanges = 0;
    bool Waits() const { return !ids.empty(); }
    bool Begun() const { return next > 0; }
    void Clear() {
      std::vector<uint32_t>().swap(ids);  // an empty vector holds no memory
      next = 0;
    }
  };
  void DropGroups();
  KRTRemoteControlPendingCmd* TakeObjectAnswer();

  static KindKey KeyOf(int32_t type, const About& about) { return {type, about.object, about.unitAddress}; }
  struct Entry {
    KRTRemoteControlPendingCmd* command;
    About about;
    size_t bytes;
  };
  std::deque<Entry> order;
  size_t objectBytes = 0;
  OneOfAKind kinds;
  // The answer leaving (or waiting to), and one asked while it was leaving.
  AllGroups leaving;
  AllGroups after;
  // Whose turn it is where both wait: a group of the set's, else an answer
  // about a single object.
  bool setsTurn = false;
};
