/*
 * Tests AskProfileQuestionRows, which compares a group's PTP values with the rules of its profile
 * and asks one "Attention" question through a FormAsk callback for each deviation. A Yes rewrites
 * the value in place. After an accepted protocol change, the protocol check runs before any
 * further question, and a refusal from it ends the run. Deviating builds a group that breaks the
 * rules. Ask scripts the answers, keeps the first line of each question and counts the protocol
 * checks. The tests cover which rows each profile, clock type and transmission type gets, the full
 * texts, a conforming group and a refused protocol change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ProfileQuestions.h"

namespace {

// A group that deviates from every profile.
ProfileQuestionValues Deviating(int32_t transmission, uint8_t profile, uint8_t clockType, int protocol) {
  ProfileQuestionValues v;
  v.transmission = transmission;
  v.profile = profile;
  v.clockType = clockType;
  v.protocol = protocol;
  v.vlan = false;
  // An interval of 5 matches none of the intervals the profiles ask for (0, -2, -3, -4, 1), so
  // every interval row that applies is asked.
  v.announceInterval = 5;
  v.syncInterval = 5;
  v.delayReqInterval = 5;
  v.delayMechanism = 1;
  v.twoStep = false;
  // Domain 200 lies outside each profile's domain rule seen in the tests: 0, 0-127 or 254, 4,
  // 24-43, 44-63 and 127.
  v.domain = 200;
  v.priority1 = v.priority2 = 1;
  v.clockClass = 1;
  v.clockAccuracy = 0x22;
  v.clockVariance = 1;
  v.grandmasterId = 0x1234;
  // A TTL of 64 triggers the TTL question for multicast groups on IP. The No case in C37238OnIPv4
  // shows that it is kept when the answer is No.
  v.ttl = 64;
  return v;
}

// One run's record, filled by Ask and read by the assertions.
struct Asked {
  std::vector<std::string> asked;  // the first line of each question
  // Whatever AskProfileQuestionRows returned: empty unless the protocol check refused a change.
  std::optional<FormFailure> failure;
  // Counts the calls to the check wrapper, so a test can see whether a check ran. It runs once
  // after an accepted protocol change, and not at all when the protocol stays.
  int protocolChecks = 0;
};

// Answers the questions in turn from `answers` (then No).
Asked Ask(ProfileQuestionValues& v, std::vector<bool> answers, const ProfileProtocolCheck& check = nullptr) {
  Asked run;
  size_t next = 0;
  // Checks that every question has the title "Attention". It keeps only the text before the first
  // newline, so expected lists name the rule line alone.
  const FormAsk ask = [&](const FormQuestion& q) {
    EXPECT_EQ(q.title, "Attention");
    run.asked.push_back(q.text.substr(0, q.text.find('\n')));
    // Consumes one scripted answer per question. Once the list is used up, every later question
    // gets No, so an empty list means all No.
    return next < answers.size() && answers[next++];
  };
  // Wraps the optional check so each call is counted even when no check is given. Without one the
  // wrapper returns nullopt, which accepts the change.
  run.failure = AskProfileQuestionRows(v, ask, [&](const ProfileQuestionValues& values) {
    ++run.protocolChecks;
    return check ? check(values) : std::nullopt;
  });
  return run;
}

// Twenty Yes answers is more than any test here asks (ten at most), so every question is answered
// Yes.
const std::vector<bool> kAllYes(20, true);

}  // namespace

TEST(ProfileQuestions, C37238OnIPv4) {
  // A multicast Master on IPv4 with the C37.238 profile; profileVersion 0 selects the 2011
  // edition, as the question texts show.
  ProfileQuestionValues yes = Deviating(1, 1, 0, 0);
  yes.profileVersion = 0;
  Asked run = Ask(yes, kAllYes);
  EXPECT_EQ(run.asked, (std::vector<std::string>{
                           "IEEE 802.3 shall be used in C37.238 profiles.",
                           "IEEE 802.1Q (VLAN) shall be used in C37.238-2011 profile.",
                           "Announce interval shall be '0' in C37.238 profiles.",
                           "Sync interval shall be '0' in C37.238 profiles.",
                           "Priority 1 shall be '128' in C37.238 profiles.",
                           "Priority 2 shall be '128' in C37.238 profiles.",
                           "Request interval shall be '0' in C37.238 profiles.",
                           "Delay mechanism shall be P2P in C37.238 profiles.",
                           "Domain number shall be '0' in C37.238-2011 profile.",
                           "Grandmaster ID shall be '0x03-0xFE' in C37.238-2011 profile.",
                       }));  // IEEE 802.3 now: no TTL question
  // The Yes to the first question moves the protocol to 2 (IEEE 802.3), which is why the TTL
  // question is gone and exactly one protocol check ran.
  EXPECT_EQ(run.protocolChecks, 1);
  EXPECT_EQ(yes.protocol, 2);
  EXPECT_TRUE(yes.vlan);
  EXPECT_EQ(yes.vlanId, 0);
  EXPECT_EQ(yes.pcp, 4);
  EXPECT_EQ(yes.announceInterval, 0);
  EXPECT_EQ(yes.delayMechanism, 0);
  EXPECT_EQ(yes.domain, 0);
  // The grandmaster ID is set to 3, the low end of the 0x03-0xFE range named in the question.
  EXPECT_EQ(yes.grandmasterId, 3u);

  // A Slave on the 2017 edition is asked fewer rows: no VLAN, announce, sync, priority or
  // grandmaster ID row.
  ProfileQuestionValues no = Deviating(1, 1, 1, 0);  // a Slave answering No
  no.profileVersion = 1;
  run = Ask(no, {});
  EXPECT_EQ(run.asked, (std::vector<std::string>{
                           "IEEE 802.3 shall be used in C37.238 profiles.",
                           "Request interval shall be '0' in C37.238 profiles.",
                           "Delay mechanism shall be P2P in C37.238 profiles.",
                           "Domain number shall be '0-127' or '254' in C37.238-2017 profile.",
                           "Default TTL for multicast packets is '1'.",
                       }));
  // Under No the protocol never changes, so no check runs, and IPv4 keeps the TTL row.
  EXPECT_EQ(run.protocolChecks, 0);
  EXPECT_EQ(no.protocol, 0);
  EXPECT_EQ(no.ttl, 64);
}

TEST(ProfileQuestions, FullTextsCarryTheValues) {
  // A multicast Master with profile 2 (G.8275.1) on protocol 1 (IPv6), answered No throughout, so
  // all ten texts are collected unchanged.
  ProfileQuestionValues v = Deviating(1, 2, 0, 1);
  v.clockAccuracy = 0x2B;
  std::vector<std::string> texts;
  AskProfileQuestionRows(
      v,
      [&](const FormQuestion& q) {
        texts.push_back(q.text);
        return false;
      },
      nullptr);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0],
            "IEEE 802.3 shall be used in G.8275.1 profile.\nCurrently configured network protocol is IPv6.\nShall it "
            "be changed?");
  EXPECT_EQ(texts[2],
            "Announce interval shall be '-3' in G.8275.1 profile.\nCurrently configured announce interval is "
            "'5'.\nShall it be changed?\n");
  // Accuracy 0x2B is printed as bare hex '2B', and this row offers the single value 0xFE rather
  // than a plain change.
  EXPECT_EQ(texts[5],
            "Clock accuracy shall be '0x21' or '0xFE' in G.8275.1 profile.\nCurrently configured clock accuracy is "
            "'2B'.\nShall it be set to '0xFE'?\n");
  EXPECT_EQ(texts.back(),
            "Default TTL for multicast packets is '1'.\nCurrently configured TTL is '64'.\nShall it be "
            "changed?\n");
}

TEST(ProfileQuestions, WhoIsAskedWhat) {
  struct Case {
    const char* name;
    ProfileQuestionValues values;
    std::vector<std::string> asked;
  };
  // Clock type 2 is Auto on the multicast list, and a VLAN that is switched on triggers G.8275.1's
  // "shall not be used" row.
  ProfileQuestionValues autoVlan = Deviating(1, 2, 2, 2);
  autoVlan.vlan = true;
  ProfileQuestionValues custom = Deviating(1, 0, 0, 0);
  const Case cases[] = {
      {"G.8275.1 Auto",
       autoVlan,
       {"IEEE 802.1Q (VLAN) shall not be used in G.8275.1 profile.",
        "Domain number shall be between '24' and '43' in G.8275.1 profile.",
        "Request interval shall be '-4' in G.8275.1 profile."}},
      {"SMPTE Slave on IEEE 802.3",
       Deviating(0, 3, 1, 2),
       {"IPv4 or IPv6 shall be used in SMPTE profile.", "Domain number shall be '127' in SMPTE profile.",
        "Request interval shall be '-3' in SMPTE profile."}},
      {"SMPTE unicast Master",
       Deviating(0, 3, 0, 0),
       {"Domain number shall be '127' in SMPTE profile.", "Announce interval shall be '-2' in SMPTE profile.",
        "Sync interval shall be '-3' in SMPTE profile.", "Request interval shall be '-3' in SMPTE profile."}},
      {"unicast Custom", Deviating(0, 0, 0, 0), {}},
      {"multicast Custom on IPv4", custom, {"Default TTL for multicast packets is '1'."}},
      {"IEEE 802.1AS",
       Deviating(1, 4, 1, 2),
       {"Two-Step shall be used as timestamping mechanism in IEEE 802.1AS profile.",
        "Delay mechanism shall be P2P in IEEE 802.1AS profile."}},
      {"G.8265.1 Master",
       Deviating(0, 1, 0, 0),
       {"Domain number shall be '4' in G.8265.1 profile.",
        "Clock class shall be between '80' and '110' in G.8265.1 profile."}},
      {"G.8265.1 Slave",
       Deviating(0, 1, 1, 1),
       {"Domain number shall be '4' in G.8265.1 profile.", "Announce interval shall be '1' in G.8265.1 profile.",
        "Sync interval shall be '-4' in G.8265.1 profile.", "Request interval shall be '-4' in G.8265.1 profile."}},
      {"G.8275.2 Master on IEEE 802.3",
       Deviating(0, 2, 0, 2),
       {"IPv4 or IPv6 shall be used in G.8275.2 profile.",
        "Domain number shall be between '44' and '63' in G.8275.2 profile.",
        "Priority 1 shall be '128' in G.8275.2 profile."}},
  };
  // Each case is copied because Ask takes the values by non-const reference and may rewrite them,
  // while the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // No answers are given, so every row is No, and the expected list is exactly the set of
    // deviating rows for that case.
    EXPECT_EQ(Ask(c.values, {}).asked, c.asked);
  }
}

TEST(ProfileQuestions, ConformingValuesAskNothing) {
  // A G.8275.1 multicast Master on IEEE 802.3 with each asked value set to what the profile wants.
  // Domain 24 is the lower bound of 24-43.
  ProfileQuestionValues v = Deviating(1, 2, 0, 2);
  v.domain = 24;
  v.announceInterval = -3;
  v.syncInterval = v.delayReqInterval = -4;
  v.priority1 = v.priority2 = 128;
  v.clockAccuracy = 0x21;
  v.clockVariance = 20061;
  EXPECT_TRUE(Ask(v, {}).asked.empty());
}

TEST(ProfileQuestions, ProtocolChangeIsCheckedBeforeTheNextQuestion) {
  // The first question here concerns the protocol, since unicast G.8265.1 must not use IEEE 802.3.
  ProfileQuestionValues v = Deviating(0, 1, 1, 2);  // unicast G.8265.1 Slave on IEEE 802.3
  FormFailure refusal;
  refusal.kind = FailureKind::kInvalidValue;
  refusal.label = "First IP Address:";
  int seen = -1;
  const Asked run = Ask(v, kAllYes, [&](const ProfileQuestionValues& values) -> std::optional<FormFailure> {
    seen = values.protocol;
    return refusal;
  });
  // The check sees protocol 0, so the Yes has already written the new protocol into the values
  // before the check runs.
  EXPECT_EQ(seen, 0);
  ASSERT_TRUE(run.failure);
  EXPECT_EQ(run.failure->label, "First IP Address:");
  // Only the protocol question was asked, so a refusal from the check stops the run at once and
  // leaves the later rows unasked.
  EXPECT_EQ(run.asked.size(), 1u);  // nothing asked after the refusal

  ProfileQuestionValues accepted = Deviating(0, 1, 1, 2);
  const Asked ok = Ask(accepted, kAllYes);
  EXPECT_FALSE(ok.failure);
  EXPECT_EQ(ok.protocolChecks, 1);
  EXPECT_EQ(accepted.protocol, 0);
  EXPECT_EQ(accepted.domain, 4);
  // The five rows are protocol, domain, announce, sync and request interval, matching the G.8265.1
  // Slave case plus the protocol row.
  EXPECT_EQ(ok.asked.size(), 5u);  // unicast: no TTL question
}
