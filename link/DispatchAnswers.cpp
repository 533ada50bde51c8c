#include "link/DispatchAnswers.h"

#include "link/KRTRemoteControlPendingCmd.h"

static_assert(sizeof(KRTRemoteControlPendingCmd) + 2 * sizeof(DispatchAnswers::About) + 7 * sizeof(void*) <=
                  DispatchAnswers::kAnswerHeldBytes,
              "a waiting answer holds more than it is counted at");

bool DispatchAnswers::Queue(KRTRemoteControlPendingCmd* answer, const About& about, size_t frameBytes) {
  const size_t bytes = Counted(frameBytes);
  if (!kinds.Admit(KeyOf(answer->GetType(), about), [&] { order.push_back(Entry{answer, about, bytes}); }))
    return false;
  objectBytes += bytes;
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

KRTRemoteControlPendingCmd* DispatchAnswers::TakeObjectAnswer() {
  const Entry front = order.front();
  order.pop_front();
  kinds.Leave(KeyOf(front.command->GetType(), front.about));
  objectBytes -= front.bytes;
  return front.command;
}

DispatchAnswers::Next DispatchAnswers::Take(bool setMayBegin) {
  Next next;
  const bool setMayGo = leaving.Waits() && (leaving.Begun() || setMayBegin);
  // By turns where both wait: a service that asks about single objects
  // faster than it reads still gets its groups.
  if (!order.empty() && !(setMayGo && setsTurn)) {
    next.command = TakeObjectAnswer();
    setsTurn = true;
    return next;
  }
  if (!setMayGo) return next;
  setsTurn = false;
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
  return order.empty() ? nullptr : TakeObjectAnswer();
}

void DispatchAnswers::DropGroups() {
  leaving.Clear();
  after.Clear();
}
