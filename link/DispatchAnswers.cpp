#include "link/DispatchAnswers.h"

#include <functional>

#include "link/KRTRemoteControlPendingCmd.h"

static_assert(sizeof(KRTRemoteControlPendingCmd) + sizeof(KRTRemoteControlPendingCmd*) + 4 * sizeof(void*) +
                      sizeof(std::pair<int32_t, const KRTDefClass*>) <=
                  DispatchAnswers::kAnswerBytes,
              "a waiting answer holds more than it is counted at");

size_t DispatchAnswers::KeyHash::operator()(const std::pair<int32_t, const KRTDefClass*>& key) const {
  return std::hash<const KRTDefClass*>()(key.second) * 31 + size_t(key.first);
}

bool DispatchAnswers::Queue(KRTRemoteControlPendingCmd* answer) {
  // The waiting answer holds its object: the pointer is not reused for
  // another object while it waits.
  const auto key = std::make_pair(answer->GetType(), static_cast<const KRTDefClass*>(answer->GetPayload()));
  if (!waiting.insert(key).second) return false;
  try {
    order.push_back(answer);
  } catch (...) {
    waiting.erase(key);
    throw;
  }
  return true;
}

bool DispatchAnswers::AllGroupsCovered(uint64_t listChanges) const {
  const AllGroups& last = after.Waits() ? after : leaving;
  return last.Waits() && !last.Begun() && last.listChanges == listChanges;
}

void DispatchAnswers::QueueAllGroups(std::vector<uint32_t> ids, uint64_t listChanges) {
  // An answer not begun takes the later list; one leaving finishes, and the
  // later list follows it whole.
  AllGroups& target = leaving.Waits() && leaving.Begun() ? after : leaving;
  target.Clear();
  target.ids = std::move(ids);
  target.listChanges = listChanges;
}

DispatchAnswers::Next DispatchAnswers::Take() {
  Next next;
  if (!order.empty()) {
    KRTRemoteControlPendingCmd* command = order.front();
    order.pop_front();
    waiting.erase(std::make_pair(command->GetType(), static_cast<const KRTDefClass*>(command->GetPayload())));
    next.command = command;
    return next;
  }
  if (!leaving.Waits()) return next;
  next.isGroup = true;
  next.groupId = leaving.ids[leaving.next++];
  if (leaving.next == leaving.ids.size()) {
    leaving.Clear();
    std::swap(leaving, after);  // moves the vectors: allocates nothing
  }
  return next;
}

KRTRemoteControlPendingCmd* DispatchAnswers::Drop() {
  DropGroups();
  return Take().command;
}

void DispatchAnswers::DropGroups() {
  leaving.Clear();
  after.Clear();
}

size_t DispatchAnswers::Bytes() const { return ObjectAnswerBytes() + leaving.Bytes() + after.Bytes(); }
