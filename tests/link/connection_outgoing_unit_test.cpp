#include <gtest/gtest.h>

#include <chrono>

#include "link/ConnectionOutgoing.h"
#include "link/FlowClock.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "support/ConnectionTestAccess.h"
#include "support/FlowClockTestAccess.h"

namespace connection_outgoing_unit_test {
namespace {

using namespace std::chrono_literals;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

ConnectionRef NewConnection() {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.9", kKRTParseIPv4));
  return ConnectionRef::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 1));
}

// A goodbye ends the connection by the logout's limit from when it was
// queued, or by the close's deadline where that comes first; before a
// goodbye the connection may wait, and a new login starts without either.
TEST(ConnectionOutgoing, AGoodbyeEndsByTheEarlierOfTheLogoutLimitAndTheClose) {
  HeldFlowClock held;
  ConnectionRef c = NewConnection();
  const ConnectionOutgoing& outgoing = ConnectionTestAccess::Outgoing(*c);
  const FlowClock::time_point asked = FlowClock::Now();
  c->EndBy(asked + flow::kLogoutLimit + 1s);
  EXPECT_EQ(outgoing.EndingDue(), FlowClock::time_point::max()) << "no goodbye queued";
  c->QueueCommand(kKRTMsgDisconnect, nullptr);
  EXPECT_TRUE(outgoing.GoodbyeQueued());
  EXPECT_FALSE(c->IsDisconnecting()) << "no connection thread runs";
  EXPECT_EQ(outgoing.EndingDue(), asked + flow::kLogoutLimit);
  c->EndBy(asked + 1s);
  c->EndBy(asked + 2s);
  EXPECT_EQ(outgoing.EndingDue(), asked + 1s) << "the earliest deadline holds";
  c->ClearPendingCommands();
  EXPECT_FALSE(outgoing.GoodbyeQueued());
  FlowClockTestAccess::Advance(10s);
  c->QueueCommand(kKRTMsgDisconnect, nullptr);
  EXPECT_EQ(outgoing.EndingDue(), asked + 10s + flow::kLogoutLimit) << "the next login's logout";
  c->ClearPendingCommands();
}

// What the user hears at a connection's end: the user's commands the thread
// counted, those still queued and those that could not be built, less those
// the page has told of; kept until taken, over a new login too.
TEST(ConnectionOutgoing, TheEndingCountsEveryUsersCommandThatDidNotReachTheService) {
  ConnectionRef c = NewConnection();
  ConnectionOutgoing& outgoing = ConnectionTestAccess::Outgoing(*c);
  c->QueueCommand(kKRTMsgStartUnitGroup, nullptr);
  c->QueueCommand(kKRTMsgStopUnitGroup, nullptr);
  c->QueueCommand(kKRTMsgRequestConfiguration, nullptr);  // the program's own
  outgoing.NoteUnsentCommand(kKRTMsgUnitGroup, true);
  EXPECT_EQ(c->TakeUnsentCommands().count, 1u) << "the page tells of it";
  outgoing.NoteUnsentCommand(kKRTMsgConfiguration, true);
  outgoing.NoteUnsentCommand(kKRTMsgNTPUnitDetails, false);  // an answer to the service
  outgoing.NoteEnding(3, 2, 1, false);
  EXPECT_EQ(c->TakeUnsentCommands().count, 0u) << "told with the ending";
  c->ClearPendingCommands();  // the thread's end, then a new login's
  outgoing.NoteEnding(0, 1, 0, true);
  const KRTRemoteConnection::Ending ending = c->TakeEnding();
  EXPECT_EQ(ending.notReached, 3u + 2u + 1u);
  EXPECT_EQ(ending.takenUnread, 3u);
  EXPECT_EQ(ending.shownCarriedOut, 1u);
  EXPECT_TRUE(ending.outOfMemory);
  EXPECT_FALSE(c->TakeEnding()) << "told once";
}

// The status bar's account is the thread's last pass with the user's
// commands still queued as not reached; a new login starts clear.
TEST(ConnectionOutgoing, TheSendStandingCountsTheUsersCommandsStillQueued) {
  ConnectionRef c = NewConnection();
  ConnectionOutgoing& outgoing = ConnectionTestAccess::Outgoing(*c);
  c->QueueCommand(kKRTMsgDeleteUnitGroup, nullptr);
  c->QueueCommand(kKRTMsgRequestConfiguration, nullptr);
  outgoing.NoteFlow(1234, 2, 5);
  KRTRemoteConnection::SendStanding standing = c->GetSendStanding();
  EXPECT_EQ(standing.stalledSinceMicros, 1234);
  EXPECT_EQ(standing.commandsNotReached, 3u);
  EXPECT_EQ(standing.commandsHeld, 5u);
  c->ClearPendingCommands();
  standing = c->GetSendStanding();
  EXPECT_EQ(standing.stalledSinceMicros, 0);
  EXPECT_EQ(standing.commandsNotReached, 0u);
  EXPECT_EQ(standing.commandsHeld, 0u);
}

}  // namespace
}  // namespace connection_outgoing_unit_test
