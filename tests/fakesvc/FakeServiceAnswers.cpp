#include "fakesvc/FakeServiceImpl.h"

#include <utility>

// The answers go out at once unless the answer delay is on or answers still
// wait for it: then they queue behind those, so that none overtakes another.

void FakeService::Impl::QueueAnswer(FakeConnection& connection, std::vector<uint8_t> frame) {
  if (!HoldsAnswers(connection)) {
    QueueFrame(connection, std::move(frame), true);
    return;
  }
  connection.heldAnswers.Hold(connection.answerDue, std::move(frame), false);
}

void FakeService::Impl::AnswerEveryGroup(FakeConnection& connection) {
  if (HoldsAnswers(connection)) {
    connection.heldAnswers.Hold(connection.answerDue, {}, true);
    return;
  }
  // Sent from the model as the passes go (SendAnswers), not queued whole:
  // tens of thousands of groups would keep this pass from its timers.
  if (!connection.nextGroup) connection.nextGroup = 0;
  SendAnswers(connection);
}

bool FakeService::Impl::HoldsAnswers(const FakeConnection& connection) const {
  return answerDelay.IsOn() || !connection.heldAnswers.IsEmpty();
}

void FakeService::Impl::ReleaseAnswers(FakeConnection& connection, Clock::time_point now) {
  while (!connection.nextGroup) {
    std::optional<FakeHeldAnswers::Answer> answer = connection.heldAnswers.TakeDue(now);
    if (!answer) return;
    if (answer->everyGroup)
      connection.nextGroup = 0;
    else
      QueueFrame(connection, std::move(answer->frame), true);
  }
}
