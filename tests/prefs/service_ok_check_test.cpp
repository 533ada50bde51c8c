// OK's checks of the service preferences, in their order.
#include <gtest/gtest.h>

#include <functional>

#include "prefs/ServiceFieldText.h"
#include "prefs/ServiceOkCheck.h"
#include "prefs/ServiceWorkingCopy.h"

namespace {

// A copy that passes: ports 65352/65353/63624, limits from 02:..:00 / 10.0.0.0
// / 2000:: to 02:..:FF / 10.0.255.255 / 2000::ffff, defaults inside.
void MakeValid(ServiceWorkingCopy& copy) {
  // One text per limit, given in index order: texts[i] goes to limits[i].
  const char* texts[kLimitCount] = {
      "02:00:00:00:00:00", "02:00:00:00:00:10", "02:00:00:00:00:FF", "10.0.0.0", "10.0.0.1", "10.0.255.255", "2000::",
      "2000::1",           "2000::ffff"};
  for (int i = 0; i < kLimitCount; ++i) ParseLimitText(texts[i], *copy.limits[size_t(i)]);
  copy.announcements = 1;
}

// UDP source 65352, UDP destination 65353, TCP 63624: all valid and pairwise different.
const ServicePortTexts kPorts = {"65352", "65353", "63624"};
// 3 users against a room of 777, so the user check passes.
const ServiceUserRoom kFits{3, 777};

// Each case starts from a copy that passes, makes one change, and expects the first refusal in the
// order port texts, equal ports, statistics interval, file name, file length, MAC, IPv4, then IPv6
// limits.
TEST(ServiceOkCheck, FirstFailureInOrder) {
  struct Case {
    const char* what;
    std::function<void(ServiceWorkingCopy&, ServicePortTexts&)> change;
    std::string message;  // empty: passes
  };
  // Builds a change that reads one text into one limit; texts that do not read, such as "junk", ""
  // or "1.2.3", leave that limit zero.
  auto limit = [](int index, const char* text) {
    return [index, text](ServiceWorkingCopy& copy, ServicePortTexts&) {
      ParseLimitText(text, *copy.limits[size_t(index)]);
    };
  };
  const Case cases[] = {
      {"valid", [](ServiceWorkingCopy&, ServicePortTexts&) {}, ""},
      {"udp source 65536",
       [](ServiceWorkingCopy&, ServicePortTexts& p) {
         p.udpSource = "65536";
         p.tcp = "";  // later faults are not reported
       },
       "UDP Source Port: 65536 is not a valid port!"},
      {"udp destination -5", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.udpDestination = "-5"; },
       "UDP Dest. Port: -5 is not a valid port!"},
      {"tcp empty", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.tcp = ""; },
       "TCP Source Port: \"\" is not a valid port!"},
      {"ports 0 and 65535 pass",
       [](ServiceWorkingCopy&, ServicePortTexts& p) {
         p.udpSource = "0";
         p.tcp = "65535";
       },
       ""},
      {"equal ports with announcements off",
       [](ServiceWorkingCopy& c, ServicePortTexts& p) {
         // Announcements off do not lift the equality check: the destination now equals the source
         // 65352.
         c.announcements = 0;
         p.udpDestination = "65352";
       },
       "UDP/TCP ports may not be equal!"},
      {"udp destination equals tcp", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.tcp = "65353"; },
       "UDP/TCP ports may not be equal!"},
      {"empty interval, to file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         c.statisticsToFile = 1;
         c.statisticsFile = "stats.txt";
         ParseLimitText("", *c.limits[kMinMacLimit]);  // comes after the statistics
       },
       "\"Interval\" must be at least 1 sec!"},
      {"empty file name, to file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         c.statisticsToFile = 1;
         c.statisticsInterval = 1;
       },
       "\"File\" may not be empty!"},
      {"empty interval and file name, not to file", [](ServiceWorkingCopy&, ServicePortTexts&) {}, ""},
      {"65-byte file name, to file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         c.statisticsToFile = 1;
         c.statisticsInterval = 30;
         c.statisticsFile = std::string(65, 'f');
         ParseLimitText("", *c.limits[kMinMacLimit]);  // comes after the file name
       },
       "\"File\" is too long:\nat most 64 bytes fit."},
      {"64-byte file name, to file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         c.statisticsToFile = 1;
         // 64 bytes is the longest name that fits.
         c.statisticsInterval = 1;
         c.statisticsFile = std::string(64, 'f');
       },
       ""},
      {"65-byte file name, not to file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) { c.statisticsFile = std::string(65, 'f'); }, ""},
      {"zero min MAC", limit(kMinMacLimit, "0:0:0:0:0:0"), "Invalid Min. MAC Address!"},
      {"zero default MAC", limit(kDefaultMacLimit, "junk"), "Invalid Default MAC Address!"},
      {"zero max MAC", limit(kMaxMacLimit, ""), "Invalid Max. MAC Address!"},
      {"inverted MAC", limit(kMaxMacLimit, "01:FF:FF:FF:FF:FF"), "Invalid MAC address range!"},
      {"default MAC below", limit(kDefaultMacLimit, "01:00:00:00:00:01"),
       "Default MAC Address is not\nwithin the allowed address range."},
      {"default MAC above", limit(kDefaultMacLimit, "02:00:00:00:01:00"),
       "Default MAC Address is not\nwithin the allowed address range."},
      {"default MAC at the bounds", limit(kDefaultMacLimit, "02:00:00:00:00:FF"), ""},
      {"partial MAC is not zero", limit(kDefaultMacLimit, "02:00:00"), ""},
      {"zero min IPv4", limit(kMinIPv4Limit, "localhost"), "Invalid Min. IPv4 Address!"},
      {"zero default IPv4", limit(kDefaultIPv4Limit, "0.0.0.0"), "Invalid Default IPv4 Address!"},
      {"zero max IPv4", limit(kMaxIPv4Limit, "1.2.3"), "Invalid Max. IPv4 Address!"},
      {"inverted IPv4", limit(kMaxIPv4Limit, "9.255.255.255"), "Invalid IPv4 Address range!"},
      {"default IPv4 outside", limit(kDefaultIPv4Limit, "10.1.0.0"),
       "Default IPv4 Address is not\nwithin the allowed address range."},
      {"default IPv4 at the lower bound", limit(kDefaultIPv4Limit, "10.0.0.0"), ""},
      {"zero min IPv6", limit(kMinIPv6Limit, "::"), "Invalid Min. IPv6 Address!"},
      {"zero default IPv6", limit(kDefaultIPv6Limit, "2000:::1"), "Invalid Default IPv6 Address!"},
      {"zero max IPv6", limit(kMaxIPv6Limit, ""), "Invalid Max. IPv6 Address!"},
      {"inverted IPv6", limit(kMaxIPv6Limit, "1fff::"), "Invalid IPv6 Address range!"},
      {"default IPv6 outside", limit(kDefaultIPv6Limit, "2000::1:0"),
       "Default IPv6 Address is not\nwithin the allowed address range."},
      {"all IPv6 equal",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         // Min, default and max all equal pass: a range of one address is allowed.
         for (int i : {kMinIPv6Limit, kDefaultIPv6Limit, kMaxIPv6Limit})
           ParseLimitText("2000::5", *c.limits[size_t(i)]);
       },
       ""},
      {"MAC fault before IPv4 fault",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         // Both limits are broken, and the MAC one is reported, being checked first.
         ParseLimitText("", *c.limits[kMinIPv4Limit]);
         ParseLimitText("", *c.limits[kMaxMacLimit]);
       },
       "Invalid Max. MAC Address!"},
  };
  for (const Case& c : cases) {
    ServiceWorkingCopy copy;
    MakeValid(copy);
    ServicePortTexts ports = kPorts;
    c.change(copy, ports);
    // No question has been answered yet (false), and the users fit (kFits).
    const ServiceOkVerdict verdict = CheckServiceOk(copy, ports, false, kFits);
    if (c.message.empty()) {
      EXPECT_EQ(verdict.kind, ServiceOkVerdict::Kind::Pass) << c.what << ": " << verdict.message;
    } else {
      EXPECT_EQ(verdict.kind, ServiceOkVerdict::Kind::Refuse) << c.what;
      EXPECT_EQ(verdict.message, c.message) << c.what;
    }
  }
}

// A refusal names the control that holds what it refuses, so that the
// dialog can turn to it.
TEST(ServiceOkCheck, EachRefusalNamesItsField) {
  using Ids = ServicePreferencesIds;
  struct Case {
    const char* what;
    std::function<void(ServiceWorkingCopy&, ServicePortTexts&)> change;
    ServiceUserRoom users;
    int field;
  };
  // Same helper as in the test above, builds a change that reads one text into one limit.
  auto limit = [](int index, const char* text) {
    return [index, text](ServiceWorkingCopy& copy, ServicePortTexts&) {
      ParseLimitText(text, *copy.limits[size_t(index)]);
    };
  };
  const auto none = [](ServiceWorkingCopy&, ServicePortTexts&) {};
  // Equal ports name a UDP field: the destination when it is involved, else the source; a limit
  // names kFirstLimitId plus its index; the two room cases name the interface and user lists.
  const Case cases[] = {
      {"udp source", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.udpSource = "x"; }, kFits, Ids::kUdpSourcePortId},
      {"tcp", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.tcp = ""; }, kFits, Ids::kTcpPortId},
      {"destination equals source", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.udpDestination = "65352"; }, kFits,
       Ids::kUdpDestinationPortId},
      {"tcp equals destination", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.tcp = "65353"; }, kFits,
       Ids::kUdpDestinationPortId},
      {"tcp equals source", [](ServiceWorkingCopy&, ServicePortTexts& p) { p.tcp = "65352"; }, kFits,
       Ids::kUdpSourcePortId},
      {"interval", [](ServiceWorkingCopy& c, ServicePortTexts&) { c.statisticsToFile = 1; }, kFits,
       Ids::kStatisticsIntervalId},
      {"file",
       [](ServiceWorkingCopy& c, ServicePortTexts&) {
         c.statisticsToFile = 1;
         c.statisticsInterval = 1;
       },
       kFits, Ids::kStatisticsFileId},
      {"max IPv4", limit(kMaxIPv4Limit, ""), kFits, Ids::kFirstLimitId + kMaxIPv4Limit},
      {"inverted MAC", limit(kMaxMacLimit, "01:FF:FF:FF:FF:FF"), kFits, Ids::kFirstLimitId + kMaxMacLimit},
      {"default IPv6 outside", limit(kDefaultIPv6Limit, "2000::1:0"), kFits, Ids::kFirstLimitId + kDefaultIPv6Limit},
      {"interfaces fill the settings", none, {0, 0, false}, Ids::kInterfaceListId},
      {"users past the room", none, {778, 777}, Ids::kUserListId},
  };
  for (const Case& c : cases) {
    ServiceWorkingCopy copy;
    MakeValid(copy);
    ServicePortTexts ports = kPorts;
    c.change(copy, ports);
    const ServiceOkVerdict verdict = CheckServiceOk(copy, ports, false, c.users);
    EXPECT_EQ(verdict.kind, ServiceOkVerdict::Kind::Refuse) << c.what;
    EXPECT_EQ(verdict.field, c.field) << c.what;
  }
}

// Settings that do not fit one message are refused before anything changes,
// saying how many users fit; the address limits are checked first, and the
// question comes only for settings that fit.
TEST(ServiceOkCheck, UsersPastTheRoomOfOneMessageAreRefused) {
  ServiceWorkingCopy copy;
  MakeValid(copy);
  // 777 users of a room of 777 fit; 778 do not.
  EXPECT_EQ(CheckServiceOk(copy, kPorts, false, {777, 777}).kind, ServiceOkVerdict::Kind::Pass);
  const ServiceOkVerdict refused = CheckServiceOk(copy, kPorts, false, {778, 777});
  EXPECT_EQ(refused.kind, ServiceOkVerdict::Kind::Refuse);
  EXPECT_EQ(refused.message, "Too many users:\nat most 777 users fit into\nthe service's settings.");
  // Anonymous login switched on does not turn the refusal into a question.
  copy.anonymousLogin = 1;
  EXPECT_EQ(CheckServiceOk(copy, kPorts, false, {778, 777}).kind, ServiceOkVerdict::Kind::Refuse);
  // A limit fault is reported before the room of the users.
  ParseLimitText("", *copy.limits[kMinMacLimit]);
  EXPECT_EQ(CheckServiceOk(copy, kPorts, false, {778, 777}).message, "Invalid Min. MAC Address!");
}

// Interfaces that fill the message alone leave no room even for no user:
// 0 users of a room of 0 are refused all the same, saying why.
TEST(ServiceOkCheck, SettingsThatDoNotFitEvenWithoutUsersAreRefused) {
  ServiceWorkingCopy copy;
  MakeValid(copy);
  // With the third field true a room of 0 holds 0 users; with it false even 0 users are refused,
  // for the interfaces.
  EXPECT_EQ(CheckServiceOk(copy, kPorts, false, {0, 0, true}).kind, ServiceOkVerdict::Kind::Pass);
  for (size_t users : {0, 1}) {
    const ServiceOkVerdict refused = CheckServiceOk(copy, kPorts, false, {users, 0, false});
    EXPECT_EQ(refused.kind, ServiceOkVerdict::Kind::Refuse) << users;
    EXPECT_EQ(refused.message,
              "Too many network interfaces:\nthe service's settings do not fit\ninto one message, even without "
              "users,\nand could not be sent.")
        << users;
  }
  // Here too the limit fault comes first.
  ParseLimitText("", *copy.limits[kMinMacLimit]);
  EXPECT_EQ(CheckServiceOk(copy, kPorts, false, {0, 0, false}).message, "Invalid Min. MAC Address!");
}

// The question comes only when anonymous login is on and not yet answered (false); once answered
// (true), or with login off, the check passes.
TEST(ServiceOkCheck, AnonymousLoginIsAskedOnlyWhenSwitchedOn) {
  ServiceWorkingCopy copy;
  MakeValid(copy);
  copy.anonymousLogin = 1;
  const ServiceOkVerdict ask = CheckServiceOk(copy, kPorts, false, kFits);
  EXPECT_EQ(ask.kind, ServiceOkVerdict::Kind::AskAnonymous);
  EXPECT_EQ(ask.message, "Do you really want to enable anonymous login?\nUser authentication will be disabled.");
  EXPECT_EQ(CheckServiceOk(copy, kPorts, true, kFits).kind, ServiceOkVerdict::Kind::Pass);
  copy.anonymousLogin = 0;
  EXPECT_EQ(CheckServiceOk(copy, kPorts, true, kFits).kind, ServiceOkVerdict::Kind::Pass);
  // A refusal comes before the question.
  copy.anonymousLogin = 1;
  // The two UDP ports are both "1", so the equal-ports refusal is given and the question never
  // comes.
  EXPECT_EQ(CheckServiceOk(copy, {"1", "1", "2"}, false, kFits).kind, ServiceOkVerdict::Kind::Refuse);
}

}  // namespace
