/*
 * Checks the helpers that turn a service's reported numbers into what an overview row shows and
 * does: state names, value texts, the title, the actions for menu and double-click, and the status
 * image with its version rule. Each test runs a table of inputs through the functions and compares
 * exact strings or enum values.
 */
#include <gtest/gtest.h>

#include "app/RowTexts.h"
#include "app/ServiceVersion.h"
#include "link/KRTRemoteConnection.h"

TEST(RowTexts, StateTexts) {
  // States 0 to 5 have names; 6, negative and large numbers all give "Invalid".
  const std::pair<int32_t, const char*> cases[] = {{0, "Error"},      {1, "Unknown"},   {2, "Offline"},
                                                   {3, "Online"},     {4, "Connecting"}, {5, "Connected"},
                                                   {6, "Invalid"},    {-1, "Invalid"},  {1000, "Invalid"}};
  for (const auto& c : cases) EXPECT_EQ(ConnectionStateText(c.first), c.second) << c.first;
}

TEST(RowTexts, ValueFormatters) {
  // 90061 seconds is 86400 + 3600 + 60 + 1, one of each unit; the uint32 maximum gives 49710 days
  // with 23295 seconds left, that is 6h, 28m and 15s.
  EXPECT_EQ(FormatRuntime(0), "0d, 00h, 00m, 00s");
  EXPECT_EQ(FormatRuntime(90061), "1d, 01h, 01m, 01s");
  EXPECT_EQ(FormatRuntime(4294967295u), "49710d, 06h, 28m, 15s");
  // Only 0.0.0 counts as unknown, whatever the suffix; a space always follows the numbers, even
  // with an empty suffix.
  EXPECT_EQ(FormatServiceVersion(0, 0, 0, "beta"), "Unknown");
  EXPECT_EQ(FormatServiceVersion(2, 2, 0, ""), "2.2.0 ");
  EXPECT_EQ(FormatServiceVersion(0, 0, 1, ""), "0.0.1 ");
  EXPECT_EQ(FormatServiceVersion(2, 3, 65535, "rc1"), "2.3.65535 rc1");
  EXPECT_EQ(FormatServiceVersion(2, 3, 1, "r\xE9v"), "2.3.1 r\xC3\xA9v");  // Latin-1 shown as such
  // Zero cores means unknown even when usage is given, and usage above 100 is printed as it comes.
  EXPECT_EQ(FormatCpu(0, 50), "Unknown");
  EXPECT_EQ(FormatCpu(8, 12), "8 Cores, 12% used");
  EXPECT_EQ(FormatCpu(255, 255), "255 Cores, 255% used");
  EXPECT_EQ(FormatRunningUnits(4294967295u), "4294967295");
}

TEST(RowTexts, TitleIsHostNameOfDiscoveredServiceCutTo23Characters) {
  const std::string longName = "lab-rack-07-blade-14.testnet.example";
  // With true the host name is shown, cut to 23 characters; with false the address is shown, and
  // an empty host name falls back to the address, which is cut in the same way.
  EXPECT_EQ(MakeRowTitle(true, longName, "10.1.2.3"), "lab-rack-07-blade-14.te");
  EXPECT_EQ(MakeRowTitle(false, longName, "10.1.2.3"), "10.1.2.3");
  EXPECT_EQ(MakeRowTitle(true, "", "localhost"), "localhost");
  EXPECT_EQ(MakeRowTitle(false, "", "fd00:1234:5678:9abc:def0:1234:5678:9abc"), "fd00:1234:5678:9abc:def");
  // Characters, not bytes: 23 two-byte characters stay whole.
  std::string umlauts;
  for (int i = 0; i < 30; ++i) umlauts += "\xC3\xBC";
  // 23 of the 30 two-byte characters make 46 bytes.
  EXPECT_EQ(MakeRowTitle(true, umlauts, "x"), umlauts.substr(0, 46));
}

TEST(RowTexts, MenuDoubleClickAndButtonByStateAndEntry) {
  using A = KRTRowAction;
  struct Case {
    int32_t state;
    bool byHand;
    A menu;
    A doubleClick;
  };
  const Case cases[] = {
      {0, false, A::kNone, A::kNone},       {0, true, A::kNone, A::kNone},
      {1, false, A::kNone, A::kNone},       {1, true, A::kConnect, A::kConnect},
      {2, false, A::kNone, A::kNone},       {2, true, A::kNone, A::kNone},
      {3, false, A::kConnect, A::kConnect}, {3, true, A::kConnect, A::kConnect},
      {4, false, A::kNone, A::kNone},       {5, false, A::kDisconnect, A::kSelectPage},
      {5, true, A::kDisconnect, A::kSelectPage}, {6, false, A::kNone, A::kNone},
      {-1, true, A::kNone, A::kNone},
  };
  for (const Case& c : cases) {
    // Menu and double-click agree except in state 5, where the menu disconnects but a double-click
    // selects the page. In state 1 only byHand entries may connect, and in state 3 every entry
    // may.
    EXPECT_EQ(RowMenuAction(c.state, c.byHand), c.menu) << c.state << " " << c.byHand;
    EXPECT_EQ(RowDoubleClickAction(c.state, c.byHand), c.doubleClick) << c.state << " " << c.byHand;
    EXPECT_EQ(IsRowMenuEnabled(c.state, c.byHand), c.menu != A::kNone) << c.state << " " << c.byHand;
  }
}

TEST(RowTexts, StatusImageAndVersionRule) {
  using I = KRTRowImage;
  // State 0 gives a red star whatever the version. States 3 and 4 give a yellow star unless the
  // version is outdated. State 5 gives green even for 1.0, so its version is not checked.
  EXPECT_EQ(RowStatusImage(0, 3, 0), I::kRedStar);
  EXPECT_EQ(RowStatusImage(3, 2, 1), I::kOutdated);  // 2.1.9
  EXPECT_EQ(RowStatusImage(3, 2, 2), I::kYellowStar);
  EXPECT_EQ(RowStatusImage(4, 3, 0), I::kYellowStar);
  EXPECT_EQ(RowStatusImage(4, 1, 9), I::kOutdated);
  EXPECT_EQ(RowStatusImage(5, 1, 0), I::kGreenStar);
  for (int32_t state : {1, 2, 6, -3}) EXPECT_EQ(RowStatusImage(state, 2, 2), I::kGreyStar) << state;

  const struct {
    uint8_t major, minor;
    bool outdated;
  } versions[] = {{0, 0, true}, {1, 5, true}, {1, 255, true}, {2, 1, true},
                  {2, 2, false}, {2, 3, false}, {3, 0, false}, {255, 0, false}};
  // A version is outdated below 2.2. The unary plus prints each uint8_t as a number rather than as
  // a character.
  for (const auto& v : versions) EXPECT_EQ(IsOutdatedVersion(v.major, v.minor), v.outdated) << +v.major << "." << +v.minor;
  // The program's own version uses the service version format, so an empty suffix still leaves a
  // trailing space.
  EXPECT_EQ(FormatProgramVersion(), "2.2.4 ");
}
