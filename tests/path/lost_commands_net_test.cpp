// A connection whose path drops everything: the user's command left this
// computer but the service's system never took it, and however the
// connection ends, it is said not sent; the service never gets it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "fakesvc/FakeService.h"
#include "link/FlowClock.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/PrivateNetwork.h"
#include "support/StandingClockTestAccess.h"
#include "support/WaitUntil.h"

namespace lost_commands_net_test {
namespace {

using namespace std::chrono_literals;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Each case ends the same connection a different way, and both must report the start command as
// not reached and never let the service receive it.
TEST(LostCommands, WhatLeftThisComputerAndWasNotTakenIsSaidNotSent) {
  if (!PrivateNetwork::Entered()) GTEST_SKIP() << PrivateNetwork::WhyNot();
  // kClose ends through EndBy with a deadline; kSilence moves the held standing clock forward and
  // wakes the connection instead.
  enum class Ending { kClose, kSilence };
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {{"the close's deadline", Ending::kClose}, {"a service gone silent", Ending::kSilence}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServiceOptions options;
    options.keepFrames = false;
    FakeService service(options);
    // The one unit group the service holds is what the client must see (the wait below) before a
    // start command for it can be queued.
    service.Model()->AddUnitGroup(
        new KRTUnitGroup(1, "tests", 1, Addr("02:00:00:00:01:00").get(), Addr("10.7.0.1").get()));
    ASSERT_TRUE(service.Start());
    auto connection = KRTRef<KRTRemoteConnection>::Adopt(
        new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr("127.0.0.1").get(), nullptr, 0));
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == 1; }, 5s));
    auto group = KRTRef<KRTUnitGroup>::Share(connection->GetDaemon()->GetUnitGroup(0));
    // Kept alive for the whole case, so that in the silence case the Advance below is what moves
    // the standing clock.
    HeldStandingClock held;

    // The path drops everything from here on, so the start can reach the socket but never the
    // service.
    ASSERT_TRUE(PrivateNetwork::DropPath(true));
    connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
    // Out of the queue, into the socket, and on its way.
    ASSERT_TRUE(WaitUntil([&] { return ConnectionTestAccess::Waiting(*connection) == 0; }, 5s));
    // Gives the queued bytes time to leave the socket, as the dropped-path tests show they do,
    // before the disconnect.
    std::this_thread::sleep_for(50ms);
    connection->Disconnect(false);
    if (c.ending == Ending::kClose) {
      // With nothing acknowledged on the dropped path, this deadline passes with the start still
      // unacknowledged.
      connection->EndBy(FlowClock::Now() + 500ms);
    } else {
      // Wake makes the connection thread act on the advanced clock rather than wait out its own
      // timer.
      StandingClockTestAccess::Advance(4'000'000);
      ConnectionTestAccess::Wake(*connection);
    }
    // The Ending is only taken once the thread has stopped, so its counts are final.
    ASSERT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 5s));
    const KRTRemoteConnection::Ending ending = connection->TakeEnding();
    EXPECT_EQ(ending.notReached, 1u) << "the start, which its system never took";
    EXPECT_EQ(ending.takenUnread, 0u);

    ASSERT_TRUE(PrivateNetwork::DropPath(false));
    // Gives a socket that was still live time to retransmit the start once the path is back; none
    // must arrive.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(service.CountFrames(kKRTMsgStartUnitGroup), 0u) << "the reset stopped it";
  }
}

}  // namespace
}  // namespace lost_commands_net_test
