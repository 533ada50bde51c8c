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

void DispatchAnswers::QueueAllGroups(std::vector<uint32_t> ids) {
  if (groupsWaiting || ids.empty()) return;
  groupIds = std::move(ids);
  nextGroup = 0;
  groupsWaiting = true;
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
  if (!groupsWaiting) return next;
  next.isGroup = true;
  next.groupId = groupIds[nextGroup++];
  if (nextGroup == groupIds.size()) DropGroups();
  return next;
}

KRTRemoteControlPendingCmd* DispatchAnswers::Drop() {
  DropGroups();
  return Take().command;
}

void DispatchAnswers::DropGroups() {
  std::vector<uint32_t>().swap(groupIds);  // an empty vector holds no memory
  nextGroup = 0;
  groupsWaiting = false;
}

size_t DispatchAnswers::Bytes() const {
  return order.size() * kAnswerBytes + (groupIds.size() - nextGroup) * sizeof(uint32_t);
}
