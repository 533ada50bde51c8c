/*
 * Checks ComputePtpVisibility against its expected results. Each test builds a PtpVisibilityInput,
 * mostly through Input, and computes the visibility. ShownIn and Pages then turn the control bits
 * and page bits into sets of names, so a failure prints readable names rather than bit positions.
 * The table test covers clock type, transmission, profile and protocol together. The other tests
 * cover the version locks, the Security page, the quality rows and the C37.238 blocks. The last
 * test covers the tab order that PlaceClockTypePages and PlaceSecurityPage give a NotebookPages
 * when they run in either order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/NotebookPages.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpVisibility.h"

namespace {

using S = PtpShown;

// Indexed by PtpShown value, so the names must follow the enum's order one for one. The
// static_assert below checks only the count, so a reordered enum would print wrong names without
// failing to build.
const char* const kNames[] = {"ProfileRow",
                              "ProfileVersionRow",
                              "ScopeRow",
                              "DestinationMacRow",
                              "TimestampingRow",
                              "SubdomainRow",
                              "CustomSubdomainText",
                              "SdoIdRow",
                              "DomainRow",
                              "TimeoutRow",
                              "AnnounceRow",
                              "SyncRow",
                              "DelayRequestRow",
                              "DelayMechanismRow",
                              "HybridRow",
                              "V1Block",
                              "CapacityRow",
                              "DurationRow",
                              "LoadBalancingRow",
                              "GroupIdRow",
                              "ValidityRow",
                              "HoppingRow",
                              "PrimaryRow",
                              "PrimaryMacText",
                              "PrimaryIPv4Text",
                              "PrimaryIPv6Text",
                              "AlternateCheckRow",
                              "AlternateRow",
                              "AlternateMacText",
                              "AlternateIPv4Text",
                              "AlternateIPv6Text",
                              "MessageTypeSpecificRow",
                              "SecurityRow",
                              "QualityV1Block",
                              "QualityBlock",
                              "CustomGmText",
                              "ParentRow",
                              "CustomParentText",
                              "TimeSourceRow",
                              "CustomTimeSourceRow",
                              "TimeScaleRow",
                              "TimeTraceableRow",
                              "FrequencyTraceableRow",
                              "C37Block2017",
                              "C37AlternateOffsetBlock",
                              "CustomFrameRateRow"};
// Adding a control to PtpShown without adding its name here fails the build, because the element
// count no longer equals S::Count.
static_assert(sizeof kNames / sizeof *kNames == size_t(S::Count), "a name per control");

// The shown controls of one page's range, by name, for readable failures.
std::set<std::string> ShownIn(const PtpVisibility& v, S first, S last) {
  std::set<std::string> names;
  for (size_t i = size_t(first); i <= size_t(last); ++i)
    if (v.shown.test(i)) names.insert(kNames[i]);
  return names;
}

// Only the rows from ProfileRow to SecurityRow belong to the PTP page. The quality, C37.238 and
// frame-rate controls after SecurityRow are left out, so the case table lists PTP page rows alone.
std::set<std::string> PtpPageShown(const PtpVisibility& v) { return ShownIn(v, S::ProfileRow, S::SecurityRow); }

std::set<std::string> Pages(const PtpVisibility& v) {
  // Names by page index from 0 upward, one per page, in the same order as the page numbers tested
  // below.
  static const char* const pageNames[] = {"Main",     "Special", "NTP",     "PTP", "Quality",
                                          "Security", "SMPTE",   "C37.238", "ULB"};
  std::set<std::string> names;
  for (int page = 0; page < kUnitGroupDialogPageCount; ++page)
    if (v.pages.test(page)) names.insert(pageNames[page]);
  return names;
}

// Going by the case names, version is a choice item: 0 is PTPv1, 1 is PTPv2, 2 is PTPv2.1 and -1
// is none, turned into the stored version by PtpVersionFromItem. Transmission 0 is unicast, 1
// multicast and -1 none. Clock type 0 is Master, 1 Slave and 2 Controller or Auto. Profile 1 is
// C37.238, 2 G.8275.1 and 3 SMPTE; protocol 1 is IPv6 and 2 IEEE 802.3.
PtpVisibilityInput Input(int version, int transmission, int clockType, int profile = 0, int protocol = 0) {
  PtpVisibilityInput in;
  in.version = PtpVersionFromItem(version, 0);
  in.transmission = transmission;
  in.clockType = clockType;
  in.profile = profile;
  in.protocol = protocol;
  in.delayMechanism = 1;  // E2E, the model's default
  in.profileVersion = 0;
  in.subdomain = 0;
  // Identity 0, time source 5 and frame rate 3 keep every custom text row hidden. Other tests
  // switch them on with 1, 8 and 6.
  in.gmClockId = 0;
  in.parentClockId = 0;
  in.timeSource = 5;
  in.frameRate = 3;
  return in;
}

// One expected outcome: the PTP page rows, the page names, and the timeout proposal as text, where
// "" means none is proposed.
struct Case {
  const char* name;
  PtpVisibilityInput in;
  std::set<std::string> rows;
  std::set<std::string> pages;
  const char* timeout;
};

}  // namespace

TEST(PtpVisibility, RowsPagesAndTimeoutByClockType) {
  // The rows every PTPv2 case shows. with adds them to a case's own rows, so each entry lists only
  // what differs, and with({}) yields these three alone.
  const std::set<std::string> v2 = {"ProfileRow", "TimestampingRow", "DomainRow"};
  const auto with = [&v2](std::set<std::string> rows) {
    rows.insert(v2.begin(), v2.end());
    return rows;
  };
  // Subdomain 4 is what brings CustomSubdomainText into the PTPv1 Slave case.
  PtpVisibilityInput multicastV1Slave = Input(0, 1, 1);
  multicastV1Slave.subdomain = 4;
  PtpVisibilityInput p2p = Input(1, 1, 1, 0, 1);
  // Delay mechanism 0 is P2P. Compared with the IPv6 Slave case, only HybridRow goes away.
  p2p.delayMechanism = 0;
  PtpVisibilityInput master2017 = Input(1, 1, 0, 1, 2);
  // Profile version 1 is the 2017 edition of C37.238: the same rows as 2011, but the timeout
  // proposal drops from "2" to "".
  master2017.profileVersion = 1;
  const Case cases[] = {
      {"unicast Slave on IPv6",
       Input(1, 0, 1, 0, 1),
       with({"AnnounceRow", "SyncRow", "DurationRow", "LoadBalancingRow", "GroupIdRow", "ValidityRow", "HoppingRow",
             "PrimaryRow", "PrimaryIPv6Text", "AlternateCheckRow", "AlternateRow", "AlternateIPv6Text",
             "DelayRequestRow"}),
       {},
       ""},
      {"unicast Slave on IEEE 802.3",
       Input(1, 0, 1, 1, 2),
       with({"AnnounceRow", "SyncRow", "DurationRow", "LoadBalancingRow", "GroupIdRow", "ValidityRow", "HoppingRow",
             "PrimaryRow", "PrimaryMacText", "AlternateCheckRow", "AlternateRow", "AlternateMacText",
             "DelayRequestRow"}),
       {},
       ""},
      // E2E is stored, yet a unicast group has no delay mechanism to mix.
      {"unicast Controller", Input(1, 0, 2), with({"AnnounceRow", "DurationRow"}), {"ULB"}, ""},
      {"unicast Master with SMPTE", Input(1, 0, 0, 3), with({"CapacityRow"}), {"SMPTE", "Quality"}, ""},
      {"unicast Master", Input(1, 0, 0, 1), with({"CapacityRow"}), {"Quality"}, ""},
      {"multicast Master, PTPv1",
       Input(0, 1, 0),
       {"TimestampingRow", "SubdomainRow", "V1Block", "SyncRow", "DelayMechanismRow"},
       {"Quality"},
       ""},
      // PTPv1 has no profiles: a profile left in the hidden choice counts as
      // "Custom", with neither its rows, its page nor its timeout.
      {"multicast Master, PTPv1 with C37.238 left",
       Input(0, 1, 0, 1, 2),
       {"TimestampingRow", "SubdomainRow", "V1Block", "SyncRow", "DelayMechanismRow"},
       {"Quality"},
       ""},
      {"multicast Auto, PTPv1 with C37.238 left",
       Input(0, 1, 2, 1, 2),
       {"TimestampingRow", "SubdomainRow", "V1Block", "SyncRow", "DelayMechanismRow", "DelayRequestRow"},
       {"Quality"},
       ""},
      {"multicast Master, PTPv1 with G.8275.1 left",
       Input(0, 1, 0, 2, 2),
       {"TimestampingRow", "SubdomainRow", "V1Block", "SyncRow", "DelayMechanismRow"},
       {"Quality"},
       ""},
      {"multicast Auto, PTPv1 with SMPTE left",
       Input(0, 1, 2, 3),
       {"TimestampingRow", "SubdomainRow", "V1Block", "SyncRow", "DelayMechanismRow", "DelayRequestRow"},
       {"Quality"},
       ""},
      {"multicast Slave, PTPv1, custom subdomain",
       multicastV1Slave,
       {"TimestampingRow", "SubdomainRow", "CustomSubdomainText", "V1Block", "DelayMechanismRow", "DelayRequestRow"},
       {},
       ""},
      {"multicast Slave on IPv6",
       Input(1, 1, 1, 0, 1),
       with({"ScopeRow", "TimeoutRow", "DelayMechanismRow", "HybridRow", "DelayRequestRow"}),
       {},
       ""},
      {"multicast Slave with P2P",
       p2p,
       with({"ScopeRow", "TimeoutRow", "DelayMechanismRow", "DelayRequestRow"}),
       {},
       ""},
      {"multicast Master, C37.238-2011",
       Input(1, 1, 0, 1, 2),
       with({"ProfileVersionRow", "TimeoutRow", "AnnounceRow", "SyncRow", "DelayRequestRow", "DelayMechanismRow",
             "HybridRow"}),
       {"C37.238", "Quality"},
       "2"},
      {"multicast Master, C37.238-2017",
       master2017,
       with({"ProfileVersionRow", "TimeoutRow", "AnnounceRow", "SyncRow", "DelayRequestRow", "DelayMechanismRow",
             "HybridRow"}),
       {"C37.238", "Quality"},
       ""},
      {"multicast Auto, C37.238",
       Input(1, 1, 2, 1, 2),
       with({"ProfileVersionRow", "TimeoutRow", "AnnounceRow", "SyncRow", "DelayRequestRow", "DelayMechanismRow",
             "HybridRow"}),
       {"C37.238", "Quality"},
       "3"},
      {"multicast Master, G.8275.1",
       Input(1, 1, 0, 2, 2),
       with({"DestinationMacRow", "TimeoutRow", "AnnounceRow", "SyncRow", "DelayRequestRow", "DelayMechanismRow",
             "HybridRow"}),
       {"Quality"},
       ""},
      {"multicast Auto, SMPTE, on IPv6",
       Input(1, 1, 2, 3, 1),
       with({"ScopeRow", "TimeoutRow", "AnnounceRow", "SyncRow", "DelayRequestRow", "DelayMechanismRow", "HybridRow"}),
       {"SMPTE", "Quality"},
       ""},
      {"no transmission type, Master", Input(1, -1, 0), with({}), {"Quality"}, ""},
      {"no transmission type, Slave", Input(1, -1, 1), with({"DelayRequestRow"}), {}, ""},
      {"no clock type", Input(1, 1, -1), with({}), {}, ""},
  };
  // All cases run inside one test. The trace tags each failed expectation with its case name, and
  // a failure does not stop the later cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PtpVisibility v = ComputePtpVisibility(c.in);
    EXPECT_EQ(PtpPageShown(v), c.rows);
    EXPECT_EQ(Pages(v), c.pages);
    EXPECT_EQ(v.timeoutProposal, c.timeout);
  }
}

TEST(PtpVisibility, VersionRowsAndLocks) {
  // PTPv1 locks both the transmission choice and the delay-mechanism choice.
  const PtpVisibility v1 = ComputePtpVisibility(Input(0, 1, 1));
  EXPECT_FALSE(v1.transmissionEnabled);
  EXPECT_FALSE(v1.delayMechanismEnabled);
  // Item 2, PTPv2.1, unlocks transmission and adds three rows that PTPv2 lacks.
  const PtpVisibility v21 = ComputePtpVisibility(Input(2, 1, 1));
  EXPECT_TRUE(v21.transmissionEnabled);
  EXPECT_TRUE(v21.Shows(S::SdoIdRow));
  EXPECT_TRUE(v21.Shows(S::MessageTypeSpecificRow));
  EXPECT_TRUE(v21.Shows(S::SecurityRow));
  // No version selected takes the PTPv2 rows, less what PTPv2 and later ask
  // the choice to say.
  const PtpVisibility none = ComputePtpVisibility(Input(-1, 1, 1));
  EXPECT_TRUE(none.transmissionEnabled);
  EXPECT_TRUE(none.Shows(S::DomainRow));
  EXPECT_FALSE(none.Shows(S::V1Block));
  EXPECT_FALSE(none.Shows(S::TimeoutRow));
  EXPECT_FALSE(none.Shows(S::SdoIdRow));
}

// The Security page needs every one of these: PTPv2.1, PTP mode and the security box ticked. The
// test takes each one away in turn while the others still hold.
TEST(PtpVisibility, SecurityPageOnlyForPtpV21InPtpMode) {
  PtpVisibilityInput in = Input(2, 1, 1);
  in.security = true;
  EXPECT_TRUE(ComputePtpVisibility(in).HasPage(kPagePTPSecurity));
  // The version field is set directly to 2 here, not through PtpVersionFromItem, so it no longer
  // holds kPtpVersion21.
  in.version = 2;
  EXPECT_FALSE(ComputePtpVisibility(in).HasPage(kPagePTPSecurity));
  // NTP takes every PTP page away, the Security tab too; back in PTP mode
  // the security rule brings it again.
  in.version = kPtpVersion21;
  in.ptpMode = false;
  // A Master in PTP mode would get the Quality page. The empty page set therefore shows that NTP
  // removes the clock-type pages as well, not only Security.
  in.clockType = 0;
  EXPECT_TRUE(ComputePtpVisibility(in).pages.none());
  in.ptpMode = true;
  EXPECT_TRUE(ComputePtpVisibility(in).HasPage(kPagePTPSecurity));
  in.security = false;
  EXPECT_FALSE(ComputePtpVisibility(in).HasPage(kPagePTPSecurity));
}

// gm and parent are the identity choices, where 0 is own and 1 is custom. A time source of 8 is
// the custom one that shows CustomTimeSourceRow.
TEST(PtpVisibility, QualityRows) {
  struct QualityCase {
    const char* name;
    int version, gm, parent, timeSource;
    std::set<std::string> rows;
  };
  const QualityCase cases[] = {
      {"PTPv2, own identity",
       1,
       0,
       0,
       5,
       {"QualityBlock", "TimeSourceRow", "TimeScaleRow", "TimeTraceableRow", "FrequencyTraceableRow"}},
      // PTPv2 never shows the parent row, whatever the identity choices hold.
      {"PTPv2, custom identities, custom time source",
       1,
       1,
       1,
       8,
       {"QualityBlock", "CustomGmText", "TimeSourceRow", "CustomTimeSourceRow", "TimeScaleRow", "TimeTraceableRow",
        "FrequencyTraceableRow"}},
      // PTPv1 shows neither time-source row, also for a stored "Custom".
      {"PTPv1, custom identities, custom time source",
       0,
       1,
       1,
       8,
       {"QualityV1Block", "CustomGmText", "ParentRow", "CustomParentText"}},
      {"PTPv1, custom GM, own parent", 0, 1, 0, 5, {"QualityV1Block", "CustomGmText", "ParentRow"}},
      {"PTPv1, own identity", 0, 0, 1, 5, {"QualityV1Block"}},
  };
  for (const QualityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A multicast Master, so only version, identities and time source vary between cases. Only the
    // quality controls from QualityV1Block to FrequencyTraceableRow are compared.
    PtpVisibilityInput in = Input(c.version, 1, 0);
    in.gmClockId = c.gm;
    in.parentClockId = c.parent;
    in.timeSource = c.timeSource;
    EXPECT_EQ(ShownIn(ComputePtpVisibility(in), S::QualityV1Block, S::FrequencyTraceableRow), c.rows);
  }
}

TEST(PtpVisibility, C37238BlocksAndCustomFrameRate) {
  // Profile 1 is C37.238. Profile version 0 is its 2011 edition and 1 its 2017 edition.
  PtpVisibilityInput in = Input(1, 1, 0, 1);
  in.profileVersion = 0;
  in.includeAtoi = false;
  PtpVisibility v = ComputePtpVisibility(in);
  EXPECT_FALSE(v.Shows(S::C37Block2017));
  EXPECT_TRUE(v.Shows(S::C37AlternateOffsetBlock));  // 2011 always has the offset
  in.profileVersion = 1;
  v = ComputePtpVisibility(in);
  EXPECT_TRUE(v.Shows(S::C37Block2017));
  EXPECT_FALSE(v.Shows(S::C37AlternateOffsetBlock));
  // Under 2017, the alternate offset block comes back only when includeAtoi is set.
  in.includeAtoi = true;
  EXPECT_TRUE(ComputePtpVisibility(in).Shows(S::C37AlternateOffsetBlock));

  // Frame rate 3, from Input, keeps the custom row hidden, and 6 shows it.
  EXPECT_FALSE(ComputePtpVisibility(in).Shows(S::CustomFrameRateRow));
  in.frameRate = 6;
  EXPECT_TRUE(ComputePtpVisibility(in).Shows(S::CustomFrameRateRow));
}

TEST(PtpVisibility, PagesInTabOrder) {
  // Kept constant so the second scenario can start again from the same three base tabs.
  const NotebookPages ptp({kPageMain, kPageSpecial, kPagePTP});
  PtpVisibilityInput in = Input(2, 1, 0, 3);  // multicast SMPTE Master on PTPv2.1
  in.security = true;
  NotebookPages pages = ptp;
  const PtpVisibility v = ComputePtpVisibility(in);
  // Clock-type pages first: the Master gets Quality and the SMPTE profile gets SMPTE. Security
  // still lands between them, at index 4.
  PlaceClockTypePages(pages, v);
  PlaceSecurityPage(pages, v);
  EXPECT_EQ(pages.Pages(), (std::vector<UnitGroupDialogPage>{kPageMain, kPageSpecial, kPagePTP, kPagePTPQuality,
                                                             kPagePTPSecurity, kPagePTPSMPTE}));
  // The security page stays where it is when the clock-type rule runs again.
  PlaceSecurityPage(pages, v);
  // Running the rules in the other order leaves Security at index 4, so the clock-type rule does
  // not reorder it.
  PlaceClockTypePages(pages, v);
  EXPECT_EQ(pages.Pages()[4], kPagePTPSecurity);

  // A Controller whose security box is ticked afterwards: the ULB tab first.
  in = Input(2, 0, 2);
  pages = ptp;
  // A unicast Controller gets only the ULB page, which here comes before Security exists.
  PlaceClockTypePages(pages, ComputePtpVisibility(in));
  in.security = true;
  PlaceSecurityPage(pages, ComputePtpVisibility(in));
  EXPECT_EQ(pages.Pages(),
            (std::vector<UnitGroupDialogPage>{kPageMain, kPageSpecial, kPagePTP, kPagePTPULB, kPagePTPSecurity}));
  // The clock-type rule running again moves ULB behind it.
  PlaceClockTypePages(pages, ComputePtpVisibility(in));
  // A second clock-type pass puts ULB last, after the Security page that was added in between.
  EXPECT_EQ(pages.Pages().back(), kPagePTPULB);
  in.security = false;
  // Unticking the box makes PlaceSecurityPage remove the page, not only leave it out of later
  // placements.
  PlaceSecurityPage(pages, ComputePtpVisibility(in));
  EXPECT_FALSE(pages.Has(kPagePTPSecurity));
}
