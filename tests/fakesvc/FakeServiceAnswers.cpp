#include "fakesvc/FakeServiceImpl.h"

#include <utility>

#include "link/FrameHeader.h"
#include "model/BigEndian.h"

// The answers go out at once unless the answer delay is on or answers still
// wait for it: then they queue behind those, so that none overtakes another.

void FakeService::Impl::QueueAnswer(FakeConnection& connection, std::vector<uint8_t> frame) {
  if (HoldsLate(connection, frame)) return;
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

bool FakeService::Impl::HoldsLate(FakeConnection& connection, std::vector<uint8_t>& frame) {
  const int64_t late = lateByMs;
  if (late <= 0 || frame.size() < kKRTFrameHeaderSize + 4) return false;
  const uint16_t type = uint16_t(frame[10] << 8 | frame[11]);
  if (type != kKRTMsgStatistics || GetBigEndian(frame.data() + kKRTFrameHeaderSize, 4) != lateGroup) return false;
  connection.lateAnswers.emplace_back(Clock::now() + std::chrono::milliseconds(late), std::move(frame));
  return true;
}

void FakeService::Impl::ReleaseAnswers(FakeConnection& connection, Clock::time_point now) {
  while (!connection.lateAnswers.empty() && connection.lateAnswers.front().first <= now) {
    QueueFrame(connection, std::move(connection.lateAnswers.front().second), true);
    connection.lateAnswers.pop_front();
  }
  while (!connection.nextGroup) {
    std::optional<FakeHeldAnswers::Answer> answer = connection.heldAnswers.TakeDue(now);
    if (!answer) return;
    if (answer->everyGroup)
      connection.nextGroup = 0;
    else
      QueueFrame(connection, std::move(answer->frame), true);
  }
}
