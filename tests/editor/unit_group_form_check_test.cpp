// The checks of the editor's OK: a valid form, then one change per row and
// the box it gives (title, text), in the order the checks run.
#include <gtest/gtest.h>

#include <functional>

#include "common/MessageBoxes.h"
#include "editor/FormFixtures.h"
#include "editor/FormReading.h"
#include "editor/UnitGroupFormCheck.h"
#include "model/KRTUnit.h"

namespace unit_group_form_check_test {
namespace {

// The box a failure shows, as the dialog words it.
std::string BoxText(const FormFailure& failure) {
  // Builds the text each failure kind shows, with the same text functions the dialog uses, so rows
  // can compare whole texts. kNoBox shows nothing, so it gives "".
  switch (failure.kind) {
    case FailureKind::kInvalidValue: return InvalidValueText(failure.value, failure.label).ToStdString();
    case FailureKind::kEqualValues: return EqualValuesText(failure.label, failure.otherLabel).ToStdString();
    case FailureKind::kMessage: return failure.text;
    case FailureKind::kNoBox: return std::string();
  }
  // Reached only by a kind outside the four cases.
  return std::string();
}

// One case: `change` is applied to a valid form, and the failure, if any, is compared by title and
// by box text.
struct Row {
  const char* name;
  std::function<void(UnitGroupForm&)> change;
  const char* title;  // null: the form passes
  std::string text;
};

// Expected texts are made by the same functions BoxText uses, so the rows compare against the
// dialog's wording.
std::string Invalid(const char* value, const char* label) { return InvalidValueText(value, label).ToStdString(); }
std::string Equal(const char* a, const char* b) { return EqualValuesText(a, b).ToStdString(); }

// The MAC range text naming the service's limits. A row gets it when its units run below or above
// them, with the title "Message".
const std::string kMacOutside =
    "One or more MAC address(es)\nis outside of the allowed "
    "range.\n\nMin.:\t02:4B:52:FF:00:00\nMax.:\t02:4B:52:FF:FF:FF";
// The subnet-mask form of the "outside the network" text, for IPv4 rows.
const std::string kOutsideSubnet =
    "\"Last IP Address\" is outside of the configured network.\nPlease reduce the number of simulated units or "
    "increase\nthe size of the network by changing the subnet mask!";
// The network-prefix form of the same text, for IPv6 rows.
const std::string kOutsidePrefix =
    "\"Last IP Address\" is outside of the configured network.\nPlease reduce the number of simulated units or "
    "increase\nthe size of the network by changing the network prefix!";

// Sets the unit count and the first MAC together, since the MAC overlap and range checks depend on
// both.
auto Units(const char* units, const char* mac) {
  return [=](UnitGroupForm& f) {
    f.main.units = units;
    f.main.firstMac = mac;
  };
}

// Sets the first IPv4 address, the unit count and the mask bits that decide the network.
auto IPv4(const char* first, const char* units, const char* mask) {
  return [=](UnitGroupForm& f) {
    f.main.firstIPv4 = first;
    f.main.units = units;
    f.main.maskBits = mask;
  };
}

// Protocol 1 makes the form IPv6, so the IPv6 address, count and prefix are the ones checked.
auto IPv6(const char* first, const char* units, const char* prefix) {
  return [=](UnitGroupForm& f) {
    f.main.protocol = 1;
    f.main.firstIPv6 = first;
    f.main.units = units;
    f.main.prefix = prefix;
  };
}

// Turns the gateway on, so its IPv4 address is checked.
auto Gateway(const char* text) {
  return [=](UnitGroupForm& f) {
    f.main.gateway = true;
    f.main.gatewayIPv4 = text;
  };
}

class FormCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Groups 1 and 2: 02:4B:52:FF:00:10.. and ..:20, 10.0.0.17.. and 10.0.0.33.., ten units each.
    AddGroups(*daemon, {1, 2});
  }

  // The snapshot is gathered from the daemon with `working` as the group being edited. Any
  // question the checks ask fails the test and is answered No.
  FormCheck Check(UnitGroupForm& form, const KRTUnitGroup* working = nullptr) {
    const ServiceSnapshot service = GatherServiceSnapshot(*daemon, working);
    return ValidateUnitGroupForm(form, service, [](const FormQuestion& q) {
      ADD_FAILURE() << "no question expected: " << q.text;
      return false;
    });
  }

  // Each row starts again from ValidNtpForm, so only its own change can cause the failure.
  void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      UnitGroupForm form = ValidNtpForm();
      row.change(form);
      const FormCheck check = Check(form);
      if (!row.title) {
        // The streamed text is only evaluated when the expectation fails, that is when a failure
        // is present, so the dereference always has a value.
        EXPECT_FALSE(check.failure) << row.name << ": " << BoxText(*check.failure);
        continue;
      }
      // ASSERT returns from RunRows, so a row that unexpectedly passes also skips the rows after
      // it.
      ASSERT_TRUE(check.failure) << row.name;
      EXPECT_EQ(check.failure->title, row.title) << row.name;
      EXPECT_EQ(BoxText(*check.failure), row.text) << row.name;
    }
  }

  // A new daemon for each test, which SetUp fills with the two groups.
  KRTRef<KRTDaemon> daemon = NewDaemon();
};

}  // namespace

TEST_F(FormCheckTest, TheBaselinePasses) {
  UnitGroupForm form = ValidNtpForm();
  EXPECT_FALSE(Check(form).failure);
}

// Group 1 holds ..:00:10 to ..:00:19, group 2 ..:00:20 to ..:00:29. E.g. "touching both
// neighbours" runs from :1A for 6 units to :1F and passes; "partly over its start" runs from :0F
// for 2 units and reaches :10. At 1048576 units the count is accepted and the MAC range check
// fails next. The whole range, 65536 from ..:00:00 to ..:FF:FF, stays in the limits and meets
// group 1 first.
TEST_F(FormCheckTest, UnitsAndMacAddresses) {
  const std::string inUse = "One or more MAC address(es)\nalready in use in \"group 1\"!";
  RunRows({
      {"units 0", Units("0", "02:4B:52:FF:10:00"), "Error", Invalid("0", "Simulated Units:")},
      {"units empty", Units("", "02:4B:52:FF:10:00"), "Error", Invalid("", "Simulated Units:")},
      {"units -1", Units("-1", "02:4B:52:FF:10:00"), "Error", Invalid("-1", "Simulated Units:")},
      {"units over the cap", Units("1048577", "02:4B:52:FF:10:00"), "Error", Invalid("1048577", "Simulated Units:")},
      {"units at the cap pass step 1", Units("1048576", "02:4B:52:FF:10:00"), "Message", kMacOutside},
      {"first MAC zero", Units("10", "00:00:00:00:00:00"), "Error", Invalid("00:00:00:00:00:00", "First MAC Address:")},
      {"first MAC not an address", Units("10", "02:4B"), "Error", Invalid("02:4B", "First MAC Address:")},
      {"inside another group", Units("3", "02:4B:52:FF:00:12"), "Error", inUse},
      {"enclosing another group", Units("12", "02:4B:52:FF:00:0F"), "Error", inUse},
      {"partly over its end", Units("3", "02:4B:52:FF:00:19"), "Error", inUse},
      {"partly over its start", Units("2", "02:4B:52:FF:00:0F"), "Error", inUse},
      {"touching both neighbours", Units("6", "02:4B:52:FF:00:1A"), nullptr, ""},
      {"below the service's minimum", Units("3", "02:4B:52:FE:FF:FF"), "Message", kMacOutside},
      {"last above the maximum", Units("3", "02:4B:52:FF:FF:FE"), "Message", kMacOutside},
      {"the whole MAC range", Units("65536", "02:4B:52:FF:00:00"), "Error",
       "One or more MAC address(es)\nalready in use in \"group 1\"!"},
  });
}

// The edited group is in the service, and the form keeps its addresses; an empty group is there
// too.
TEST_F(FormCheckTest, OverlapsSkipTheEditedGroupAndEmptyGroups) {
  // The edited group is in the service with the addresses the form keeps.
  KRTRef<KRTUnitGroup> edited = NewGroup(3, "edited");
  KRTUnitGroup* working = edited.get();
  daemon->AddUnitGroup(edited.Detach());
  KRTRef<KRTUnitGroup> empty = NewGroup(4, "empty");
  // With no units, this group covers no addresses and so can clash with nothing.
  empty->TruncateUnits(0);
  daemon->AddUnitGroup(empty.Detach());
  UnitGroupForm form = ValidNtpForm();
  form.main.firstMac = working->GetUnit(0)->GetMacAddress()->ToString();
  form.main.firstIPv4 = working->GetUnit(0)->GetIPAddress()->ToString();
  // A mask of 8 gives a network wide enough for the edited group's address.
  form.main.maskBits = "8";
  // With `working` given, the group's own addresses are not counted as in use.
  EXPECT_FALSE(Check(form, working).failure);
  // A copy with the same addresses is another group.
  const FormCheck check = Check(form, nullptr);
  ASSERT_TRUE(check.failure);
  EXPECT_EQ(check.failure->text, "One or more MAC address(es)\nalready in use in \"edited\"!");
}

TEST_F(FormCheckTest, ARangeThatWrapsIsRefused) {
  UnitGroupForm form = ValidNtpForm();
  // A snapshot built by hand, with no groups and limits that cover almost every address, so only
  // the wrap can fail.
  ServiceSnapshot service;
  service.minMac = NetAddrValue::Of(ReadAddress("00:00:00:00:00:01", kKRTParseMAC).get());
  service.maxMac = NetAddrValue::Of(ReadAddress("FF:FF:FF:FF:FF:FF", kKRTParseMAC).get());
  service.minIPv4 = NetAddrValue::Of(ReadAddress("0.0.0.1", kKRTParseIPv4).get());
  service.maxIPv4 = NetAddrValue::Of(ReadAddress("255.255.255.255", kKRTParseIPv4).get());
  const FormAsk never = [](const FormQuestion&) { return false; };
  // Both ends within the limits, but the units would run through 00:00:00:00:00:00.
  form.main.firstMac = "FF:FF:FF:FF:FF:FE";
  form.main.units = "4";
  FormCheck check = ValidateUnitGroupForm(form, service, never);
  ASSERT_TRUE(check.failure);
  EXPECT_EQ(check.failure->title, "Message");
  EXPECT_EQ(check.failure->icon, FailureIcon::kInformation);
  // IPv4 over 255.255.255.255 into 0.0.0.0 within a /0 network.
  form.main.firstMac = "02:4B:52:FF:10:00";
  form.main.firstIPv4 = "255.255.255.250";
  form.main.units = "10";
  form.main.maskBits = "0";
  check = ValidateUnitGroupForm(form, service, never);
  ASSERT_TRUE(check.failure);
  EXPECT_EQ(check.failure->text, kOutsideSubnet);
}

TEST_F(FormCheckTest, IPv4Network) {
  const std::string ipOutside =
      "One or more IP address(es)\nis outside of the allowed range.\n\nMin.:\t10.0.0.1\nMax.:\t192.168.255.255";
  RunRows({
      {"first IP zero", IPv4("0.0.0.0", "10", "16"), "Error", Invalid("0.0.0.0", "First IP Address:")},
      {"first IP not an address", IPv4("172.26.1.", "10", "16"), "Error", Invalid("172.26.1.", "First IP Address:")},
      {"mask 30", IPv4("172.26.1.1", "2", "30"), nullptr, ""},
      {"mask 31", IPv4("172.26.1.1", "1", "31"), "Error", Invalid("31", "Subnet Mask:")},
      {"mask -1", IPv4("172.26.1.1", "1", "-1"), "Error", Invalid("-1", "Subnet Mask:")},
      {"first IP is the network", IPv4("172.26.0.0", "10", "16"), "ERROR",
       Equal("First IP Address:", "Network IP Address:")},
      {"first IP is the broadcast", IPv4("172.26.255.255", "1", "16"), "ERROR",
       Equal("First IP Address:", "Broadcast IP Address:")},
      {"last IP is the broadcast", IPv4("172.26.255.246", "10", "16"), "ERROR",
       Equal("Last IP Address:", "Broadcast IP Address:")},
      {"last IP outside the network", IPv4("172.26.255.250", "10", "16"), "ERROR", kOutsideSubnet},
      {"below the service's minimum", IPv4("9.0.0.1", "2", "8"), "Message", ipOutside},
      {"in use by another group", IPv4("10.0.0.20", "3", "8"), "Error",
       "One or more IP address(es)\nalready in use in \"group 1\"!"},
      {"touching another group", IPv4("10.0.0.27", "6", "8"), nullptr, ""},
      {"gateway empty", Gateway(""), "Error", Invalid("", "Gateway IP Address:")},
      {"gateway is the network", Gateway("172.26.0.0"), "ERROR", Equal("Gateway IP Address:", "Network IP Address:")},
      {"gateway is the broadcast", Gateway("172.26.255.255"), "ERROR",
       Equal("Gateway IP Address:", "Broadcast IP Address:")},
      {"gateway outside the network", Gateway("172.27.0.1"), "ERROR",
       "\"Gateway IP Address\" may not be outside of the configured network!"},
      {"gateway is a unit's address", Gateway("172.26.1.10"), "ERROR",
       "\"Gateway IP Address\" may not be equal to the IP address\nof one of the simulated units!"},
      {"gateway after the units", Gateway("172.26.1.11"), nullptr, ""},
      {"TTL 0", [](UnitGroupForm& f) { f.main.ttl = "0"; }, "Error", Invalid("0", "TTL / Hop Limit:")},
      {"TTL 300", [](UnitGroupForm& f) { f.main.ttl = "300"; }, "Error", Invalid("300", "TTL / Hop Limit:")},
      {"TTL 255", [](UnitGroupForm& f) { f.main.ttl = "255"; }, nullptr, ""},
  });
}

TEST_F(FormCheckTest, IPv6Network) {
  auto gateway6 = [](const char* text) {
    return [=](UnitGroupForm& f) {
      f.main.protocol = 1;
      f.main.gateway = true;
      f.main.gatewayIPv6 = text;
    };
  };
  // In IPv6 the last address of the network may be a unit's, since there is no broadcast to avoid:
  // ...fff6 plus 10 units ends on ...ffff. Prefix 300 is refused as a value rather than reduced.
  // From ...fffe, 4 units run past the end of the /64 and are refused.
  RunRows({
      {"the IPv6 baseline", IPv6("2000::1:0", "10", "64"), nullptr, ""},
      {"first IP zero", IPv6("::", "10", "64"), "Error", Invalid("::", "First IP Address:")},
      {"prefix 126", IPv6("2000::1:1", "2", "126"), nullptr, ""},
      {"prefix 127", IPv6("2000::1:1", "1", "127"), "Error", Invalid("127", "Network Prefix:")},
      {"prefix 300, never its low bits", IPv6("2000::1:1", "1", "300"), "Error", Invalid("300", "Network Prefix:")},
      {"first IP is the network", IPv6("2000::", "10", "64"), "ERROR",
       Equal("First IP Address:", "Network IP Address:")},
      {"the last address of the network is a unit's", IPv6("2000::ffff:ffff:ffff:fff6", "10", "64"), nullptr, ""},
      {"last IP outside the network", IPv6("2000::1:1", "10", "126"), "ERROR", kOutsidePrefix},
      {"wrapping in the low 64 bits", IPv6("2000::ffff:ffff:ffff:fffe", "4", "64"), "ERROR", kOutsidePrefix},
      {"below the service's minimum", IPv6("1fff::1", "1", "16"), "Message",
       "One or more IP address(es)\nis outside of the allowed range.\n\nMin.:\t2000::1\nMax.:\t2000::ffff:ffff:ffff:"
       "ffff"},
      {"gateway zero", gateway6("::"), "Error", Invalid("::", "Gateway IP Address:")},
      {"gateway is the network", gateway6("2000::"), "ERROR", Equal("Gateway IP Address:", "Network IP Address:")},
      {"gateway outside the network", gateway6("2001::1"), "ERROR",
       "\"Gateway IP Address\" may not be outside of the configured network!"},
      {"gateway is a unit's address", gateway6("2000::1:5"), "ERROR",
       "\"Gateway IP Address\" may not be equal to the IP address\nof one of the simulated units!"},
      {"gateway the proposal", gateway6("2000::ffff:ffff:ffff:fffe"), nullptr, ""},
  });
}

TEST_F(FormCheckTest, LayerTwoGroupsSkipTheIpChecks) {
  // Mode 1 with protocol 2 is a layer-2 group, so the bad IP address and mask are never checked.
  UnitGroupForm form = ValidNtpForm();
  form.main.mode = 1;
  form.main.protocol = 2;
  form.main.firstIPv4 = "0.0.0.0";
  form.main.maskBits = "99";
  form.main.ttl = "0";  // hidden and unused, but saved: 0 may stay
  EXPECT_FALSE(Check(form).failure);
  form.main.ttl = "256";  // a TTL that does not fit is refused all the same
  const FormCheck check = Check(form);
  ASSERT_TRUE(check.failure);
  EXPECT_EQ(check.failure->label, "TTL / Hop Limit:");
}

TEST_F(FormCheckTest, GroupSettingsAndSpecialPage) {
  // Each helper wraps a change to one page's part of the form as a row change.
  auto main = [](std::function<void(MainForm&)> change) { return [=](UnitGroupForm& f) { change(f.main); }; };
  auto special = [](std::function<void(SpecialForm&)> change) { return [=](UnitGroupForm& f) { change(f.special); }; };
  // Turns failure simulation on and sets both ranges. Equal ends pass, and a from above its to is
  // refused with the range text.
  auto failure = [](const char* tbfFrom, const char* tbfTo, const char* ttrFrom, const char* ttrTo) {
    return [=](UnitGroupForm& f) {
      f.special.failure = true;
      f.special.tbfFrom = tbfFrom;
      f.special.tbfTo = tbfTo;
      f.special.ttrFrom = ttrFrom;
      f.special.ttrTo = ttrTo;
    };
  };
  const char* tbf = "Time Between Failures (TBF):";
  const char* ttr = "Time To Recover (TTR):";
  // The comma operator runs both assignments in order in the one-line lambdas. A custom DSCP is
  // read as hex and refused from 40, and is ignored unless class 5 is picked. A VLAN ID of 65536
  // is refused, not truncated to 0. Fields of a switched-off option are not read at all.
  RunRows({
      {"timeout 0", main([](MainForm& m) { m.requestTimeout = "0"; }), "Error", Invalid("0", "Request Timeout:")},
      {"timeout 65536", main([](MainForm& m) { m.requestTimeout = "65536"; }), "Error",
       Invalid("65536", "Request Timeout:")},
      {"MAC cache timeout -5", main([](MainForm& m) { m.macCacheTimeout = "-5"; }), "Error",
       Invalid("-5", "MAC Cache Timeout:")},
      {"custom DSCP 3F", main([](MainForm& m) { m.dscpClass = 5, m.customDscp = "3F"; }), nullptr, ""},
      {"custom DSCP 40", main([](MainForm& m) { m.dscpClass = 5, m.customDscp = "40"; }), "Error",
       Invalid("40", "DSCP:")},
      {"custom DSCP unused", main([](MainForm& m) { m.dscpClass = 4, m.dscpCS = 0, m.customDscp = "40"; }), nullptr,
       ""},
      {"VLAN 4095", special([](SpecialForm& s) { s.vlan = true, s.vlanId = "4095"; }), nullptr, ""},
      {"VLAN 4096", special([](SpecialForm& s) { s.vlan = true, s.vlanId = "4096"; }), "Error", Invalid("4096", "ID:")},
      {"VLAN 65536, never 0", special([](SpecialForm& s) { s.vlan = true, s.vlanId = "65536"; }), "Error",
       Invalid("65536", "ID:")},
      {"VLAN off", special([](SpecialForm& s) { s.vlanId = "65536"; }), nullptr, ""},
      {"TBF from 0", failure("0", "360", "30", "35"), "Error", Invalid("0", tbf)},
      {"TBF to 0", failure("300", "0", "30", "35"), "Error", Invalid("0", tbf)},
      {"TTR from empty", failure("300", "360", "", "35"), "Error", Invalid("", ttr)},
      {"TTR to above 32 bits", failure("300", "360", "30", "4294967296"), "Error", Invalid("4294967296", ttr)},
      {"TBF 300 to 300", failure("300", "300", "30", "30"), nullptr, ""},
      {"TBF 300 to 299", failure("300", "299", "30", "35"), "Error",
       "\"300-299\" is not a valid\n value for \"Time Between Failures (TBF)\""},
      {"TTR 30 to 29", failure("300", "360", "30", "29"), "Error",
       "\"30-29\" is not a valid\n value for \"Time To Recover (TTR)\""},
      {"failure off", special([](SpecialForm& s) { s.tbfFrom = "0"; }), nullptr, ""},
      {"hours 24", special([](SpecialForm& s) { s.date = true, s.hours = "24"; }), "Error",
       Invalid("24", "Simulated Time:")},
      {"minutes 60", special([](SpecialForm& s) { s.date = true, s.minutes = "60"; }), "Error",
       Invalid("60", "Simulated Time:")},
      {"23:59", special([](SpecialForm& s) { s.date = true, s.hours = "23", s.minutes = "59"; }), nullptr, ""},
  });
}

TEST_F(FormCheckTest, NtpPage) {
  auto ntp = [](std::function<void(NtpForm&)> change) { return [=](UnitGroupForm& f) { change(f.ntp); }; };
  auto client = [](std::function<void(NtpForm&)> change) {
    return [=](UnitGroupForm& f) {
      f.ntp.clientSimulation = true;
      change(f.ntp);
    };
  };
  // The comment block followed by keys with IDs 1 and 3, so key ID 3 exists and 2 does not.
  const std::string keys = std::string(kNtpKeyCommentBlock) + "1 MD5 abc\n3 SHA1 0102\n";
  auto signing = [keys](const char* keyId) {
    return [=](UnitGroupForm& f) {
      f.ntp.clientSimulation = f.ntp.authentication = true;
      f.ntp.keys = keys;
      f.ntp.keyId = keyId;
    };
  };
  // A reference hash of 0 is refused, and one of nine hex digits is over 32 bits. The custom port
  // is only read when source port 1 is picked. Keys are only parsed when authentication is on.
  // Server and interval fields are only read with client simulation. Key ID 0 passes without a
  // key, as its label "0 = None" says, and a fast-sync percentage of 0 passes too.
  RunRows({
      {"reference IPv4 zero", ntp([](NtpForm& n) { n.refIdType = 1, n.refIdIPv4 = "0.0.0.0"; }), "Error",
       Invalid("0.0.0.0", "Reference ID:")},
      {"reference IPv4 \"localhost\"", ntp([](NtpForm& n) { n.refIdType = 1, n.refIdIPv4 = "localhost"; }), "Error",
       Invalid("localhost", "Reference ID:")},
      {"reference hash 0", ntp([](NtpForm& n) { n.refIdType = 2, n.refIdHex = "0"; }), "Error",
       Invalid("0", "Reference ID:")},
      {"reference hash above 32 bits", ntp([](NtpForm& n) { n.refIdType = 2, n.refIdHex = "100000000"; }), "Error",
       Invalid("100000000", "Reference ID:")},
      {"reference hash FFFF", ntp([](NtpForm& n) { n.refIdType = 2, n.refIdHex = "ffff"; }), nullptr, ""},
      {"root delay -1", ntp([](NtpForm& n) { n.rootDelay = "-1"; }), "Error", Invalid("-1", "Root Delay:")},
      {"root dispersion 12x", ntp([](NtpForm& n) { n.rootDispersion = "12x"; }), "Error",
       Invalid("12x", "Root Dispersion:")},
      {"custom port 99999", ntp([](NtpForm& n) { n.sourcePort = 1, n.customPort = "99999"; }), "Error",
       Invalid("99999", "Source Port:")},
      {"standard port", ntp([](NtpForm& n) { n.customPort = "99999"; }), nullptr, ""},
      {"no key", ntp([](NtpForm& n) { n.authentication = true; }), "Error",
       "Authentication has been enabled, but no key has been configured!"},
      {"a bad key line", ntp([](NtpForm& n) { n.authentication = true, n.keys = "# k\n0 MD5 abc\n"; }), "Error",
       "0 MD5 abc is not a valid symmetric key!"},
      {"six keys", ntp([](NtpForm& n) {
         // Six valid lines are one more than the five keys allowed.
         n.authentication = true, n.keys = "1 MD5 a\n2 MD5 b\n3 MD5 c\n4 MD5 d\n5 MD5 e\n6 MD5 f";
       }),
       "Error", "More than 5 symmetric keys may not be configured!"},
      {"keys unread without authentication", ntp([](NtpForm& n) { n.keys = "junk"; }), nullptr, ""},
      {"server empty", client([](NtpForm& n) { n.serverIPv4 = ""; }), "Error", Invalid("", "Server IP Address:")},
      {"server of an IPv6 group",
       [](UnitGroupForm& f) {
         // Makes the form IPv6 first, so the IPv6 server field is the one checked.
         IPv6("2000::1:0", "10", "64")(f);
         f.ntp.clientSimulation = true;
         f.ntp.serverIPv6 = "::";
       },
       "Error", Invalid("::", "Server IP Address:")},
      {"fast sync interval 0", client([](NtpForm& n) { n.polling = 1, n.fastSyncInterval = "0"; }), "Error",
       Invalid("0", "Fast Sync Interval:")},
      {"fast sync duration 0", client([](NtpForm& n) { n.polling = 1, n.fastSyncDuration = "0"; }), "Error",
       Invalid("0", "Fast Sync Duration:")},
      {"fast sync percentage 101", client([](NtpForm& n) { n.polling = 1, n.fastSyncPercentage = "101"; }), "Error",
       Invalid("101", "Fast Sync Target Percentage:")},
      {"fast sync percentage 300", client([](NtpForm& n) { n.polling = 1, n.fastSyncPercentage = "300"; }), "Error",
       Invalid("300", "Fast Sync Target Percentage:")},
      {"fast sync default interval 0", client([](NtpForm& n) { n.polling = 1, n.fastSyncDefaultInterval = "0"; }),
       "Error", Invalid("0", "Fast Sync Default Interval:")},
      {"fast sync percentage 0", client([](NtpForm& n) { n.polling = 1, n.fastSyncPercentage = "0"; }), nullptr, ""},
      {"custom interval 0", client([](NtpForm& n) { n.polling = 0, n.customInterval = "0"; }), "Error",
       Invalid("0", "Custom Interval:")},
      {"custom interval 999999", client([](NtpForm& n) { n.polling = 0, n.customInterval = "999999"; }), "Error",
       Invalid("999999", "Custom Interval:")},
      {"fixed polling has no check", client([](NtpForm& n) { n.polling = 9, n.customInterval = "0"; }), nullptr, ""},
      {"intervals unread without client simulation", ntp([](NtpForm& n) { n.polling = 0, n.customInterval = "0"; }),
       nullptr, ""},
      {"key ID configured", signing("3"), nullptr, ""},
      {"key ID 0", signing("0"), nullptr, ""},
      {"key ID not configured", signing("2"), "Error", "Symmetric key with ID 2 has not been configured!"},
      {"key ID -1", signing("-1"), "Error", Invalid("-1", "Symmetric Key ID (0 = None):")},
      {"key ID unused without client simulation",
       [keys](UnitGroupForm& f) {
         f.ntp.authentication = true;
         f.ntp.keys = keys;
         f.ntp.keyId = "2";
       },
       nullptr, ""},
  });
}

// A stored value a choice (or the date picker) could not show selects
// nothing; OK refuses it, naming it, rather than save another one.
TEST_F(FormCheckTest, WhatThePageCouldNotShowIsRefused) {
  // Nothing is selected, so the box names the stored text "99".
  const auto noInterface = [](UnitGroupForm& f) {
    f.main.interfaceSelected = false;
    f.main.interfaceIndex.reset();
    f.main.storedInterface = "99";
  };
  const auto noDay = [](UnitGroupForm& f) {
    f.special.date = true;
    f.special.simulatedDate.reset();
    f.special.storedDate = "2106-02-07";
  };
  const std::string interfaceBox = Invalid("99", "Network Interface:");
  const std::string protocolBox = Invalid("7", "Network Protocol:");
  RunRows({
      {"no interface", noInterface, "Error", interfaceBox},
      {"an interface gone since the page was made: the stored one stays",
       [](UnitGroupForm& f) { f.main.interfaceIndex.reset(); }, nullptr, ""},
      {"no protocol",
       [](UnitGroupForm& f) {
         // A choice with no selection carries the stored text that the refusal shows.
         f.main.protocol = {kNoSelection, "7"};
       },
       "Error", protocolBox},
      {"the units come first",
       [&](UnitGroupForm& f) {
         noInterface(f);
         f.main.units = "0";
       },
       "Error", Invalid("0", "Simulated Units:")},
      {"the choices before the IP addresses",
       [&](UnitGroupForm& f) {
         noInterface(f);
         f.main.firstIPv4 = "0.0.0.0";
       },
       "Error", interfaceBox},
      {"no day with the date simulation on", noDay, "Error", Invalid("2106-02-07", "Simulated Date:")},
      {"the day before the time",
       [&](UnitGroupForm& f) {
         noDay(f);
         f.special.hours = "24";
       },
       "Error", Invalid("2106-02-07", "Simulated Date:")},
      {"no day with the date simulation off: nothing of it is saved",
       [](UnitGroupForm& f) { f.special.simulatedDate.reset(); }, nullptr, ""},
  });
}

// Every other choice of the Main, Special and NTP pages the same way, where
// the page shows it: a choice on a hidden or disabled row keeps what is
// stored, as the save does.
TEST_F(FormCheckTest, ChoicesThatCouldNotShowTheStoredValue) {
  auto main = [](std::function<void(MainForm&)> change) { return [=](UnitGroupForm& f) { change(f.main); }; };
  auto special = [](std::function<void(SpecialForm&)> change) { return [=](UnitGroupForm& f) { change(f.special); }; };
  auto ntp = [](std::function<void(NtpForm&)> change) { return [=](UnitGroupForm& f) { change(f.ntp); }; };
  // One unshown choice with the stored text "9", reused for the priority rows.
  const FormChoice unshown{kNoSelection, "9"};
  // Each stored value a choice could not show is refused only where the page shows that row. The
  // DSCP class is skipped for a layer-2 group, the AF list under the CS class, the priority with
  // VLAN off, the leap second with the date simulation off, the reference clock for the default
  // reference type, and polling without client simulation. Where two fields are bad, the row shows
  // which of them the checks reach first.
  RunRows({
      {"simulation mode 2", main([](MainForm& m) {
         m.mode = {kNoSelection, "2"};
       }),
       "Error", Invalid("2", "Simulation Mode:")},
      {"the mode after the units", main([](MainForm& m) {
         m.mode = {kNoSelection, "2"};
         m.units = "0";
       }),
       "Error", Invalid("0", "Simulated Units:")},
      {"MAC cache 2", main([](MainForm& m) {
         m.macCache = {kNoSelection, "2"};
       }),
       "Error", Invalid("2", "MAC Cache:")},
      {"DSCP class 7", main([](MainForm& m) {
         m.dscpClass = {kNoSelection, "7"};
       }),
       "Error", Invalid("7", "DSCP:")},
      {"a DSCP class a layer-2 group hides",
       [](UnitGroupForm& f) {
         f.main.mode = 1;
         f.main.protocol = 2;
         f.main.dscpClass = {kNoSelection, "7"};
       },
       nullptr, ""},
      {"an AF value outside the AF table", main([](MainForm& m) {
         m.dscpClass = 3;
         m.dscpAF = {kNoSelection, "0x2E"};
       }),
       "Error", Invalid("0x2E", "DSCP:")},
      {"a CS value outside the CS table", main([](MainForm& m) {
         m.dscpClass = 4;
         m.dscpCS = {kNoSelection, "0x2A"};
       }),
       "Error", Invalid("0x2A", "DSCP:")},
      {"an AF list the CS class does not show", main([](MainForm& m) {
         m.dscpClass = 4;
         m.dscpCS = 0;
         m.dscpAF = {kNoSelection, "0x00"};
       }),
       nullptr, ""},
      {"the DSCP after the request timeout", main([](MainForm& m) {
         m.dscpClass = {kNoSelection, "7"};
         m.requestTimeout = "0";
       }),
       "Error", Invalid("0", "Request Timeout:")},
      {"priority 9 with VLAN on", special([=](SpecialForm& s) {
         s.vlan = true;
         s.priority = unshown;
       }),
       "Error", Invalid("9", "Priority (PCP):")},
      {"the priority before the VLAN ID", special([=](SpecialForm& s) {
         s.vlan = true;
         s.priority = unshown;
         s.vlanId = "4096";
       }),
       "Error", Invalid("9", "Priority (PCP):")},
      {"priority 9 with VLAN off", special([=](SpecialForm& s) { s.priority = unshown; }), nullptr, ""},
      {"leap second 3 with the date simulation on", special([](SpecialForm& s) {
         s.date = true;
         s.leapSecond = {kNoSelection, "3"};
       }),
       "Error", Invalid("3", "Leap Second:")},
      {"leap second 3 with the date simulation off", special([](SpecialForm& s) {
         s.leapSecond = {kNoSelection, "3"};
       }),
       nullptr, ""},
      {"stratum 0", ntp([](NtpForm& n) {
         n.stratum = {kNoSelection, "0"};
       }),
       "Error", Invalid("0", "Stratum:")},
      {"precision 5", ntp([](NtpForm& n) {
         n.precision = {kNoSelection, "5"};
       }),
       "Error", Invalid("5", "Precision:")},
      {"the choices before the root delay", ntp([](NtpForm& n) {
         n.precision = {kNoSelection, "5"};
         n.rootDelay = "-1";
       }),
       "Error", Invalid("5", "Precision:")},
      {"reference type 4", ntp([](NtpForm& n) {
         n.refIdType = {kNoSelection, "4"};
       }),
       "Error", Invalid("4", "Reference ID:")},
      {"reference clock 20", ntp([](NtpForm& n) {
         n.refIdType = 0;
         n.refIdClock = {kNoSelection, "20"};
       }),
       "Error", Invalid("20", "Reference ID:")},
      {"a reference clock an unsynchronized type hides", ntp([](NtpForm& n) {
         n.refIdClock = {kNoSelection, "20"};
       }),
       nullptr, ""},
      {"source port type 2", ntp([](NtpForm& n) {
         n.sourcePort = {kNoSelection, "2"};
       }),
       "Error", Invalid("2", "Source Port:")},
      {"polling exponent 17 with client simulation", ntp([](NtpForm& n) {
         n.clientSimulation = true;
         n.polling = {kNoSelection, "17"};
       }),
       "Error", Invalid("17", "Polling Interval:")},
      {"polling without client simulation", ntp([](NtpForm& n) {
         n.polling = {kNoSelection, "17"};
       }),
       nullptr, ""},
  });
}

// TTL, request timeout and VLAN ID are all bad. Fixing them one by one shows the checks reach them
// in that order.
TEST_F(FormCheckTest, TheFirstFailureInOrderWins) {
  UnitGroupForm form = ValidNtpForm();
  form.main.ttl = "0";
  form.main.requestTimeout = "0";
  form.special.vlan = true;
  form.special.vlanId = "5000";
  EXPECT_EQ(Check(form).failure->label, "TTL / Hop Limit:");
  form.main.ttl = "64";
  EXPECT_EQ(Check(form).failure->label, "Request Timeout:");
  form.main.requestTimeout = "1";
  EXPECT_EQ(Check(form).failure->label, "ID:");
}

// The keys a passing check reads come back in `keys`. The one key fills slot 0 with ID 4, and slot
// 1 is left at ID 0.
TEST_F(FormCheckTest, TheKeysReadAreHandedOn) {
  UnitGroupForm form = ValidNtpForm();
  form.ntp.authentication = true;
  form.ntp.keys = std::string(kNtpKeyCommentBlock) + "4 MD5 abc\n";
  const FormCheck check = Check(form);
  ASSERT_FALSE(check.failure);
  EXPECT_EQ(check.keys[0].keyId, 4u);
  EXPECT_EQ(check.keys[1].keyId, 0u);
}

TEST_F(FormCheckTest, SecurityKeysAndControlledMastersStandAmongThePtpSteps) {
  // One IPv4 Controlled Master, so a form of the IPv4 protocol has a list and passes.
  FormControllerLists lists;
  lists.Add(kKRTProtoIPv4, "172.27.0.1");
  // Key #2 is the label of keys[1].
  const std::string kBadKey = InvalidValueText("abc", "Key #2:").ToStdString();
  // The PTP steps run in this order: security keys (only with the security mechanism on), then the
  // transmission duration, then the ULB limits, then the PTP page's numbers, then the Controlled
  // Master list. Protocol 1 finds no IPv6 entry and is refused, but a Slave clock type has no list
  // check.
  const std::vector<Row> rows = {
      {"the baseline", [](UnitGroupForm&) {}, nullptr, ""},
      {"a short key", [](UnitGroupForm& f) { f.security.keys[1] = "abc"; }, "Error", kBadKey},
      {"the keys before the unicast steps",
       [](UnitGroupForm& f) {
         f.security.keys[1] = "abc";
         f.ptp.page.transmissionDuration = "0";
       },
       "Error", kBadKey},
      {"the keys only with the security mechanism on",
       [](UnitGroupForm& f) {
         f.security.keys[1] = "abc";
         f.ptp.page.security = false;
       },
       nullptr, ""},
      {"the duration before the limits",
       [](UnitGroupForm& f) {
         f.ptp.page.transmissionDuration = "0";
         f.ulb.maxRecommendations = "0";
       },
       "Error", Invalid("0", "Transmission Duration:")},
      {"the limits before the PTP page's numbers",
       [](UnitGroupForm& f) {
         f.ulb.maxRecommendations = "0";
         f.ptp.page.domain = "300";
       },
       "Error", Invalid("0", "Max. Recommendations:")},
      {"the list of the group's protocol", [](UnitGroupForm& f) { f.main.protocol = 1; }, "ERROR",
       "Please configure at least one\nControlled Master Address!"},
      {"a Slave has no list",
       [](UnitGroupForm& f) {
         f.main.protocol = 1;
         f.ptp.page.clockType = kPtpSlave;
       },
       nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnitGroupForm form = SecureControllerForm(lists);
    row.change(form);
    const FormCheck check = Check(form);
    if (!row.title) {
      // As in RunRows, BoxText is only evaluated when a failure is present.
      EXPECT_FALSE(check.failure) << BoxText(*check.failure);
      continue;
    }
    ASSERT_TRUE(check.failure);
    EXPECT_EQ(check.failure->title, row.title);
    EXPECT_EQ(BoxText(*check.failure), row.text);
  }

  // No to the SdoId question ends the checks before the keys.
  UnitGroupForm form = SecureControllerForm(lists);
  // This SdoId makes the checks ask a question before the keys.
  form.ptp.page.sdoId = "0FF";
  form.security.keys[1] = "abc";
  const ServiceSnapshot service = GatherServiceSnapshot(*daemon, nullptr);
  // Answering No ends the checks with a kNoBox failure, so the bad key is never reported.
  const FormCheck check = ValidateUnitGroupForm(form, service, [](const FormQuestion&) { return false; });
  ASSERT_TRUE(check.failure);
  EXPECT_EQ(check.failure->kind, FailureKind::kNoBox);
}
}  // namespace unit_group_form_check_test
