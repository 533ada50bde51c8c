// The Main page's rules: protocols per mode, rows per protocol, the DSCP
// mappings and the interface entries.
#include <gtest/gtest.h>

#include "editor/MainPageRules.h"

namespace {

TEST(MainPageRules, StoredValuesOutsideAChoiceSelectNothing) {
  EXPECT_EQ(StoredChoiceItem(0, 2), 0);
  EXPECT_EQ(StoredChoiceItem(1, 2), 1);
  EXPECT_EQ(StoredChoiceItem(2, 2), -1);
  EXPECT_EQ(StoredChoiceItem(-1, 2), -1);
  EXPECT_EQ(StoredChoiceItem(INT64_MIN, 6), -1);
  EXPECT_EQ(StoredChoiceItem(int64_t(1) << 32, 6), -1);  // never cut to an index
}

TEST(MainPageRules, ProtocolsOfAMode) {
  EXPECT_EQ(ProtocolItemCount(0), 2);
  EXPECT_EQ(ProtocolItemCount(1), 3);
  EXPECT_EQ(ProtocolItemCount(-1), 2);
  const struct {
    int32_t stored;
    int items;
    int item;
  } cases[] = {
      {1, 2, 0},   {2, 2, 1}, {3, 3, 2}, {3, 2, 0},  // IEEE 802.3 in NTP mode: IPv4
      {4, 3, 0},                                     // beyond every list: IPv4
      {0, 3, -1},                                    // below the list: nothing
      {-7, 2, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ProtocolItem(c.stored, c.items), c.item) << c.stored << " of " << c.items;
  // The loader never shows another protocol than the stored one.
  const struct {
    int32_t stored;
    int items;
    int item;
  } loaded[] = {{1, 2, 0}, {2, 2, 1}, {3, 3, 2}, {3, 2, -1}, {4, 3, -1}, {0, 3, -1}, {INT32_MIN, 2, -1}};
  for (const auto& c : loaded)
    EXPECT_EQ(StoredProtocolItem(c.stored, c.items), c.item) << c.stored << " of " << c.items;
}

TEST(MainPageRules, RowsOfAProtocol) {
  using Server = ProtocolRows::Server;
  const auto v4 = RowsForProtocol(0);
  ASSERT_TRUE(v4);
  EXPECT_TRUE(v4->ipRows && v4->subnetMask && v4->broadcast);
  EXPECT_FALSE(v4->networkPrefix || v4->ipv6Fields);
  EXPECT_EQ(v4->ntpServer, Server::IPv4);
  const auto v6 = RowsForProtocol(1);
  ASSERT_TRUE(v6);
  EXPECT_TRUE(v6->ipRows && v6->networkPrefix && v6->ipv6Fields);
  EXPECT_FALSE(v6->subnetMask || v6->broadcast);
  EXPECT_EQ(v6->ntpServer, Server::IPv6);
  const auto layer2 = RowsForProtocol(2);
  ASSERT_TRUE(layer2);
  EXPECT_FALSE(layer2->ipRows || layer2->subnetMask || layer2->networkPrefix || layer2->broadcast);
  EXPECT_EQ(layer2->ntpServer, Server::Leave);
  EXPECT_FALSE(RowsForProtocol(-1));
  EXPECT_FALSE(RowsForProtocol(3));
}

// Each class shows the one field it has, or none; a class the choice
// cannot show (no selection) shows none either.
TEST(MainPageRules, DscpFieldsOfAClass) {
  const struct {
    int item;
    bool af, cs, custom;
  } cases[] = {{0, false, false, false}, {1, false, false, false}, {2, false, false, false},  {3, true, false, false},
               {4, false, true, false},  {5, false, false, true},  {-1, false, false, false}, {6, false, false, false}};
  for (const auto& c : cases) {
    const DscpFields fields = DscpFieldsFor(c.item);
    EXPECT_EQ(fields.af, c.af) << c.item;
    EXPECT_EQ(fields.cs, c.cs) << c.item;
    EXPECT_EQ(fields.custom, c.custom) << c.item;
  }
}

TEST(MainPageRules, DscpValuesAsItems) {
  const uint8_t af[] = {0x0A, 0x0C, 0x0E, 0x12, 0x14, 0x16, 0x1A, 0x1C, 0x1E, 0x22, 0x24, 0x26};
  for (int item = 0; item < 12; ++item) EXPECT_EQ(DscpAfItem(af[item]), item);
  for (uint8_t other : {0x00, 0x0B, 0x28, 0x2E, 0xFF}) EXPECT_EQ(DscpAfItem(other), -1) << int(other);
  for (int item = 0; item < 8; ++item) EXPECT_EQ(DscpCsItem(uint8_t(8 * item)), item);
  for (uint8_t other : {0x2A, 0x04, 0x40, 0xF8}) EXPECT_EQ(DscpCsItem(other), -1) << int(other);
  EXPECT_EQ(DscpCustomText(5), "05");
  EXPECT_EQ(DscpCustomText(0x3F), "3F");
  EXPECT_EQ(DscpCustomText(0), "00");
}

TEST(MainPageRules, StoredDscp) {
  const struct {
    int32_t dscpClass;
    uint8_t dscp;
    int classItem, afItem, csItem;
    const char* custom;
  } cases[] = {
      {4, 0x28, 4, -1, 5, nullptr},                                    // CS5
      {4, 0x2A, 4, -1, -1, nullptr},                                   // no CS value: the class, no CS item
      {3, 0x0A, 3, 0, -1, nullptr},                                    // AF11
      {3, 0x26, 3, 11, -1, nullptr},   {3, 0x28, 3, -1, -1, nullptr},  // no AF value: no AF item
      {5, 0x05, 5, -1, -1, "05"},      {1, 0x00, 1, -1, -1, nullptr},  // the class carries its value
      {6, 0x00, -1, -1, -1, nullptr},                                  // no such class: no selection
      {-1, 0x00, -1, -1, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.dscpClass << " value " << int(c.dscp));
    const DscpView view = ViewDscp(c.dscpClass, c.dscp);
    EXPECT_EQ(view.classItem, c.classItem);
    EXPECT_EQ(view.afItem, c.afItem);
    EXPECT_EQ(view.csItem, c.csItem);
    EXPECT_EQ(view.customText, c.custom ? std::optional<std::string>(c.custom) : std::nullopt);
  }
}

TEST(MainPageRules, Interfaces) {
  EXPECT_EQ(InterfaceEntryText("eth0", ""), "eth0");
  EXPECT_EQ(InterfaceEntryText("eth0", "Test LAN"), "Test LAN (eth0)");
  EXPECT_EQ(InterfaceItem({10, 11, 12}, 11), 1);
  EXPECT_EQ(InterfaceItem({10, 11, 11}, 11), 2);  // the last match
  EXPECT_EQ(InterfaceItem({10, 11}, 99), -1);     // gone: none, never another
  EXPECT_EQ(InterfaceItem({}, 0), -1);
}

}  // namespace
