#include "fakesvc/FakeServiceImpl.h"
#include "link/FrameHeader.h"

// The service side of the protocol: a connection is served once its login
// was answered; before that only the login counts.

void FakeService::Impl::HandleFrame(FakeConnection& connection, const std::vector<uint8_t>& frame) {
  const uint16_t type = uint16_t(frame[10] << 8 | frame[11]);
  recorder.AddFrame(FakeFrame{connection.Number(), type,
                              std::vector<uint8_t>(frame.begin() + kKRTFrameHeaderSize, frame.end())});
  if (type == kKRTMsgLogin && !connection.loginSeen) {
    HandleLogin(connection, frame);
  } else if (connection.loggedIn) {
    HandleCommand(connection, frame);
  }
}

void FakeService::Impl::HandleLogin(FakeConnection& connection, const std::vector<uint8_t>&) {
  connection.loginSeen = true;
  const FakeLoginAnswer answer = loginAnswer;
  if (answer == FakeLoginAnswer::kRefuse || answer == FakeLoginAnswer::kClose) {
    connection.Close();
    return;
  }
  if (silent || answer == FakeLoginAnswer::kNever) return;
  if (answer == FakeLoginAnswer::kLate) {
    connection.loginDue = Clock::now() + std::chrono::milliseconds(loginDelayMs.load());
    return;
  }
  AnswerLogin(connection);
}

void FakeService::Impl::AnswerLogin(FakeConnection& connection) {
  connection.loggedIn = true;
  connection.nextDaemonRecord = Clock::now() + std::chrono::milliseconds(options.tcpDaemonRecordIntervalMs);
  QueueFrame(connection, DaemonRecordFrame(), true);
  recorder.LoginAnswered();
}

void FakeService::Impl::HandleCommand(FakeConnection& connection, const std::vector<uint8_t>& frame) {
  const uint16_t type = uint16_t(frame[10] << 8 | frame[11]);
  if (type == kKRTMsgDisconnect) connection.Close();
}

std::vector<uint8_t> FakeService::Impl::DaemonRecordFrame() const {
  return MakeFrame(kKRTMsgDaemonRecord);
}
