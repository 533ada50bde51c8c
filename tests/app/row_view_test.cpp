// What an overview row shows, gathered from a connection and made into
// texts; the row compares it with what it shows.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "app/RowView.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

namespace {

KRTRef<KRTRemoteConnection> Service(const char* address, bool enteredByHand, int32_t state) {
  KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 1, 9, 0, 63624, 8, 12, 90061, 0, 40, "rc1"));
  KRTRef<KRTNetAddr> where = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address, kKRTParseAny));
  auto connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(daemon.get(), where.get(), nullptr, enteredByHand ? 1 : 0));
  connection->SetState(state);
  return connection;
}

TEST(RowView, SnapshotReadsTheServiceAndMakesTheRowsTexts) {
  KRTRef<KRTRemoteConnection> connection = Service("fd00::9", true, kKRTStateUnknown);
  const RowSnapshot service = ReadRowSnapshot(connection.get());
  EXPECT_EQ(service.state, kKRTStateUnknown);
  EXPECT_TRUE(service.enteredByHand);
  EXPECT_TRUE(service.isIPv6);
  EXPECT_EQ(service.hostName, "");  // no lookup for a service entered by hand
  EXPECT_EQ(service.addressText, "fd00::9");

  const RowView view = MakeRowView(service);
  EXPECT_EQ(view.title, "fd00::9");
  EXPECT_EQ(view.state, "Unknown");
  EXPECT_EQ(view.version, "2.1.9 rc1");
  EXPECT_EQ(view.cpu, "8 Cores, 12% used");
  EXPECT_EQ(view.units, "40");
  EXPECT_EQ(view.runtime, "1d, 01h, 01m, 01s");
  EXPECT_EQ(view.image, KRTRowImage::kGreyStar);
  EXPECT_TRUE(view.menuEnabled);  // "Connect" for a service entered by hand
}

TEST(RowView, AnyChangedValueMakesAnotherView) {
  RowSnapshot service;
  service.state = kKRTStateOnline;
  service.major = 2;
  service.minor = 1;
  service.addressText = "10.0.0.1";
  const RowView online = MakeRowView(service);
  EXPECT_EQ(online.image, KRTRowImage::kOutdated);
  EXPECT_EQ(online, MakeRowView(service));

  RowSnapshot later = service;
  later.runtime = 1;
  EXPECT_NE(MakeRowView(later), online);
  later = service;
  later.state = kKRTStateConnecting;  // same image, other text, menu off
  EXPECT_NE(MakeRowView(later), online);
  EXPECT_FALSE(MakeRowView(later).menuEnabled);
  later = service;
  later.minor = 2;
  EXPECT_EQ(MakeRowView(later).image, KRTRowImage::kYellowStar);
  EXPECT_NE(MakeRowView(later), online);
}

// Each member counts: a view that differs in any one of them is another
// view (a member tied twice in place of another would pass the build).
TEST(RowView, EveryMemberTakesPartInTheComparison) {
  const std::function<void(RowView&)> changes[] = {
      [](RowView& v) { v.title = "x"; },
      [](RowView& v) { v.state = "x"; },
      [](RowView& v) { v.version = "x"; },
      [](RowView& v) { v.cpu = "x"; },
      [](RowView& v) { v.units = "x"; },
      [](RowView& v) { v.runtime = "x"; },
      [](RowView& v) { v.image = KRTRowImage::kGreyStar; },
      [](RowView& v) { v.menuEnabled = true; },
  };
  static_assert(std::size(changes) == std::tuple_size<decltype(RowView().Tie())>::value, "one change per member");
  for (size_t i = 0; i < std::size(changes); ++i) {
    RowView changed;
    changes[i](changed);
    EXPECT_NE(changed, RowView()) << "member " << i;
  }
}

}  // namespace
