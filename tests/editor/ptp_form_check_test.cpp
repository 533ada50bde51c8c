/*
 * Tests CheckPtpPages, which reads the PTP form's page, quality, SMPTE and C37.238 parts for a
 * given network protocol. It returns the first refusal in a fixed order of checks and can ask
 * questions through a FormAsk callback that may rewrite the form. ValidForm gives a form that
 * passes. ExpectRows applies one change per row and compares the first refusal's label and value.
 * kNoQuestions turns any question into a test failure. Rows check value ranges, which rows are
 * hidden for the current version, clock type, profile or protocol, the check order, the PTPv1 and
 * SdoId questions and the two clock identity readers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/PtpFormCheck.h"

namespace ptp_form_check_test {
namespace {

// Protocol numbers as CheckPtpPages takes them, in the same order as the profile question tests,
// where 2 is IEEE 802.3.
constexpr int kIPv4 = 0, kIPv6 = 1, kIEEE8023 = 2;

// A multicast PTPv2 Master with the loader's texts of the model's defaults:
// it passes every check.
PtpForm ValidForm() {
  PtpForm form;
  PtpPageForm& p = form.page;
  p.version = 2;
  p.transmission = 1;
  p.clockType = 0;
  p.profile = 0;
  // Read only on PTPv1, where an empty subdomain is refused with a message.
  p.subdomain = "_DFLT";
  // "000" is one of the SdoId values accepted on PTPv2.1 without a question.
  p.sdoId = "000";
  p.domain = "0";
  // 3 lies inside the 2..10 range that PTPv2 and PTPv2.1 enforce.
  p.announceReceiptTimeout = "3";
  p.clockStratumV1 = "4";
  p.clockVarianceV1 = "32767";
  p.clockIdentifierV1 = "HAND";
  p.capacity = "10000";
  p.transmissionDuration = "60";
  // A valid list, but it is read only while load balancing is on.
  p.groupIds = "0,1,255";
  p.recommendationValidity = "5";
  // Each address holds three texts (MAC, IPv4, IPv6), and the protocol passed to CheckPtpPages
  // decides which one is read.
  p.primaryMaster = {"02:4B:52:FF:01:00", "172.26.0.1", "2000::1"};
  p.alternateMaster = {"02:4B:52:FF:02:00", "172.26.0.2", "2000::2"};
  p.messageTypeSpecific = "0000";
  p.utcOffset = "37";
  PtpQualityForm& q = form.quality;
  q.gmClockStratumV1 = "4";
  q.gmClockVarianceV1 = "32767";
  q.gmClockIdentifierV1 = "HAND";
  q.priority1 = q.priority2 = "128";
  q.clockClass = "248";
  // 0x2B is among the accuracy items 0x20..0x31, so the accuracy choice can show it.
  q.clockAccuracy = 0x2B;
  q.clockVariance = "65535";
  q.stepsRemoved = "0";
  q.gmClockId = q.parentClockId = "02:4B:52:FF:FE:00:00:01";
  // Choice 5 is a listed time source, while 9 is refused and 8 brings in the custom text.
  q.timeSourceChoice = 5;
  q.customTimeSource = "00";
  PtpSmpteForm& s = form.smpte;
  // Frame rate 3 is not the custom choice (6), so customFrameRate is ignored until a row picks 6.
  s.frameRate = 3;
  s.customFrameRate = "40";
  s.localOffset = "3637";
  s.dailyJamTime = "18";
  PtpC37238Form& c = form.c37238;
  // 0x03 is the lowest grandmaster ID the 2011 edition accepts.
  c.grandmasterId = "03";
  c.timeInaccuracy = "0";
  c.alternateOffset = "3600";
  c.alternateTimeScaleName = "CET";
  return form;
}

// A unicast Slave is the setup under which the master address, group ID and validity rows are
// read.
void UnicastSlave(PtpForm& f) {
  f.page.transmission = 0;
  f.page.clockType = 1;
}

// Profile 1 is Power C37.238 on the multicast list. Edition 0 is 2011 and 1 is 2017, and rows
// using it pass kIEEE8023.
void MulticastC37238(PtpForm& f, int32_t edition) {
  f.page.profile = 1;
  f.page.profileVersion = edition;
}

struct Row {
  const char* name;
  std::function<void(PtpForm&)> change;
  int protocol;
  // A null label means the row expects no refusal, in which case value is left empty.
  const char* label;  // nullptr: passes
  const char* value;
};

// Used wherever the valid form and the row's change must pass without any question being asked.
const FormAsk kNoQuestions = [](const FormQuestion& q) -> bool {
  ADD_FAILURE() << "unexpected question: " << q.text;
  return false;
};

// Each row's change to the valid form, then every check in order: the
// first refusal, or none.
void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh form per row keeps one row's change from reaching the next.
    PtpForm form = ValidForm();
    row.change(form);
    const std::optional<FormFailure> failure = CheckPtpPages(form, row.protocol, kNoQuestions);
    if (!row.label) {
      // The streamed text is built only when the expectation fails, which is when failure holds a
      // value.
      EXPECT_FALSE(failure) << failure->label << " \"" << failure->value << "\"";
      continue;
    }
    ASSERT_TRUE(failure);
    // Every refusal in these tables is an invalid-value failure titled "Error". Only the label and
    // the offending text differ.
    EXPECT_EQ(failure->kind, FailureKind::kInvalidValue);
    EXPECT_EQ(failure->title, "Error");
    EXPECT_EQ(failure->label, row.label);
    EXPECT_EQ(failure->value, row.value);
  }
}

}  // namespace

TEST(PtpFormCheck, ValidationRows) {
  const std::vector<Row> rows = {
      {"valid multicast Master", [](PtpForm&) {}, kIPv4, nullptr, ""},
      {"clock type beyond the list",
       [](PtpForm& f) {
         // A choice marked as not listed is refused with its stored number as the value.
         f.page.clockType = 3;
         f.page.clockTypeListed = false;
       },
       kIPv4, "Clock Type:", "3"},
      {"profile of the other list",
       [](PtpForm& f) {
         f.page.profile = 4;
         f.page.profileListed = false;
       },
       kIPv4, "Profile:", "4"},
      // Step 19: the timeout on PTPv2, never on a PTPv1 group that hides it.
      {"timeout 1 on PTPv2", [](PtpForm& f) { f.page.announceReceiptTimeout = "1"; }, kIPv4,
       "Announce Receipt Timeout:", "1"},
      {"timeout 2 on PTPv2", [](PtpForm& f) { f.page.announceReceiptTimeout = "2"; }, kIPv4, nullptr, ""},
      {"timeout 10 on PTPv2", [](PtpForm& f) { f.page.announceReceiptTimeout = "10"; }, kIPv4, nullptr, ""},
      {"timeout 11 on PTPv2.1",
       [](PtpForm& f) {
         // PTPv2.1 (0x12) keeps the 2..10 timeout range of PTPv2.
         f.page.version = 0x12;
         f.page.announceReceiptTimeout = "11";
       },
       kIPv4, "Announce Receipt Timeout:", "11"},
      {"timeout 1 on PTPv1",
       [](PtpForm& f) {
         // PTPv1 drops the 2..10 range, though the timeout must still fit a byte, as the 300 row
         // shows.
         f.page.version = 1;
         f.page.announceReceiptTimeout = "1";
       },
       kIPv4, nullptr, ""},
      {"timeout 11 on PTPv1",
       [](PtpForm& f) {
         f.page.version = 1;
         f.page.announceReceiptTimeout = "11";
       },
       kIPv4, nullptr, ""},
      {"timeout 300 on PTPv1 does not fit",
       [](PtpForm& f) {
         f.page.version = 1;
         f.page.announceReceiptTimeout = "300";
       },
       kIPv4, "Announce Receipt Timeout:", "300"},
      {"timeout before the domain",
       [](PtpForm& f) {
         // Both texts are out of range, and the timeout is the one named, so it is checked before
         // the domain.
         f.page.announceReceiptTimeout = "0";
         f.page.domain = "256";
       },
       kIPv4, "Announce Receipt Timeout:", "0"},
      {"zero GM identity of a multicast Master",
       [](PtpForm& f) {
         // An all-zero custom GM identity is refused for a multicast Master.
         f.quality.customGmClockId = true;
         f.quality.gmClockId = "00:00:00:00:00:00:00:00";
       },
       kIPv4, "GM Clock ID:", "00:00:00:00:00:00:00:00"},
      {"GM identity that does not read",
       [](PtpForm& f) {
         f.quality.customGmClockId = true;
         // Text that does not read as eight bytes is refused with the text as typed.
         f.quality.gmClockId = "12:34";
       },
       kIPv4, "GM Clock ID:", "12:34"},
      {"zero GM identity of a multicast Slave is not looked at",
       [](PtpForm& f) {
         // For a Slave the GM identity is not read at all, so even empty text passes.
         f.page.clockType = 1;
         f.quality.customGmClockId = true;
         f.quality.gmClockId = "";
       },
       kIPv4, nullptr, ""},
      {"unicast Master: capacity 0",
       [](PtpForm& f) {
         // A unicast Master needs a capacity above 0.
         f.page.transmission = 0;
         f.page.capacity = "0";
       },
       kIPv4, "Max. Requests (Capacity):", "0"},
      {"unicast Master: zero GM identity after the capacity",
       [](PtpForm& f) {
         // The capacity is valid here, so the failure shows the GM identity is checked after the
         // capacity.
         f.page.transmission = 0;
         f.quality.customGmClockId = true;
         f.quality.gmClockId = "0";
       },
       kIPv4, "GM Clock ID:", "0"},
      {"unicast Controller: duration 0",
       [](PtpForm& f) {
         // Clock type 2 on unicast is Controller, which needs a transmission duration above 0.
         f.page.transmission = 0;
         f.page.clockType = 2;
         f.page.transmissionDuration = "0";
       },
       kIPv4, "Transmission Duration:", "0"},
      {"unicast Slave", UnicastSlave, kIPv4, nullptr, ""},
      {"load balancing, group IDs 1,,2",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // The empty piece between the commas is skipped, leaving IDs 1 and 2.
         f.page.groupIds = "1,,2";
       },
       kIPv4, nullptr, ""},
      {"load balancing without a group ID",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // Only empty pieces remain, and load balancing needs at least one ID.
         f.page.groupIds = ",";
       },
       kIPv4, "Group IDs:", ","},
      {"group ID 300",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // 300 does not fit a byte, and the parser refuses it rather than keeping its low bits.
         f.page.groupIds = "300";
       },
       kIPv4, "Group IDs:", "300"},
      {"eight group IDs",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // Eight IDs exceed the seven the record carries.
         f.page.groupIds = "1,2,3,4,5,6,7,8";
       },
       kIPv4, "Group IDs:", "1,2,3,4,5,6,7,8"},
      {"group IDs are not looked at without load balancing",
       [](PtpForm& f) {
         UnicastSlave(f);
         // Without load balancing the same invalid text passes.
         f.page.groupIds = "300";
       },
       kIPv4, nullptr, ""},
      {"validity 0",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // A recommendation validity of 0 is refused.
         f.page.recommendationValidity = "0";
       },
       kIPv4, "Recommendation Validity:", "0"},
      {"a loopback master reads",
       [](PtpForm& f) {
         UnicastSlave(f);
         // A loopback address is not zero, so it passes.
         f.page.primaryMaster.ipv4 = "127.0.0.1";
       },
       kIPv4, nullptr, ""},
      {"\"localhost\" does not read",
       [](PtpForm& f) {
         UnicastSlave(f);
         // A host name is refused. The address label carries no colon, unlike the other labels.
         f.page.primaryMaster.ipv4 = "localhost";
       },
       kIPv4, "Primary Master Address", "localhost"},
      {"the protocol's text is read",
       [](PtpForm& f) {
         UnicastSlave(f);
         // On IPv6 only the IPv6 text is read, so the empty IPv4 text goes unnoticed.
         f.page.primaryMaster.ipv4 = "";
       },
       kIPv6, nullptr, ""},
      {"IPv6 master zero",
       [](PtpForm& f) {
         UnicastSlave(f);
         // The all-zero IPv6 address is refused just like 0.0.0.0.
         f.page.primaryMaster.ipv6 = "::";
       },
       kIPv6, "Primary Master Address", "::"},
      {"controller wording with load balancing",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.loadBalancing = true;
         // With load balancing the label switches to the Controller wording, and IEEE 802.3 reads
         // the MAC text.
         f.page.primaryMaster.mac = "00:00:00:00:00:00";
       },
       kIEEE8023, "Primary Controller Address", "00:00:00:00:00:00"},
      {"alternate master zero while on",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.alternateMasterOn = true;
         // The alternate address is checked only while alternateMasterOn is set.
         f.page.alternateMaster.ipv4 = "0.0.0.0";
       },
       kIPv4, "Alternate Master Address", "0.0.0.0"},
      {"alternate master not looked at while off",
       [](PtpForm& f) {
         UnicastSlave(f);
         f.page.alternateMaster.ipv4 = "";
       },
       kIPv4, nullptr, ""},
      {"SMPTE Master, custom rate 0",
       [](PtpForm& f) {
         // Profile 3 is SMPTE and frame rate 6 is the custom choice, so the custom rate of a
         // Master must be above 0.
         f.page.profile = 3;
         f.smpte.frameRate = 6;
         f.smpte.customFrameRate = "0";
       },
       kIPv4, "System Frame Rate:", "0"},
      {"SMPTE Slave, custom rate 0, is not looked at",
       [](PtpForm& f) {
         f.page.profile = 3;
         // A Slave's custom frame rate is not read.
         f.page.clockType = 1;
         f.smpte.frameRate = 6;
         f.smpte.customFrameRate = "0";
       },
       kIPv4, nullptr, ""},
      {"SMPTE Master, rate 0 not custom",
       [](PtpForm& f) {
         f.page.profile = 3;
         // The custom rate text is ignored while the frame rate choice is not 6.
         f.smpte.customFrameRate = "0";
       },
       kIPv4, nullptr, ""},
      {"C37.238-2011 ID 2", [](PtpForm& f) { MulticastC37238(f, 0), f.c37238.grandmasterId = "02"; }, kIEEE8023,
       "Grandmaster ID:", "02"},
      {"C37.238-2011 ID 3", [](PtpForm& f) { MulticastC37238(f, 0), f.c37238.grandmasterId = "03"; }, kIEEE8023,
       nullptr, ""},
      {"C37.238-2011 ID 254", [](PtpForm& f) { MulticastC37238(f, 0), f.c37238.grandmasterId = "FE"; }, kIEEE8023,
       nullptr, ""},
      {"C37.238-2011 ID 255", [](PtpForm& f) { MulticastC37238(f, 0), f.c37238.grandmasterId = "ff"; }, kIEEE8023,
       "Grandmaster ID:", "ff"},
      {"C37.238-2011 empty ID", [](PtpForm& f) { MulticastC37238(f, 0), f.c37238.grandmasterId = ""; }, kIEEE8023,
       "Grandmaster ID:", ""},
      {"C37.238-2017 ID 0xFFFF", [](PtpForm& f) { MulticastC37238(f, 1), f.c37238.grandmasterId = "FFFF"; }, kIEEE8023,
       nullptr, ""},
      {"C37.238-2017 ID 0x10000", [](PtpForm& f) { MulticastC37238(f, 1), f.c37238.grandmasterId = "10000"; },
       kIEEE8023, "Grandmaster ID:", "10000"},
      {"C37.238-2017 empty ID is 0", [](PtpForm& f) { MulticastC37238(f, 1), f.c37238.grandmasterId = ""; }, kIEEE8023,
       nullptr, ""},
      {"C37.238 ID of a Slave is not looked at",
       [](PtpForm& f) {
         // On a Slave the grandmaster ID is not read, even outside the 2011 range.
         MulticastC37238(f, 0);
         f.page.clockType = 1;
         f.c37238.grandmasterId = "02";
       },
       kIEEE8023, nullptr, ""},
      // Numbers that do not fit their field, pasted past the filters.
      {"domain 256", [](PtpForm& f) { f.page.domain = "256"; }, kIPv4, "Domain Number:", "256"},
      {"UTC offset 65536", [](PtpForm& f) { f.page.utcOffset = "65536"; }, kIPv4, "UTC Offset:", "65536"},
      {"PTPv1 variance 40000",
       [](PtpForm& f) {
         // On PTPv1 the variance must fit -32768..32767, and 40000 does not.
         f.page.version = 1;
         f.page.clockVarianceV1 = "40000";
       },
       kIPv4, "Clock Variance:", "40000"},
      {"PTPv1 variance of a PTPv2 group is not kept", [](PtpForm& f) { f.page.clockVarianceV1 = "40000"; }, kIPv4,
       nullptr, ""},
      {"PTPv1 stratum with a sign",
       [](PtpForm& f) {
         // The stratum takes digits only.
         f.page.version = 1;
         f.page.clockStratumV1 = "-1";
       },
       kIPv4, "Clock Stratum:", "-1"},
      {"GM PTPv1 variance -40000", [](PtpForm& f) { f.quality.gmClockVarianceV1 = "-40000"; }, kIPv4,
       "GM Clock Variance:", "-40000"},
      {"GM PTPv1 stratum text", [](PtpForm& f) { f.quality.gmClockStratumV1 = "4a"; }, kIPv4,
       "GM Clock Stratum:", "4a"},
      {"priority 1 256", [](PtpForm& f) { f.quality.priority1 = "256"; }, kIPv4, "GM Priority 1:", "256"},
      {"priority of a Slave is not kept",
       [](PtpForm& f) {
         // A Slave has no GM quality to read, so priority 1 at 256 passes.
         f.page.clockType = 1;
         f.quality.priority1 = "256";
       },
       kIPv4, nullptr, ""},
      {"class 300", [](PtpForm& f) { f.quality.clockClass = "300"; }, kIPv4, "GM Clock Class:", "300"},
      {"variance 65536", [](PtpForm& f) { f.quality.clockVariance = "65536"; }, kIPv4, "GM Clock Variance:", "65536"},
      {"steps removed 70000", [](PtpForm& f) { f.quality.stepsRemoved = "70000"; }, kIPv4, "Steps Removed:", "70000"},
      {"custom time source 100",
       [](PtpForm& f) {
         // Choice 8 brings in the custom time source text, which is then range-checked.
         f.quality.timeSourceChoice = 8;
         f.quality.customTimeSource = "100";
       },
       kIPv4, "Custom GM Time Source:", "100"},
      {"frame rate 70000",
       [](PtpForm& f) {
         // 70000 does not fit 16 bits.
         f.page.profile = 3;
         f.smpte.frameRate = 6;
         f.smpte.customFrameRate = "70000";
       },
       kIPv4, "System Frame Rate:", "70000"},
      {"jam time 256",
       [](PtpForm& f) {
         f.page.profile = 3;
         // The jam time must fit a byte.
         f.smpte.dailyJamTime = "256";
       },
       kIPv4, "Daily Jam Time:", "256"},
      {"local offset beyond 32 bits",
       [](PtpForm& f) {
         f.page.profile = 3;
         // Without a minus sign the magnitude is capped at 2147483647.
         f.smpte.localOffset = "2147483648";
       },
       kIPv4, "Current Local Offset:", "2147483648"},
      {"local offset -2^31 fits",
       [](PtpForm& f) {
         f.page.profile = 3;
         f.smpte.localOffsetSign = 0;
         // With the minus sign (0), the same magnitude reads as INT32_MIN and passes.
         f.smpte.localOffset = "2147483648";
       },
       kIPv4, nullptr, ""},
      {"alternate offset beyond 32 bits",
       [](PtpForm& f) {
         MulticastC37238(f, 0);
         f.c37238.alternateOffsetSign = 0;
         // With the minus sign the limit is 2147483648, so one above it is refused.
         f.c37238.alternateOffset = "2147483649";
       },
       kIEEE8023, "Alternate Time Offset:", "2147483649"},
      {"inaccuracy beyond 32 bits",
       [](PtpForm& f) {
         MulticastC37238(f, 1);
         // The inaccuracy must fit an unsigned 32-bit value, and 2^32 does not.
         f.c37238.timeInaccuracy = "4294967296";
       },
       kIEEE8023, "Network Time Inaccuracy:", "4294967296"},
  };
  ExpectRows(rows);
}

// A choice holds the stored value it could not show: refused, naming the
// value, wherever the form shows the choice's row; a hidden row keeps it.
TEST(PtpFormCheck, ChoicesThatCouldNotShowTheStoredValue) {
  // Each helper turns a change on one part of the form into a whole-form change for a Row.
  auto page = [](std::function<void(PtpPageForm&)> change) { return [=](PtpForm& f) { change(f.page); }; };
  auto quality = [](std::function<void(PtpQualityForm&)> change) { return [=](PtpForm& f) { change(f.quality); }; };
  // The SMPTE profile is set first, because the SMPTE rows are checked only under that profile.
  auto smpte = [](std::function<void(PtpSmpteForm&)> change) {
    return [=](PtpForm& f) {
      f.page.profile = kPtpProfileSmpte;
      change(f.smpte);
    };
  };
  // Sets the Slave clock type before the change, for rows that a multicast Slave hides or shows.
  auto slave = [](std::function<void(PtpPageForm&)> change) {
    return [=](PtpForm& f) {
      f.page.clockType = kPtpSlave;
      change(f.page);
    };
  };
  ExpectRows({
      {"no version", page([](PtpPageForm& p) { p.version = 0; }), kIPv4, "Version:", "0"},
      {"a transmission type beyond both", page([](PtpPageForm& p) { p.transmission = 5; }), kIPv4,
       "Transmission Type:", "5"},
      {"the version before the clock type", page([](PtpPageForm& p) {
         // Both choices are invalid, and the version is named, so it is checked before the clock
         // type.
         p.version = 0;
         p.clockTypeListed = false;
       }),
       kIPv4, "Version:", "0"},
      {"a C37.238 edition beyond the list", [](PtpForm& f) { MulticastC37238(f, 5); }, kIPv4, "Profile Version:", "5"},
      {"an edition the Custom profile hides", page([](PtpPageForm& p) { p.profileVersion = 5; }), kIPv4, nullptr, ""},
      {"an IPv6 scope above FF0F", page([](PtpPageForm& p) { p.ipv6Scope = 16; }), kIPv6,
       "IPv6 Multicast Scope:", "16"},
      {"a scope an IPv4 group hides", page([](PtpPageForm& p) { p.ipv6Scope = 16; }), kIPv4, nullptr, ""},
      {"announce interval -20", page([](PtpPageForm& p) { p.announceInterval = -20; }), kIPv4,
       "Announce Interval:", "-20"},
      {"announce interval 8", page([](PtpPageForm& p) { p.announceInterval = 8; }), kIPv4, "Announce Interval:", "8"},
      {"announce interval -7", page([](PtpPageForm& p) { p.announceInterval = -7; }), kIPv4, nullptr, ""},
      {"an announce interval PTPv1 hides", page([](PtpPageForm& p) {
         // PTPv1 does not show the announce interval, so any stored value is kept.
         p.version = 1;
         p.announceInterval = -20;
       }),
       kIPv4, nullptr, ""},
      {"sync interval 8", page([](PtpPageForm& p) { p.syncInterval = 8; }), kIPv4, "Sync Interval:", "8"},
      {"a sync interval a multicast Slave hides", slave([](PtpPageForm& p) { p.syncInterval = 8; }), kIPv4, nullptr,
       ""},
      {"delay request interval -8 of a multicast Slave", slave([](PtpPageForm& p) { p.delayReqInterval = -8; }), kIPv4,
       "(P)Delay Request Interval:", "-8"},
      {"delay mechanism 2", page([](PtpPageForm& p) { p.delayMechanism = 2; }), kIPv4, "Delay Mechanism:", "2"},
      {"a delay mechanism a unicast Master hides", page([](PtpPageForm& p) {
         // The delay mechanism row is hidden for a unicast Master.
         p.transmission = kPtpUnicast;
         p.delayMechanism = 2;
       }),
       kIPv4, nullptr, ""},
      {"the intervals before the timeout", page([](PtpPageForm& p) {
         // The announce interval is named first, so the choices are checked before the timeout
         // text.
         p.announceInterval = -20;
         p.announceReceiptTimeout = "1";
       }),
       kIPv4, "Announce Interval:", "-20"},
      {"clock accuracy 0x40", quality([](PtpQualityForm& q) { q.clockAccuracy = 0x40; }), kIPv4,
       "GM Clock Accuracy:", "0x40"},
      {"clock accuracy 0xFE", quality([](PtpQualityForm& q) { q.clockAccuracy = 0xFE; }), kIPv4, nullptr, ""},
      {"an accuracy PTPv1 hides",
       [](PtpForm& f) {
         // PTPv1 does not show the accuracy choice.
         f.page.version = 1;
         f.quality.clockAccuracy = 0x40;
       },
       kIPv4, nullptr, ""},
      {"an accuracy of a Slave, which has no quality", slave([](PtpPageForm&) {}), kIPv4, nullptr, ""},
      {"the accuracy among the quality's numbers", quality([](PtpQualityForm& q) {
         // The accuracy choice is named before the out-of-range variance, so it is checked first.
         q.clockAccuracy = 0x40;
         q.clockVariance = "65536";
       }),
       kIPv4, "GM Clock Accuracy:", "0x40"},
      {"time source 9", quality([](PtpQualityForm& q) { q.timeSourceChoice = 9; }), kIPv4, "GM Time Source:", "9"},
      {"time scale 2", quality([](PtpQualityForm& q) { q.timeScale = 2; }), kIPv4, "Time Scale:", "2"},
      {"frame rate 7", smpte([](PtpSmpteForm& s) { s.frameRate = 7; }), kIPv4, "System Frame Rate:", "7"},
      {"locking status 5", smpte([](PtpSmpteForm& s) { s.lockingStatus = 5; }), kIPv4, "Master Locking Status:", "5"},
      {"a frame rate without the SMPTE profile", [](PtpForm& f) { f.smpte.frameRate = 7; }, kIPv4, nullptr, ""},
  });
}

// An empty PTPv1 subdomain is refused as a message failure carrying text, not as a labelled value.
TEST(PtpFormCheck, PtpV1SubdomainAndDelayRequestQuestion) {
  PtpForm form = ValidForm();
  form.page.version = 1;
  form.page.subdomain = "";
  std::optional<FormFailure> failure = CheckPtpPages(form, kIPv4, kNoQuestions);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kMessage);
  EXPECT_EQ(failure->title, "Error");
  EXPECT_EQ(failure->text, "Subdomain may not be empty!");

  // A PTPv1 delay request interval below 0 asks once. Yes sets it to 0 and No keeps -2, and
  // neither answer stops the check.
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    form = ValidForm();
    form.page.version = 1;
    form.page.delayReqInterval = -2;
    std::vector<FormQuestion> asked;
    failure = CheckPtpPages(form, kIPv4, [&](const FormQuestion& q) {
      asked.push_back(q);
      return yes;
    });
    EXPECT_FALSE(failure);  // both answers go on
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Attention");
    EXPECT_EQ(asked[0].text,
              "Delay Request Intervals smaller than\n1/s are not supported in PTPv1.\nShall it be changed?");
    EXPECT_EQ(form.page.delayReqInterval, yes ? 0 : -2);
  }
}

// On PTPv2.1 the SdoId values 000, 100 and 200-FFF pass quietly, while the others are asked about.
// Yes writes "000", and No returns a kNoBox failure, leaving the text as typed. Lowercase hex is
// read as well.
TEST(PtpFormCheck, SdoIdQuestion) {
  struct Case {
    const char* sdoId;
    bool asked;
  };
  for (const Case& c : {Case{"000", false}, Case{"100", false}, Case{"200", false}, Case{"FFF", false},
                        Case{"0FF", true}, Case{"001", true}, Case{"1ff", true}, Case{"101", true}}) {
    for (bool yes : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.sdoId << (yes ? " Yes" : " No"));
      PtpForm form = ValidForm();
      form.page.version = 0x12;
      form.page.sdoId = c.sdoId;
      std::vector<std::string> texts;
      const std::optional<FormFailure> failure = CheckPtpPages(form, kIPv4, [&](const FormQuestion& q) {
        texts.push_back(q.text);
        return yes;
      });
      EXPECT_EQ(texts.size(), c.asked ? 1u : 0u);
      if (!c.asked) {
        EXPECT_FALSE(failure);
        continue;
      }
      if (yes) {
        EXPECT_FALSE(failure);
        EXPECT_EQ(form.page.sdoId, "000");
      } else {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, FailureKind::kNoBox);  // the dialog stays open, no box
        EXPECT_EQ(form.page.sdoId, c.sdoId);
      }
    }
  }
  // A separate run captures the full question text for one SdoId outside the allowed range.
  PtpForm form = ValidForm();
  form.page.version = 0x12;
  form.page.sdoId = "0FF";
  std::string text;
  CheckPtpPages(form, kIPv4, [&](const FormQuestion& q) {
    text = q.text;
    return true;
  });
  EXPECT_EQ(text,
            "SdoId 0x0FF is not in the allowed range.\nPossible values are 0x000, 0x100 and 0x200-0xFFF.\nUse 0x000, "
            "instead?");
}

// Without a custom GM identity both readers return all ones, which stands for the clock's own
// identity. A custom parent is then ignored too.
TEST(PtpFormCheck, ClockIdentities) {
  PtpQualityForm q;
  q.customGmClockId = false;
  q.customParentClockId = true;
  q.parentClockId = "00:11:22:33:44:55:66:77";
  EXPECT_EQ(ReadGmClockIdentity(q), ~uint64_t{0});
  EXPECT_EQ(ReadParentClockIdentity(q), ~uint64_t{0});  // own GM: the parent is own too
  q.customGmClockId = true;
  // Dashes separate the bytes just as colons do in the other texts.
  q.gmClockId = "00-11-22-33-44-55-66-78";
  EXPECT_EQ(ReadGmClockIdentity(q), 0x0011223344556678ull);
  // Once the GM is custom, the parent is read from its own text.
  EXPECT_EQ(ReadParentClockIdentity(q), 0x0011223344556677ull);
  q.customParentClockId = false;
  // A parent that is not custom reads as all ones, even when the GM is custom.
  EXPECT_EQ(ReadParentClockIdentity(q), ~uint64_t{0});
}
}  // namespace ptp_form_check_test
