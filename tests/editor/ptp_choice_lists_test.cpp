#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/PtpChoiceLists.h"

namespace ptp_choice_lists_test {
namespace {

std::vector<std::string> Texts(const std::vector<const char*>& items) { return {items.begin(), items.end()}; }

// The page's two choices and its memory, switched as the transmission-type
// rule and the profile choice switch them.
struct Page {
  int transmission = 0;
  int clockType = 0;
  int profile = 0;
  int rememberedClockType = -1;
  int rememberedProfile = -1;

  void Switch(int to) {
    const PtpTransmissionSwitch s =
        SwitchPtpTransmission(rememberedClockType, rememberedProfile, clockType, profile, to);
    transmission = to;
    clockType = s.clockType;
    profile = s.profile;
    rememberedClockType = s.rememberedClockType;
    rememberedProfile = s.rememberedProfile;
    ChooseProfile(profile);
  }
  void ChooseProfile(int chosen) {
    profile = chosen;
    if (transmission == 1)
      clockType = PtpClockTypeAfterProfile(clockType, int(PtpClockTypeItems(transmission, profile).size()));
  }
};

}  // namespace

TEST(PtpChoiceLists, ListsByTransmissionType) {
  EXPECT_EQ(Texts(PtpClockTypeItems(0)), (std::vector<std::string>{"Master", "Slave", "Controller"}));
  EXPECT_EQ(Texts(PtpClockTypeItems(1)), (std::vector<std::string>{"Master", "Slave", "Auto"}));
  EXPECT_EQ(Texts(PtpClockTypeItems(1, 2)), (std::vector<std::string>{"Master", "Slave"}));
  EXPECT_EQ(Texts(PtpClockTypeItems(0, 2)), (std::vector<std::string>{"Master", "Slave", "Controller"}));
  EXPECT_EQ(Texts(PtpClockTypeItems(-1)), (std::vector<std::string>{"Master", "Slave"}));
  EXPECT_EQ(Texts(PtpProfileItems(0)),
            (std::vector<std::string>{"Custom", "Telecom G.8265.1", "Telecom G.8275.2", "SMPTE"}));
  EXPECT_EQ(Texts(PtpProfileItems(1)),
            (std::vector<std::string>{"Custom", "Power C37.238", "Telecom G.8275.1", "SMPTE", "IEEE 802.1AS"}));
  EXPECT_EQ(Texts(PtpProfileItems(-1)), (std::vector<std::string>{"Custom"}));
}

TEST(PtpChoiceLists, TransmissionMemory) {
  Page page;
  page.clockType = 0;  // unicast Master with SMPTE, as loaded
  page.profile = 3;
  // The first switch starts the other list at Slave and Custom.
  page.Switch(1);
  EXPECT_EQ(page.clockType, 1);
  EXPECT_EQ(page.profile, 0);
  page.clockType = 2;  // Auto with IEEE 802.1AS
  page.ChooseProfile(4);
  // Back to unicast: the selections made before the first switch.
  page.Switch(0);
  EXPECT_EQ(page.clockType, 0);
  EXPECT_EQ(page.profile, 3);
  page.Switch(1);
  EXPECT_EQ(page.clockType, 2);
  EXPECT_EQ(page.profile, 4);
  // Multicast chosen again swaps the memory without changing the list; the
  // next switch to unicast then brings IEEE 802.1AS's position, beyond the
  // unicast list: no selection.
  page.Switch(1);
  EXPECT_EQ(page.clockType, 0);
  EXPECT_EQ(page.profile, 3);
  page.ChooseProfile(4);
  page.Switch(0);
  EXPECT_EQ(page.profile, -1);
  EXPECT_EQ(page.clockType, 2);  // Controller: the same position
}

TEST(PtpChoiceLists, G82751DropsAuto) {
  Page page;
  page.transmission = 1;
  page.clockType = 2;  // Auto
  page.ChooseProfile(2);
  EXPECT_EQ(page.clockType, 1);  // Slave, as Auto is gone
  page.clockType = 0;
  page.ChooseProfile(2);
  EXPECT_EQ(page.clockType, 0);  // Master stays
  page.clockType = -1;
  page.ChooseProfile(1);
  EXPECT_EQ(page.clockType, -1);  // nothing selected stays so
}
}  // namespace ptp_choice_lists_test
