// The editor's Main page under Xvfb: what the loader shows, what the rules
// show and hide, the range display while typing, and Reset.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTNetIf.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/OwnDisplay.h"

namespace {

using TabList = std::vector<std::string>;

class MainPageTest : public EditorTest {
 protected:
  // Which fields of the address rows are shown, row by row: first IP (IPv4,
  // IPv6), last IP (IPv4, IPv6), mask, prefix, network (IPv4, IPv6),
  // broadcast, gateway box, gateway address (IPv4, IPv6), DSCP, TTL.
  std::string IpRowsShown() const {
    const std::vector<std::vector<int>> rows = {{kIdFirstIPv4, kIdFirstIPv6},
                                                {kIdLastIPv4, kIdLastIPv6},
                                                {kIdSubnetMask},
                                                {kIdNetworkPrefix},
                                                {kIdNetworkIPv4, kIdNetworkIPv6},
                                                {kIdBroadcast},
                                                {kIdGateway},
                                                {kIdGatewayIPv4, kIdGatewayIPv6},
                                                {kIdDscp},
                                                {kIdTtl}};
    std::string shown;
    for (const std::vector<int>& row : rows) {
      if (!shown.empty()) shown += ' ';
      for (int id : row) shown += Shown(id) ? '1' : '0';
    }
    return shown;
  }

  KRTUnitGroup* PtpGroup(uint32_t id, int32_t protocol) {
    KRTUnitGroup* group = AddGroup(id);
    group->SetKind(kKRTKindPTP);
    group->SetNetworkProtocol(protocol);
    return group;
  }
};

TEST_F(MainPageTest, ANewGroupOfTheService) {
  Open(nullptr, false);
  EXPECT_EQ(Choice(kIdSimulationMode).GetSelection(), 0);
  EXPECT_EQ(Value(kIdGroupName), "Unit Group 1");
  EXPECT_EQ(Value(kIdSimulatedUnits), "10");
  EXPECT_EQ(Choice(kIdMacCache).GetSelection(), 0);
  EXPECT_EQ(Value(kIdMacCacheTimeout), "60");
  EXPECT_EQ(Value(kIdFirstMac), daemon->GetDefaultMacAddress()->ToString());
  EXPECT_EQ(Value(kIdFirstIPv4), "172.26.1.1");
  EXPECT_EQ(Value(kIdLastIPv4), "172.26.1.10");
  EXPECT_EQ(Value(kIdSubnetMask), "16");
  EXPECT_EQ(Value(kIdNetworkPrefix), "64");
  EXPECT_EQ(Value(kIdNetworkIPv4), "172.26.0.0");
  EXPECT_EQ(Value(kIdBroadcast), "172.26.255.255");
  EXPECT_FALSE(Box(kIdGateway).GetValue());
  EXPECT_FALSE(Enabled(kIdGatewayIPv4));
  EXPECT_FALSE(Enabled(kIdGatewayIPv6));
  EXPECT_EQ(Value(kIdGatewayIPv4), "172.26.255.254");  // the proposal, not the fixed default
  EXPECT_EQ(Value(kIdFirstIPv6), "2000::1");           // the service's default
  EXPECT_EQ(Value(kIdGatewayIPv6), "2000::ffff:ffff:ffff:fffe");
  EXPECT_EQ(Choice(kIdDscp).GetSelection(), 0);
  EXPECT_EQ(Value(kIdTtl), "64");
  EXPECT_EQ(Value(kIdRequestTimeout), "1000");
}

TEST_F(MainPageTest, InterfacesByAliasAndName) {
  daemon->GetInterface(1)->SetDescription("Test LAN");
  KRTUnitGroup* group = AddGroup(0);
  group->SetInterfaceIndex(11);
  Open(group);
  wxChoice& interfaces = Choice(kIdNetworkInterface);
  ASSERT_EQ(interfaces.GetCount(), 2u);
  EXPECT_EQ(interfaces.GetString(0), "eth0");
  EXPECT_EQ(interfaces.GetString(1), "Test LAN (eth1)");
  EXPECT_EQ(interfaces.GetSelection(), 1);
  dialog->Destroy();
  group->SetInterfaceIndex(99);  // gone from the service: none, never another
  Open(group);
  EXPECT_EQ(Choice(kIdNetworkInterface).GetSelection(), wxNOT_FOUND);
}

// The service may list its interfaces anew while the editor is open: OK
// saves the interface the user saw and picked, not whatever now stands at
// that place of the list.
TEST_F(MainPageTest, OkSavesTheInterfacePickedThoughTheServiceListsOthersSince) {
  KRTUnitGroup* group = AddGroup(0);
  group->SetInterfaceIndex(11);
  Open(group);
  ASSERT_EQ(Choice(kIdNetworkInterface).GetSelection(), 1);
  {
    KRTLock hold(daemon.get());
    daemon->ClearInterfaces();
    daemon->InsertInterfaceSorted(new KRTNetIf("eth0", 10, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth0.5", 15, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 11, ""));
  }
  ASSERT_EQ(PressOk(), wxID_OK);
  EXPECT_EQ(group->GetInterfaceIndex(), 11u);
}

TEST_F(MainPageTest, TheProtocolShowsItsRows) {
  Open(AddGroup(0));
  EXPECT_EQ(IpRowsShown(), "10 10 1 0 10 1 1 10 1 1");
  Pick(kIdNetworkProtocol, 1);
  EXPECT_EQ(IpRowsShown(), "01 01 0 1 01 0 1 01 1 1");
  Pick(kIdNetworkProtocol, 0);
  EXPECT_EQ(IpRowsShown(), "10 10 1 0 10 1 1 10 1 1");

  dialog->Destroy();
  Open(PtpGroup(1, kKRTProtoIEEE8023));
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetCount(), 3u);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 2);
  EXPECT_EQ(IpRowsShown(), "00 00 0 0 00 0 0 00 0 0");
  for (int id : {kIdDscpAf, kIdDscpCs, kIdDscpCustom}) EXPECT_FALSE(Shown(id)) << id;
  for (int id : {kIdFirstMac, kIdLastMac, kIdRequestTimeout, kIdMacCacheTimeout}) EXPECT_TRUE(Shown(id)) << id;
}

TEST_F(MainPageTest, ModeSwitchesReturnToTheStoredProtocol) {
  Open(PtpGroup(0, kKRTProtoIEEE8023));
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP"}));
  Pick(kIdSimulationMode, 0);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetCount(), 2u);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 0);  // no IEEE 802.3 for NTP: IPv4
  EXPECT_TRUE(Shown(kIdFirstIPv4));
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "NTP"}));
  Pick(kIdSimulationMode, 1);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetCount(), 3u);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetString(2), "IEEE 802.3");
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 2);
  EXPECT_FALSE(Shown(kIdFirstIPv4));
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP"}));

  dialog->Destroy();
  Open(AddGroup(1));
  Pick(kIdNetworkProtocol, 1);  // the user's choice plays no part in a mode change
  Pick(kIdSimulationMode, 1);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 0);
  EXPECT_TRUE(Shown(kIdSubnetMask));
}

TEST_F(MainPageTest, StoredDscp) {
  const struct {
    int32_t dscpClass;
    uint8_t value;
    int classItem;
    int shown;  // the field shown below the class, 0 for none
    int item;   // its item, or -1
    const char* custom;
  } cases[] = {
      {4, 0x28, 4, kIdDscpCs, 5, ""},   // CS5
      {4, 0x2A, 4, kIdDscpCs, -1, ""},  // no CS value: the class with no CS item
      {3, 0x1C, 3, kIdDscpAf, 7, ""},   // AF32
      {3, 0x28, 3, kIdDscpAf, -1, ""}, {5, 0x05, 5, kIdDscpCustom, -1, "05"}, {1, 0x2E, 1, 0, -1, ""},
  };
  KRTUnitGroup* group = AddGroup(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.dscpClass << " value " << int(c.value));
    group->SetDSCPClass(c.dscpClass);
    group->SetDSCP(c.value);
    Open(group);
    EXPECT_EQ(Choice(kIdDscp).GetSelection(), c.classItem);
    for (int id : {kIdDscpAf, kIdDscpCs, kIdDscpCustom}) EXPECT_EQ(Shown(id), id == c.shown) << id;
    if (c.shown == kIdDscpAf || c.shown == kIdDscpCs) {
      EXPECT_EQ(Choice(c.shown).GetSelection(), c.item);
    }
    EXPECT_EQ(Value(kIdDscpCustom), c.custom);
    dialog->Destroy();
  }
}

TEST_F(MainPageTest, DscpChoicesShowTheirFields) {
  Open(AddGroup(0));
  Pick(kIdDscp, 5);  // an empty custom text starts at "00"
  EXPECT_TRUE(Shown(kIdDscpCustom));
  EXPECT_EQ(Value(kIdDscpCustom), "00");
  Type(kIdDscpCustom, "3x");
  EXPECT_EQ(Value(kIdDscpCustom), "3");
  Pick(kIdDscp, 5);
  EXPECT_EQ(Value(kIdDscpCustom), "3");
  Pick(kIdDscp, 3);
  EXPECT_TRUE(Shown(kIdDscpAf));
  EXPECT_EQ(Choice(kIdDscpAf).GetSelection(), 0);
  EXPECT_FALSE(Shown(kIdDscpCustom));
  Pick(kIdDscpAf, 4);
  Pick(kIdDscp, 4);
  EXPECT_FALSE(Shown(kIdDscpAf));
  EXPECT_TRUE(Shown(kIdDscpCs));
  EXPECT_EQ(Choice(kIdDscpCs).GetSelection(), 0);
  Pick(kIdDscp, 3);
  EXPECT_EQ(Choice(kIdDscpAf).GetSelection(), 4);  // kept
  Pick(kIdDscp, 2);
  for (int id : {kIdDscpAf, kIdDscpCs, kIdDscpCustom}) EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(MainPageTest, GatewayBoxEnablesWithoutHiding) {
  KRTUnitGroup* group = AddGroup(0);  // 10.0.0.1, prefix 16, no gateway
  Open(group);
  EXPECT_EQ(Value(kIdGatewayIPv4), "10.0.255.254");
  Click(kIdGateway, true);
  EXPECT_TRUE(Enabled(kIdGatewayIPv4));
  EXPECT_TRUE(Enabled(kIdGatewayIPv6));
  Type(kIdGatewayIPv4, "10.0.0.9");
  Type(kIdSimulatedUnits, "20");  // a checked box keeps the user's gateway
  EXPECT_EQ(Value(kIdGatewayIPv4), "10.0.0.9");
  Click(kIdGateway, false);
  EXPECT_FALSE(Enabled(kIdGatewayIPv4));
  EXPECT_TRUE(Shown(kIdGatewayIPv4));
  EXPECT_EQ(Value(kIdGatewayIPv4), "10.0.0.9");
  dialog->Destroy();

  group->GetGateway()->SetIPv4(0x0A0000FE);
  Open(group);
  EXPECT_TRUE(Box(kIdGateway).GetValue());
  EXPECT_TRUE(Enabled(kIdGatewayIPv4));
  EXPECT_EQ(Value(kIdGatewayIPv4), "10.0.0.254");
  EXPECT_EQ(Value(kIdGatewayIPv6), "2000::ffff:ffff:ffff:fffe");  // not this protocol's: the default
}

// Loopback addresses go into the fields as numbers: "localhost" would not
// read back on OK.
TEST_F(MainPageTest, AddressesAreWrittenAsNumbers) {
  KRTUnitGroup* group = AddGroup(0);
  group->GetUnit(0)->GetIPAddress()->SetIPv4(0x7F000001);
  group->GetGateway()->SetIPv4(0x7F000001);
  Open(group);
  EXPECT_EQ(Value(kIdFirstIPv4), "127.0.0.1");
  EXPECT_EQ(Value(kIdGatewayIPv4), "127.0.0.1");
}

TEST_F(MainPageTest, TypingUpdatesTheRanges) {
  Open(AddGroup(0));
  Type(kIdFirstIPv4, "10.1.2.3x");
  EXPECT_EQ(Value(kIdFirstIPv4), "10.1.2.3");
  Type(kIdSubnetMask, "24");
  EXPECT_EQ(Value(kIdNetworkIPv4), "10.1.2.0");
  EXPECT_EQ(Value(kIdBroadcast), "10.1.2.255");
  EXPECT_EQ(Value(kIdGatewayIPv4), "10.1.2.254");
  Type(kIdSimulatedUnits, "100");
  EXPECT_EQ(Value(kIdLastIPv4), "10.1.2.102");
  Type(kIdFirstIPv4, "10.1.2.");  // incomplete: the displays wait
  EXPECT_EQ(Value(kIdLastIPv4), "10.1.2.102");
  Type(kIdFirstMac, "00:1a:2b:3c:4d:fe");
  EXPECT_EQ(Value(kIdLastMac), "00:1A:2B:3C:4E:61");
  Type(kIdSimulatedUnits, "3");
  EXPECT_EQ(Value(kIdLastMac), "00:1A:2B:3C:4E:00");
  Pick(kIdNetworkProtocol, 1);
  Type(kIdFirstIPv6, "2000::1/");
  EXPECT_EQ(Value(kIdFirstIPv6), "2000::1");
  Type(kIdNetworkPrefix, "300");
  EXPECT_EQ(Value(kIdNetworkIPv6), "2000::1");
  EXPECT_EQ(Value(kIdGatewayIPv6), "2000::");
  EXPECT_EQ(Value(kIdLastIPv6), "2000::3");
  Type(kIdTtl, "256");  // the other fields clean their text as well
  EXPECT_EQ(Value(kIdTtl), "25");
}

// Each field runs its own filter at every key release, whatever the key.
TEST_F(MainPageTest, FieldsFilterTheirTextAtKeyRelease) {
  Open(AddGroup(0));
  const struct {
    int id;
    const char* typed;
    const char* kept;
  } cases[] = {
      {kIdSimulatedUnits, "1a0", "10"},
      {kIdMacCacheTimeout, "6-0", "60"},
      {kIdFirstMac, "02-4b-52:0A:0b:C ", "02-4b-52:0A:0b:C"},
      {kIdFirstIPv4, "10.0.0.1/8", "10.0.0.18"},
      {kIdGatewayIPv4, "10.0.0.g1", "10.0.0.1"},
      {kIdGatewayIPv6, "2000::1/", "2000::1"},
      {kIdSubnetMask, "2x", "2"},
      {kIdNetworkPrefix, "6y4", "64"},
      {kIdDscpCustom, "xF", "F"},
      {kIdTtl, "256", "25"},
      {kIdTtl, "255", "255"},
      {kIdRequestTimeout, "9 9", "99"},
      {kIdVlanId, "4.0", "40"},
      {kIdSimulatedMinutes, "5m", "5"},
  };
  for (const auto& c : cases) {
    Type(c.id, c.typed);
    EXPECT_EQ(Value(c.id), c.kept) << c.id << " typed " << c.typed;
  }
  // The caret stays where it was in the remaining text.
  wxTextCtrl& timeout = Text(kIdMacCacheTimeout);
  timeout.ChangeValue("1x2");
  timeout.SetInsertionPoint(2);
  wxKeyEvent key(wxEVT_KEY_UP);
  key.SetEventObject(&timeout);
  timeout.GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(timeout.GetValue(), "12");
  EXPECT_EQ(timeout.GetInsertionPoint(), 1);
}

TEST_F(MainPageTest, ResetRestoresValuesAndPages) {
  KRTUnitGroup* group = AddGroup(0);
  Open(group);
  Type(kIdGroupName, "changed");
  Type(kIdSimulatedUnits, "5");
  Pick(kIdMacCache, 1);
  Pick(kIdDscp, 5);
  Pick(kIdSimulationMode, 1);
  Pick(kIdNetworkProtocol, 2);
  dialog->ShowPage(kPagePTPQuality);
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP", "PTP Quality"}));
  Reset(kPageMain);
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "NTP"}));
  EXPECT_EQ(Choice(kIdSimulationMode).GetSelection(), 0);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetCount(), 2u);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 0);
  EXPECT_EQ(Value(kIdGroupName), "group 0");
  EXPECT_EQ(Value(kIdSimulatedUnits), "10");
  EXPECT_EQ(Value(kIdLastIPv4), "10.0.0.10");
  EXPECT_EQ(Choice(kIdMacCache).GetSelection(), 0);
  EXPECT_EQ(Choice(kIdDscp).GetSelection(), 0);
  EXPECT_FALSE(Shown(kIdDscpCustom));
  EXPECT_TRUE(Shown(kIdFirstIPv4));
}

// Stored values beyond their choices select nothing, and the rules take that
// as no value: no toolkit assertion, no invalid index.
TEST_F(MainPageTest, StoredValuesOutsideTheChoices) {
  KRTUnitGroup* group = AddGroup(0);
  group->SetKind(5);
  group->SetNetworkProtocol(-1);
  group->SetMacCachePerGroup(7);
  group->SetDSCPClass(-3);
  Open(group);
  EXPECT_EQ(Choice(kIdSimulationMode).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Choice(kIdMacCache).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Choice(kIdDscp).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special"}));
  dialog->Destroy();

  group->SetKind(-1);
  group->SetNetworkProtocol(9);  // beyond the list: none, never IPv4
  group->SetDSCPClass(6);
  Open(group);
  EXPECT_EQ(Choice(kIdSimulationMode).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Choice(kIdDscp).GetSelection(), wxNOT_FOUND);
}

}  // namespace

// The computed displays take no Tab stop: the real Tab key, as the user
// presses it, goes from one input to the next.
TEST_F(MainPageTest, TabPassesTheComputedDisplaysBy) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  KRTUnitGroup* ipv6 = AddGroup(1);
  ipv6->SetNetworkProtocol(kKRTProtoIPv6);
  const struct {
    KRTUnitGroup* group;
    std::vector<int> stops;
  } cases[] = {
      {AddGroup(0), {kIdFirstMac, kIdFirstIPv4, kIdSubnetMask, kIdGateway}},
      {ipv6, {kIdFirstIPv6, kIdNetworkPrefix, kIdGateway}},
  };
  for (const auto& c : cases) {
    Open(c.group);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([this] { return dialog->IsShownOnScreen(); }));
    wxUIActionSimulator keys;
    keys.MouseMove(dialog->GetScreenPosition() + wxPoint(20, 20));  // the keyboard goes where the pointer is
    Text(c.stops.front()).SetFocus();
    for (size_t i = 1; i < c.stops.size(); ++i) {
      ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dialog->FindWindow(c.stops[i - 1]); }));
      keys.Char(WXK_TAB);
      EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dialog->FindWindow(c.stops[i]); }, 2000))
          << "after " << c.stops[i - 1] << " came " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0);
    }
    dialog->Destroy();
  }
}
