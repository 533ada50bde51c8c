/*
 * Builds a GroupRowView from a unit group and its service, and checks the column texts and flags
 * the row carries. ReadGroupRowStatic fills the columns known from the group alone, and
 * ReadGroupRowDynamic then fills the live ones that need the service, such as the interface name.
 * Each test changes the fixture's model through its setters before reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "panel/GroupRowView.h"

namespace {

using AddrRef = KRTRef<KRTNetAddr>;

AddrRef Addr(const char* text) { return AddrRef::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// A service with eth0 (index 2, no alias) and eth1 (index 3, "Test LAN"), and
// a fresh NTP group of ten units on index 3.
class GroupRowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 0, 0, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth0", 2, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
    AddrRef mac = Addr("02:00:00:00:00:01"), ip = Addr("172.26.1.1");
    group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(7, "alice", 3, mac.get(), ip.get()));
  }

  // The static read must come first; the dynamic read only overwrites its own columns of the same
  // row.
  GroupRowView Read() {
    GroupRowView row;
    ReadGroupRowStatic(*group, "localhost", &row);
    ReadGroupRowDynamic(*daemon, *group, &row);
    return row;
  }

  KRTRef<KRTDaemon> daemon;
  KRTRef<KRTUnitGroup> group;
};

TEST_F(GroupRowViewTest, NtpGroupRow) {
  group->SetName("Lab");
  group->SetDSCP(0x2E);
  group->GetGateway()->SetIPv4(0xAC1A00FE);
  group->GetNTPParams()->GetServerAddress()->SetIPv4(0xAC1A0001);
  // 3600000000 + 61000000 µs is 1 h 1 min 1 s, hence "01:01:01" in the last column.
  group->GetStats()->SetElapsed(3600000000ull + 61000000);
  const GroupRowView row = Read();
  // The cache, timeout and interval texts are the group's defaults, since the test sets none of
  // them.
  const std::string expected[kGroupColumnCount] = {
      "localhost", "", "#7", "Lab", "alice", "NTP", "10", "Test LAN (eth1)", "Per Unit (60 sec)", "IPv4",
      "02:00:00:00:00:01, 172.26.1.1/16", "172.26.0.254", "0x2E", "1000 ms",
      "Str. 12 - Ref. 172.26.0.1 - Intv. 16s - Port 123 ", "-", "-", "-", "01:01:01"};
  for (int c = 0; c < kGroupColumnCount; ++c) EXPECT_EQ(row.texts[c], expected[c]) << GetGroupColumnLabel(c);
  EXPECT_FALSE(row.running);
  EXPECT_TRUE(row.interfaceFound);
}

TEST_F(GroupRowViewTest, LiveColumnsFollowTheModel) {
  group->SetRunning(true);
  group->SetInterfaceIndex(2);
  // The sample falls in the leap second's minute, but with date simulation off and leap indicator
  // 0 the LI piece is "-".
  group->GetStats()->SetSampleTime(1782863990ull * 1000000);
  group->GetVLANSimParams()->SetActive(true);
  group->GetVLANSimParams()->SetVlanId(100);
  group->GetVLANSimParams()->SetPriority(5);
  group->GetFailSimParams()->SetActive(true);
  GroupRowView row = Read();
  EXPECT_TRUE(row.running);
  EXPECT_EQ(row.texts[kColInterface], "eth0");
  EXPECT_EQ(row.texts[kColDate], "2026-06-30, 23:59:50, LI: -");
  // Only the ID and priority are set, so the IU flag prints 0; the failure ranges come from the
  // defaults once the simulation is active.
  EXPECT_EQ(row.texts[kColVLAN], "ID: 100, PCP: VO, IU: 0");
  EXPECT_EQ(row.texts[kColFailure], "TBF: 300-360 sec, TTR: 30-35 sec");
  // An index the service does not have leaves the cell as it was.
  group->SetInterfaceIndex(99);
  // Only the dynamic read runs on the old row, so a failed interface lookup keeps the earlier
  // "eth0".
  ReadGroupRowDynamic(*daemon, *group, &row);
  EXPECT_FALSE(row.interfaceFound);
  EXPECT_EQ(row.texts[kColInterface], "eth0");
}

TEST_F(GroupRowViewTest, PtpUnicastSlaveRow) {
  group->SetKind(kKRTKindPTP);
  KRTPTPParams* ptp = group->GetPTPParams();
  ptp->SetVersion(0x12);
  ptp->SetTransmissionType(0);
  ptp->SetClockMode(1);
  ptp->SetDomainNumber(44);
  ptp->SetAnnounceInterval(1);
  ptp->SetSyncInterval(-4);
  ptp->SetDelayReqInterval(-4);
  KRTPTPUnicastParams* unicast = group->GetPTPUnicastParams();
  unicast->SetUseLoadBalancing(true);
  unicast->GetPrimaryMasterAddress()->SetIPv4(0xAC1A0001);
  unicast->GetAlternateMasterAddress()->SetIPv4(0xAC1A0002);
  group->GetDateSimParams()->SetActive(true);
  // Indicator 1 must appear as "+1" in the date column even though the row's date also depends on
  // the sample time.
  group->GetDateSimParams()->SetLeapSecondIndicator(1);
  const GroupRowView row = Read();
  EXPECT_EQ(row.texts[kColMode], "PTPv2.1");
  EXPECT_EQ(row.texts[kColProtocolParameters],
            "Unicast Slave - SdoId 0x000, Domain 44 - Contr. 172.26.0.1 (172.26.0.2) - Ann 2s, Sync 16/s, Req 16/s ");
  EXPECT_NE(row.texts[kColDate].find(", LI: +1"), std::string::npos) << row.texts[kColDate];
}

TEST_F(GroupRowViewTest, OtherKindShowsNoParameters) {
  // Kind 5 is neither NTP nor PTP, so the mode is "Unknown" and no parameter summary is built.
  group->SetKind(5);
  const GroupRowView row = Read();
  EXPECT_EQ(row.texts[kColMode], "Unknown");
  EXPECT_EQ(row.texts[kColProtocolParameters], "");
}

}  // namespace
