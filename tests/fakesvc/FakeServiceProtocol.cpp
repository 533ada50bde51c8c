#include "fakesvc/FakeServiceImpl.h"

#include <algorithm>

#include "link/CommandBuilder.h"
#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/BigEndian.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "support/ConnectionTestAccess.h"

// The service side of the protocol. A connection is served once its login
// was answered; before that only the login counts. The service applies what
// it receives to its model with the controller's own dispatcher, which also
// answers the requests from the model in the builder's formats.

namespace {

uint16_t TypeOf(const std::vector<uint8_t>& frame) { return uint16_t(frame[10] << 8 | frame[11]); }

// The group id a frame carries first, 0 when it carries none.
uint32_t GroupIdOf(const std::vector<uint8_t>& frame) {
  if (frame.size() < kKRTFrameHeaderSize + 4) return 0;
  return uint32_t(GetBigEndian(frame.data() + kKRTFrameHeaderSize, 4));
}

// What a service answers its sender in kind: a start, stop or delete of a
// group it holds.
bool IsAnsweredInKind(uint16_t type) {
  return type == kKRTMsgStartUnitGroup || type == kKRTMsgStopUnitGroup || type == kKRTMsgDeleteUnitGroup;
}

// A request that the dispatcher answers from the model and that changes
// nothing in it (the request for all groups the service answers itself).
bool IsRequest(uint16_t type) {
  return type == kKRTMsgRequestStatistics || type == kKRTMsgRequestNTPUnitDetails ||
         type == kKRTMsgRequestPTPUnitDetails || type == kKRTMsgRequestPortStateCounts ||
         type == kKRTMsgRequestConfiguration;
}

}  // namespace

void FakeService::Impl::WorkThrough(FakeConnection& connection, Clock::time_point now) {
  while (connection.Working() && !connection.IsClosed()) {
    // Each frame's time counts from the end of the one before, not from
    // the pass that sees it: a late pass catches up.
    if (!connection.frontDone)
      connection.frontDone = connection.workedUntil + TimeToHandle(connection.unhandled.front());
    if (now < *connection.frontDone) return;
    connection.workedUntil = *connection.frontDone;
    connection.frontDone.reset();
    const std::vector<uint8_t> frame = std::move(connection.unhandled.front());
    connection.unhandled.pop_front();
    HandleFrame(connection, frame);
  }
  // Frames behind a disconnect are never looked at.
  connection.unhandled.clear();
  connection.frontDone.reset();
}

FakeService::Impl::Clock::duration FakeService::Impl::TimeToHandle(const std::vector<uint8_t>& frame) const {
  const auto& types = slowNow.types;
  Clock::duration time = Clock::duration::zero();
  if (std::find(types.begin(), types.end(), TypeOf(frame)) != types.end()) time = slowNow.perFrame;
  if (const uint64_t rate = readBytesPerSecond)
    time +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) * int64_t(frame.size()) / int64_t(rate);
  return time;
}

void FakeService::Impl::HandleFrame(FakeConnection& connection, const std::vector<uint8_t>& frame) {
  const uint16_t type = TypeOf(frame);
  const Clock::rep now = Clock::now().time_since_epoch().count();
  handledBytes += frame.size();
  if (now < dropUntil) {
    ++dropped;
    return;
  }
  const bool answering = now >= answerNothingUntil;
  connection.answerDue = answerDelay.DueAfter(Clock::now());
  recorder.AddFrame(
      FakeFrame{connection.Number(), type, std::vector<uint8_t>(frame.begin() + kKRTFrameHeaderSize, frame.end())});
  if (type == kKRTMsgLogin && !connection.loginSeen) {
    HandleLogin(connection, frame, answering);
  } else if (connection.loggedIn) {
    HandleCommand(connection, frame, answering);
  }
}

void FakeService::Impl::HandleLogin(FakeConnection& connection, const std::vector<uint8_t>& frame, bool answering) {
  connection.loginSeen = true;
  const FakeLoginAnswer answer = loginAnswer;
  if (answer == FakeLoginAnswer::kRefuse || answer == FakeLoginAnswer::kClose || !LoginPasses(frame)) {
    connection.Close();
    return;
  }
  if (silent || answer == FakeLoginAnswer::kNever || !answering) return;
  if (answer == FakeLoginAnswer::kLate) {
    connection.loginDue = Clock::now() + std::chrono::milliseconds(loginDelayMs.load());
    return;
  }
  AnswerLogin(connection);
}

// Anonymous when the model allows it; otherwise the user record after the
// login block must name a user of the model and carry its password.
bool FakeService::Impl::LoginPasses(const std::vector<uint8_t>& frame) const {
  constexpr uint32_t kUserOffset = kKRTFrameHeaderSize + kKRTLoginBlockSize;
  if (frame.size() < kUserOffset) return false;
  if (frame[kKRTFrameHeaderSize] != 0) return model->GetAnonymousLogin() != 0;
  uint32_t remaining = uint32_t(frame.size()) - kUserOffset;
  uint32_t position = kUserOffset;
  auto user = DeserializeAs<KRTRemoteUser>(frame.data(), remaining, position, kKRTClassRemoteUser);
  if (!user) return false;
  KRTLock hold(model.get());
  const KRTRemoteUser* known = model->FindUserByName(user->GetName());
  return known && known->GetPassword() == user->GetPassword();
}

void FakeService::Impl::AnswerLogin(FakeConnection& connection) {
  connection.loggedIn = true;
  // Its periodic records begin once the login's answer has gone, held back
  // or not.
  connection.nextDaemonRecord =
      std::max(Clock::now(), connection.answerDue) + std::chrono::milliseconds(options.tcpDaemonRecordIntervalMs);
  QueueAnswer(connection, DaemonRecordFrame());
  recorder.LoginAnswered();
}

void FakeService::Impl::HandleCommand(FakeConnection& connection, const std::vector<uint8_t>& frame, bool answering) {
  const uint16_t type = TypeOf(frame);
  if (type == kKRTMsgDisconnect) {
    if (!keepAfterGoodbye) connection.Close();
    return;
  }
  if (type == kKRTMsgRequestAllUnitGroups) {
    if (answering) AnswerEveryGroup(connection);
    return;
  }
  // The answers to the unit flood's requests are only counted: applying
  // each would look the unit up among all the model's groups, on the cores
  // the peer is measured on.
  if (!unitRequests.empty() && (type == kKRTMsgNTPUnitDetails || type == kKRTMsgPTPUnitDetails)) {
    if (!unitRequestsAsked.empty()) CheckUnitAnswer(connection, frame);
    return;
  }
  if (IsUserCommand(type)) {
    HandleUserCommand(connection, frame, answering);
    return;
  }
  // Its answer would be all a request does.
  if (!answering && IsRequest(type)) return;
  if (unknownGroupAnswers && type == kKRTMsgRequestStatistics && !HoldsGroup(GroupIdOf(frame))) {
    AnswerForUnknownGroup(connection, frame);
    return;
  }
  DispatchFrame(frame.data(), frame.size(), connection.Link(), kKRTTransportTCP);
  SendAnswers(connection);
}

bool FakeService::Impl::HoldsGroup(uint32_t id) const {
  KRTLock hold(model.get());
  return model->FindUnitGroupById(id) != nullptr;
}

void FakeService::Impl::HandleUserCommand(FakeConnection& connection, const std::vector<uint8_t>& frame,
                                          bool answering) {
  const uint16_t type = TypeOf(frame);
  const bool inKind = answering && IsAnsweredInKind(type);
  const bool held = inKind && HoldsGroup(GroupIdOf(frame));
  ApplyCommand(frame, connection.Link());
  if (held) {
    QueueAnswer(connection, frame);
  } else if (inKind && unknownGroupAnswers) {
    AnswerForUnknownGroup(connection, frame);
  }
  QueueToOthers(connection, frame);
  SendAnswers(connection);
}

void FakeService::Impl::ApplyCommand(const std::vector<uint8_t>& frame, KRTRemoteConnection* from) {
  // On a controller's connection the dispatcher only marks a group running;
  // a service starts it, and counts its statistics and runtime from then on.
  KRTRef<KRTUnitGroup> starting;
  if (TypeOf(frame) == kKRTMsgStartUnitGroup) {
    KRTLock hold(model.get());
    KRTUnitGroup* group = model->FindUnitGroupById(GroupIdOf(frame));
    if (group && !group->IsRunning()) starting = KRTRef<KRTUnitGroup>::Share(group);
  }
  DispatchFrame(frame.data(), frame.size(), from, kKRTTransportTCP);
  if (!starting || !starting->IsRunning()) return;
  KRTLock hold(starting.get());  // a reader holding the group sees all three reset or none
  for (KRTStats* stats : starting->GetAllStats()) stats->Reset();
}

void FakeService::Impl::AnswerForUnknownGroup(FakeConnection& connection, const std::vector<uint8_t>& frame) {
  if (TypeOf(frame) != kKRTMsgRequestStatistics) {
    QueueAnswer(connection, frame);
    return;
  }
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:01:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.1", kKRTParseIPv4));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(GroupIdOf(frame), "unknown", 1, mac.get(), ip.get()));
  if (statisticsAnswers) QueueAnswer(connection, BuildFrame(kKRTMsgStatistics, group.get()));
}

void FakeService::Impl::SendAnswers(FakeConnection& connection) {
  size_t answered = SendGroups(connection, kAnswersPerPass);
  // Held answers wait behind the groups in the hold instead.
  if (connection.nextGroup && !HoldsAnswers(connection)) return;
  for (; answered < kAnswersPerPass; ++answered) {
    auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeNext(*connection.Link()));
    if (!command) return;
    if (command->GetType() == kKRTMsgStatistics) {
      if (!statisticsAnswers) continue;
      CountAtFixedRates(command->GetPayload());
    }
    const bool unitDetails = command->GetType() == kKRTMsgNTPUnitDetails || command->GetType() == kKRTMsgPTPUnitDetails;
    if (unitDetails && !unitDetailsAnswers) continue;
    std::vector<uint8_t> frame = BuildFrame(uint16_t(command->GetType()), command->GetPayload());
    if (!frame.empty()) QueueAnswer(connection, std::move(frame));
  }
}

void FakeService::Impl::CountAtFixedRates(KRTDefClass* payload) const {
  const uint64_t sent = sentPerSecond, received = receivedPerSecond;
  auto* group = static_cast<KRTUnitGroup*>(payload);
  if ((sent == 0 && received == 0) || !group || group->GetClassId() != kKRTClassUnitGroup) return;
  // Stamped here as the builder stamps it a moment later: the counters
  // follow the counting time within microseconds.
  KRTStats* timing = group->GetStats();
  timing->SetTimes(group->IsRunning(), 0, 0);
  const uint64_t elapsed = timing->GetElapsed();
  KRTStats* ntp = group->GetNTPStats();
  ntp->SetRequestsSent(uint64_t(static_cast<unsigned __int128>(sent) * elapsed / 1000000));
  ntp->SetResponsesReceived(uint64_t(static_cast<unsigned __int128>(received) * elapsed / 1000000));
}

size_t FakeService::Impl::SendGroups(FakeConnection& connection, size_t budget) {
  size_t sent = 0;
  while (connection.nextGroup && sent < budget) {
    KRTRef<KRTUnitGroup> group;
    {
      KRTLock hold(model.get());
      group = KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(*connection.nextGroup));
    }
    if (!group) {
      connection.nextGroup.reset();  // all sent (the list may have shrunk meanwhile)
      break;
    }
    std::vector<uint8_t> frame = BuildFrame(kKRTMsgUnitGroup, group.get());
    if (!frame.empty()) QueueFrame(connection, std::move(frame), true);
    ++*connection.nextGroup;
    ++sent;
  }
  return sent;
}

bool FakeService::Impl::HasAnswersWaiting(const FakeConnection& connection) const {
  return connection.loggedIn && (connection.nextGroup || ConnectionTestAccess::Waiting(*connection.Link()) > 0);
}

std::vector<uint8_t> FakeService::Impl::DaemonRecordFrame() const {
  const auto ran = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - startedAt).count();
  {
    KRTLock hold(model.get());
    model->SetRuntime(uint64_t(ran));
    model->SetRuntimeSeconds(uint32_t(ran / 1000000));
  }
  return BuildFrame(kKRTMsgDaemonRecord, model.get());
}
