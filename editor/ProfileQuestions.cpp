/*
 * Checks a PTP unit group's form against the rules of its selected profile, asks the user about
 * each deviation and applies the prescribed value on a yes. ValuesOfForm reads the form's fields
 * into one ProfileQuestionValues. AskProfileQuestionRows then walks the profile's question table
 * plus a trailing TTL question, and WriteAnswers copies the result back. Rows are asked in table
 * order, and each row tests values that earlier yes answers may already have changed. An answer
 * that changes the protocol runs a supplied check at once, and a failure it reports ends the
 * questions.
 */
#include "editor/ProfileQuestions.h"

#include <string>
#include <vector>

#include "editor/FormReading.h"
#include "editor/PtpFormCheck.h"
#include "editor/UlbPageValues.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "model/PTPTextForms.h"
#include "model/TextFormat.h"

namespace {

using Values = ProfileQuestionValues;

// One question: applies decides from the current values whether it is asked, text builds the
// message naming the current value, and yes writes the prescribed value. Plain function pointers
// are enough because none of the lambdas captures anything.
struct QuestionRow {
  bool (*applies)(const Values&);
  std::string (*text)(const Values&);
  void (*yes)(Values&);
};

constexpr int kIEEE8023 = kProtocolItemIEEE8023, kIPv4 = kProtocolItemIPv4;

// MasterOrAuto counts clock types 0 and 2, Master only 0 and Slave only 1; rows for masters use
// these so that other clock types keep their own intervals and priorities.
bool MasterOrAuto(const Values& v) { return v.clockType == 0 || v.clockType == 2; }
bool Master(const Values& v) { return v.clockType == 0; }
bool Slave(const Values& v) { return v.clockType == 1; }
// A unicast Master, or a multicast Master or Auto.
bool AnyMaster(const Values& v) { return v.transmission == 0 ? Master(v) : MasterOrAuto(v); }
// Any profileVersion other than 0 or 1 makes both tests false, so every edition-specific row is
// skipped.
bool Edition2011(const Values& v) { return v.profileVersion == 0; }
bool Edition2017(const Values& v) { return v.profileVersion == 1; }
// A protocol item outside the three named ones, such as no selection on the main page, is shown as
// Unknown in the message.
const char* ProtocolName(const Values& v) {
  switch (v.protocol) {
    case kProtocolItemIPv4: return "IPv4";
    case kProtocolItemIPv6: return "IPv6";
    case kProtocolItemIEEE8023: return "IEEE 802.3";
    default: return "Unknown";
  }
}
const char* MechanismName(const Values& v) { return PTPDelayMechanismToString(v.delayMechanism); }

// Each table is a function-local static built on the first call and returned by reference, so the
// addresses ProfileRows hands out stay valid for the program's life.
const std::vector<QuestionRow>& C37238Rows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return v.protocol != kIEEE8023; },
       [](const Values& v) {
         // Asked for every clock type; a yes changes the protocol, so AskProfileQuestionRows runs
         // the protocol check right after it.
         return StringPrintf(
             "IEEE 802.3 shall be used in C37.238 profiles.\nCurrently configured network protocol is "
             "%s.\nShall it be changed?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIEEE8023; }},
      {[](const Values& v) { return Edition2011(v) && !v.vlan; },
       [](const Values&) {
         // Asked only for the 2011 edition. A yes also sets VLAN id 0 and priority code 4, and
         // WriteAnswers writes back only the ones that differ from what the form held.
         return std::string("IEEE 802.1Q (VLAN) shall be used in C37.238-2011 profile.\nShall it be activated?\n");
       },
       [](Values& v) {
         v.vlan = true;
         v.vlanId = 0;
         v.pcp = 4;
       }},
      {[](const Values& v) { return MasterOrAuto(v) && v.announceInterval != 0; },
       [](const Values& v) {
         // Only clock types 0 and 2 are asked about, so a Slave's announce interval stays as
         // configured.
         return StringPrintf(
             "Announce interval shall be '0' in C37.238 profiles.\nCurrently configured announce interval "
             "is '%d'.\nShall it be changed?\n",
             v.announceInterval);
       },
       [](Values& v) { v.announceInterval = 0; }},
      {[](const Values& v) { return MasterOrAuto(v) && v.syncInterval != 0; },
       [](const Values& v) {
         return StringPrintf(
             "Sync interval shall be '0' in C37.238 profiles.\nCurrently configured sync interval is "
             "'%d'.\nShall it be changed?\n",
             v.syncInterval);
       },
       [](Values& v) { v.syncInterval = 0; }},
      {[](const Values& v) { return MasterOrAuto(v) && v.priority1 != 128; },
       [](const Values& v) {
         return StringPrintf(
             "Priority 1 shall be '128' in C37.238 profiles.\nCurrently configured priorty 1 is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.priority1));
       },
       [](Values& v) { v.priority1 = 128; }},
      {[](const Values& v) { return MasterOrAuto(v) && v.priority2 != 128; },
       [](const Values& v) {
         return StringPrintf(
             "Priority 2 shall be '128' in C37.238 profiles.\nCurrently configured priorty 2 is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.priority2));
       },
       [](Values& v) { v.priority2 = 128; }},
      {[](const Values& v) { return v.delayReqInterval != 0; },
       [](const Values& v) {
         // Unlike the announce and sync rows, the request interval row is asked for every clock
         // type.
         return StringPrintf(
             "Request interval shall be '0' in C37.238 profiles.\nCurrently configured request interval "
             "is '%d'.\nShall it be changed?\n",
             v.delayReqInterval);
       },
       [](Values& v) { v.delayReqInterval = 0; }},
      {[](const Values& v) { return v.delayMechanism != 0; },
       [](const Values& v) {
         // Delay mechanism 0 is P2P, as the ProfileDefaults header labels it; MechanismName
         // renders whatever value is current.
         return StringPrintf(
             "Delay mechanism shall be P2P in C37.238 profiles.\nCurrently configured delay mechanism is "
             "%s.\nShall it be changed?\n",
             MechanismName(v));
       },
       [](Values& v) { v.delayMechanism = 0; }},
      {[](const Values& v) { return Edition2011(v) && v.domain != 0; },
       [](const Values& v) {
         // 2011 edition only; the 2017 edition checks its domain range in the last row instead.
         return StringPrintf(
             "Domain number shall be '0' in C37.238-2011 profile.\nCurrently configured domain number is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 0; }},
      {[](const Values& v) { return Edition2011(v) && (v.grandmasterId < 3 || v.grandmasterId > 254); },
       [](const Values& v) {
         // ValuesOfForm reads the ID as hex, so 0 to 2 and anything above 254 (0xFE) are asked
         // about. A yes sets 3, which WriteAnswers writes back as "3".
         return StringPrintf(
             "Grandmaster ID shall be '0x03-0xFE' in C37.238-2011 profile.\nCurrently configured ID is "
             "'%u'.\nShall it be set to 0x03?\n",
             unsigned(v.grandmasterId));
       },
       [](Values& v) { v.grandmasterId = 3; }},
      {[](const Values& v) { return Edition2017(v) && v.domain > 127 && v.domain != 254; },
       [](const Values& v) {
         // Domains 0 to 127 and exactly 254 pass. Example: domain 200 is asked about, and a yes
         // sets 254.
         return StringPrintf(
             "Domain number shall be '0-127' or '254' in C37.238-2017 profile.\nCurrently configured "
             "domain number is '%u'.\nShall it be set to 254?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 254; }},
  };
  return rows;
}

const std::vector<QuestionRow>& G82751Rows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return v.protocol != kIEEE8023; },
       [](const Values& v) {
         return StringPrintf(
             "IEEE 802.3 shall be used in G.8275.1 profile.\nCurrently configured network protocol is "
             "%s.\nShall it be changed?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIEEE8023; }},
      {[](const Values& v) { return v.vlan; },
       [](const Values&) {
         // This profile wants VLAN off, the reverse of the C37.238-2011 row. Turning it off leaves
         // the VLAN id and priority as they were.
         return std::string("IEEE 802.1Q (VLAN) shall not be used in G.8275.1 profile.\nShall it be deactivated?\n");
       },
       [](Values& v) { v.vlan = false; }},
      {[](const Values& v) { return v.domain < 24 || v.domain > 43; },
       [](const Values& v) {
         // Domains 24 to 43 pass. Example: domain 44 is asked about, and a yes sets 24, the value
         // ProfileDefaultsFor writes for this profile.
         return StringPrintf(
             "Domain number shall be between '24' and '43' in G.8275.1 profile.\nCurrently configured "
             "domain number is '%u'.\nShall it be set to '24'?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 24; }},
      {[](const Values& v) { return Master(v) && v.announceInterval != -3; },
       [](const Values& v) {
         // Only clock type 0 is asked about here; unlike the C37.238 rows, clock type 2 is not
         // included.
         return StringPrintf(
             "Announce interval shall be '-3' in G.8275.1 profile.\nCurrently configured announce "
             "interval is '%d'.\nShall it be changed?\n",
             v.announceInterval);
       },
       [](Values& v) { v.announceInterval = -3; }},
      {[](const Values& v) { return Master(v) && v.syncInterval != -4; },
       [](const Values& v) {
         return StringPrintf(
             "Sync interval shall be '-4' in G.8275.1 profile.\nCurrently configured sync interval is "
             "'%d'.\nShall it be changed?\n",
             v.syncInterval);
       },
       [](Values& v) { v.syncInterval = -4; }},
      {[](const Values& v) { return Master(v) && v.priority1 != 128; },
       [](const Values& v) {
         return StringPrintf(
             "Priority 1 shall be '128' in G.8275.1 profile.\nCurrently configured priorty 1 is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.priority1));
       },
       [](Values& v) { v.priority1 = 128; }},
      {[](const Values& v) { return Master(v) && v.clockAccuracy != 0x21 && v.clockAccuracy != 0xFE; },
       [](const Values& v) {
         // Two accuracy values pass. %02X shows the current one as two hex digits, e.g. accuracy
         // 0x20 shows as '20'.
         return StringPrintf(
             "Clock accuracy shall be '0x21' or '0xFE' in G.8275.1 profile.\nCurrently configured clock "
             "accuracy is '%02X'.\nShall it be set to '0xFE'?\n",
             unsigned(v.clockAccuracy));
       },
       [](Values& v) { v.clockAccuracy = 0xFE; }},
      {[](const Values& v) { return Master(v) && v.clockVariance != 20061 && v.clockVariance != 65535; },
       [](const Values& v) {
         return StringPrintf(
             "Clock variance shall be '20061' or '65535' in G.8275.1 profile.\nCurrently configured clock "
             "variance is '%u'.\nShall it be set to '65535'?\n",
             unsigned(v.clockVariance));
       },
       [](Values& v) { v.clockVariance = 65535; }},
      {[](const Values& v) { return Master(v) && v.priority2 != 128; },
       [](const Values& v) {
         return StringPrintf(
             "Priority 2 shall be '128' in G.8275.1 profile.\nCurrently configured priorty 2 is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.priority2));
       },
       [](Values& v) { v.priority2 = 128; }},
      {[](const Values& v) { return v.delayReqInterval != -4; },
       [](const Values& v) {
         // Asked for every clock type, like the C37.238 request interval row.
         return StringPrintf(
             "Request interval shall be '-4' in G.8275.1 profile.\nCurrently configured request interval "
             "is '%d'.\nShall it be changed?\n",
             v.delayReqInterval);
       },
       [](Values& v) { v.delayReqInterval = -4; }},
  };
  return rows;
}

const std::vector<QuestionRow>& SmpteRows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return v.protocol == kIEEE8023; },
       [](const Values& v) {
         // The test is inverted compared with the 802.3 profiles: only IEEE 802.3 is asked about,
         // and a yes picks IPv4 rather than IPv6.
         return StringPrintf(
             "IPv4 or IPv6 shall be used in SMPTE profile.\nCurrently configured network protocol is "
             "%s.\nShall it be set to IPv4?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIPv4; }},
      {[](const Values& v) { return v.domain != 127; },
       [](const Values& v) {
         return StringPrintf(
             "Domain number shall be '127' in SMPTE profile.\nCurrently configured domain number is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 127; }},
      {[](const Values& v) { return AnyMaster(v) && v.announceInterval != -2; },
       [](const Values& v) {
         // This table serves unicast and multicast position 3 alike, so AnyMaster picks the master
         // test that fits the group's transmission.
         return StringPrintf(
             "Announce interval shall be '-2' in SMPTE profile.\nCurrently configured announce interval "
             "is '%d'.\nShall it be changed?\n",
             v.announceInterval);
       },
       [](Values& v) { v.announceInterval = -2; }},
      {[](const Values& v) { return AnyMaster(v) && v.syncInterval != -3; },
       [](const Values& v) {
         return StringPrintf(
             "Sync interval shall be '-3' in SMPTE profile.\nCurrently configured sync interval is "
             "'%d'.\nShall it be changed?\n",
             v.syncInterval);
       },
       [](Values& v) { v.syncInterval = -3; }},
      {[](const Values& v) { return v.delayReqInterval != -3; },
       [](const Values& v) {
         return StringPrintf(
             "Request interval shall be '-3' in SMPTE profile.\nCurrently configured request interval is "
             "'%d'.\nShall it be changed?\n",
             v.delayReqInterval);
       },
       [](Values& v) { v.delayReqInterval = -3; }},
  };
  return rows;
}

const std::vector<QuestionRow>& Ieee8021ASRows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return !v.twoStep; },
       [](const Values&) {
         // No current value is named, since two-step is either on or off.
         return std::string(
             "Two-Step shall be used as timestamping mechanism in IEEE 802.1AS profile.\nShall it be changed?");
       },
       [](Values& v) { v.twoStep = true; }},
      {[](const Values& v) { return v.protocol != kIEEE8023; },
       [](const Values& v) {
         return StringPrintf(
             "IEEE 802.3 shall be used in IEEE 802.1AS profile.\nCurrently configured network protocol is "
             "%s.\nShall it be changed?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIEEE8023; }},
      {[](const Values& v) { return v.delayMechanism != 0; },
       [](const Values& v) {
         return StringPrintf(
             "Delay mechanism shall be P2P in IEEE 802.1AS profile.\nCurrently configured delay mechanism "
             "is %s.\nShall it be changed?\n",
             MechanismName(v));
       },
       [](Values& v) { v.delayMechanism = 0; }},
  };
  return rows;
}

const std::vector<QuestionRow>& G82651Rows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return v.protocol == kIEEE8023; },
       [](const Values& v) {
         return StringPrintf(
             "IPv4 or IPv6 shall be used in G.8265.1 profile.\nCurrently configured network protocol is "
             "%s.\nShall it be set to IPv4?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIPv4; }},
      {[](const Values& v) { return v.domain != 4; },
       [](const Values& v) {
         return StringPrintf(
             "Domain number shall be '4' in G.8265.1 profile.\nCurrently configured domain number is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 4; }},
      {[](const Values& v) { return Master(v) && (v.clockClass < 80 || v.clockClass > 110); },
       [](const Values& v) {
         // A Master's class must lie within 80 to 110. Example: class 120 is asked about, and a
         // yes sets 80, the class ProfileDefaultsFor writes for this profile.
         return StringPrintf(
             "Clock class shall be between '80' and '110' in G.8265.1 profile.\nCurrently configured clock "
             "class is '%u'.\nShall it be set to '80'?\n",
             unsigned(v.clockClass));
       },
       [](Values& v) { v.clockClass = 80; }},
      {[](const Values& v) { return Slave(v) && v.announceInterval != 1; },
       [](const Values& v) {
         // This profile's interval rows are asked only for clock type 1, while the multicast
         // tables ask the masters.
         return StringPrintf(
             "Announce interval shall be '1' in G.8265.1 profile.\nCurrently configured announce interval "
             "is '%d'.\nShall it be changed?\n",
             v.announceInterval);
       },
       [](Values& v) { v.announceInterval = 1; }},
      {[](const Values& v) { return Slave(v) && v.syncInterval != -4; },
       [](const Values& v) {
         return StringPrintf(
             "Sync interval shall be '-4' in G.8265.1 profile.\nCurrently configured sync interval is "
             "'%d'.\nShall it be changed?\n",
             v.syncInterval);
       },
       [](Values& v) { v.syncInterval = -4; }},
      {[](const Values& v) { return Slave(v) && v.delayReqInterval != -4; },
       [](const Values& v) {
         return StringPrintf(
             "Request interval shall be '-4' in G.8265.1 profile.\nCurrently configured request interval "
             "is '%d'.\nShall it be changed?\n",
             v.delayReqInterval);
       },
       [](Values& v) { v.delayReqInterval = -4; }},
  };
  return rows;
}

const std::vector<QuestionRow>& G82752Rows() {
  static const std::vector<QuestionRow> rows = {
      {[](const Values& v) { return v.protocol == kIEEE8023; },
       [](const Values& v) {
         return StringPrintf(
             "IPv4 or IPv6 shall be used in G.8275.2 profile.\nCurrently configured network protocol is "
             "%s.\nShall it be set to IPv4?",
             ProtocolName(v));
       },
       [](Values& v) { v.protocol = kIPv4; }},
      {[](const Values& v) { return v.domain < 44 || v.domain > 63; },
       [](const Values& v) {
         return StringPrintf(
             "Domain number shall be between '44' and '63' in G.8275.2 profile.\nCurrently configured "
             "domain number is '%u'.\nShall it be set to '44'?\n",
             unsigned(v.domain));
       },
       [](Values& v) { v.domain = 44; }},
      {[](const Values& v) { return Master(v) && v.priority1 != 128; },
       [](const Values& v) {
         // Only the protocol, the domain and a Master's priority 1 are checked in this profile.
         return StringPrintf(
             "Priority 1 shall be '128' in G.8275.2 profile.\nCurrently configured priorty 1 is "
             "'%u'.\nShall it be changed?\n",
             unsigned(v.priority1));
       },
       [](Values& v) { v.priority1 = 128; }},
  };
  return rows;
}

// Appended after every table, even when the profile has none, so a multicast IP group is always
// checked for TTL 1. An IEEE 802.3 group is never asked.
const QuestionRow kTtlRow = {
    [](const Values& v) { return v.transmission == 1 && v.protocol != kIEEE8023 && v.ttl != 1; },
    [](const Values& v) {
      return StringPrintf(
          "Default TTL for multicast packets is '1'.\nCurrently configured TTL is '%u'.\nShall it be "
          "changed?\n",
          unsigned(v.ttl));
    },
    [](Values& v) { v.ttl = 1; }};

// Position 0 and positions past each list return null, so only the TTL question is asked for them.
// Position 3 maps to the SMPTE table in both transmissions.
const std::vector<QuestionRow>* ProfileRows(const Values& v) {
  if (v.transmission == 0) {
    switch (v.profile) {
      case 1: return &G82651Rows();
      case 2: return &G82752Rows();
      case 3: return &SmpteRows();
      default: return nullptr;
    }
  }
  if (v.transmission == 1) {
    switch (v.profile) {
      case 1: return &C37238Rows();
      case 2: return &G82751Rows();
      case 3: return &SmpteRows();
      case 4: return &Ieee8021ASRows();
      default: return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<FormFailure> AskProfileQuestionRows(ProfileQuestionValues& values, const FormAsk& ask,
                                                  const ProfileProtocolCheck& protocolCheck) {
  // The table's rows and the TTL row are gathered as pointers into one list, so a single loop asks
  // them in order.
  std::vector<const QuestionRow*> rows;
  if (const std::vector<QuestionRow>* table = ProfileRows(values))
    for (const QuestionRow& row : *table) rows.push_back(&row);
  rows.push_back(&kTtlRow);
  for (const QuestionRow* row : rows) {
    // A row that does not apply, or that the user declines, changes nothing; ask returning true
    // counts as yes.
    if (!row->applies(values) || !ask({"Attention", row->text(values)})) continue;
    // The protocol is kept from before the answer so that only a yes that actually changes it
    // triggers protocolCheck; an empty check is skipped. On a failure the loop stops, and values
    // keeps every answer given so far.
    const int protocol = values.protocol;
    row->yes(values);
    if (values.protocol != protocol && protocolCheck)
      if (auto failure = protocolCheck(values)) return failure;
  }
  return std::nullopt;
}

namespace {

// The Special page's priority items 0 and 1 stand for the codes 1 and 0.
int PriorityCode(int item) { return item == 0 ? 1 : item == 1 ? 0 : item; }

// Text fields are parsed by ReadCheckedNumber with each field's upper limit and then narrowed to
// the member's width. Choices and check boxes are copied as they are.
ProfileQuestionValues ValuesOfForm(const UnitGroupForm& form) {
  const PtpPageForm& page = form.ptp.page;
  const PtpQualityForm& quality = form.ptp.quality;
  ProfileQuestionValues v;
  v.transmission = page.transmission;
  v.clockType = page.clockType;
  v.profile = page.profile;
  v.profileVersion = page.profileVersion;
  v.protocol = form.main.protocol;  // no selection: no protocol the questions name
  v.vlan = form.special.vlan;
  v.vlanId = uint16_t(ReadCheckedNumber(form.special.vlanId, 65535));
  // PriorityCode swaps items 0 and 1 and passes other items through. Because it is its own
  // inverse, WriteAnswers uses it again to turn a code back into an item, e.g. code 4 stays item
  // 4.
  v.pcp = uint8_t(PriorityCode(form.special.priority));
  v.announceInterval = page.announceInterval;
  v.syncInterval = page.syncInterval;
  v.delayReqInterval = page.delayReqInterval;
  v.delayMechanism = page.delayMechanism;
  v.twoStep = page.twoStep;
  v.domain = uint8_t(ReadCheckedNumber(page.domain, 255));
  v.priority1 = uint8_t(ReadCheckedNumber(quality.priority1, 255));
  v.priority2 = uint8_t(ReadCheckedNumber(quality.priority2, 255));
  v.clockClass = uint8_t(ReadCheckedNumber(quality.clockClass, 255));
  v.clockAccuracy = quality.clockAccuracy;
  v.clockVariance = uint16_t(ReadCheckedNumber(quality.clockVariance, 65535));
  // Read as hex to match the %X that WriteAnswers writes the ID back with.
  v.grandmasterId = uint32_t(ReadCheckedHexNumber(form.ptp.c37238.grandmasterId, UINT32_MAX));
  v.ttl = uint8_t(ReadCheckedNumber(form.main.ttl, 255));
  return v;
}

// Only what an answer changed is written back.
void WriteAnswers(const ProfileQuestionValues& was, const ProfileQuestionValues& v, UnitGroupForm& form) {
  PtpPageForm& page = form.ptp.page;
  PtpQualityForm& quality = form.ptp.quality;
  // Text fields and the mapped fields are written only on a change, so a field no answer touched
  // keeps exactly the text the user typed rather than a re-formatted number.
  if (v.protocol != was.protocol) form.main.protocol = v.protocol;
  if (v.vlan != was.vlan) form.special.vlan = v.vlan;
  if (v.vlanId != was.vlanId) form.special.vlanId = Decimal(v.vlanId);
  if (v.pcp != was.pcp) form.special.priority = PriorityCode(v.pcp);
  // Choice and check-box values are copied unconditionally; an unchanged value rewrites what the
  // field already holds.
  page.announceInterval = v.announceInterval;
  page.syncInterval = v.syncInterval;
  page.delayReqInterval = v.delayReqInterval;
  page.delayMechanism = v.delayMechanism;
  page.twoStep = v.twoStep;
  if (v.domain != was.domain) page.domain = Decimal(v.domain);
  if (v.priority1 != was.priority1) quality.priority1 = Decimal(v.priority1);
  if (v.priority2 != was.priority2) quality.priority2 = Decimal(v.priority2);
  if (v.clockClass != was.clockClass) quality.clockClass = Decimal(v.clockClass);
  quality.clockAccuracy = v.clockAccuracy;
  if (v.clockVariance != was.clockVariance) quality.clockVariance = Decimal(v.clockVariance);
  if (v.grandmasterId != was.grandmasterId)
    form.ptp.c37238.grandmasterId = StringPrintf("%X", unsigned(v.grandmasterId));
  if (v.ttl != was.ttl) form.main.ttl = Decimal(v.ttl);
}

}  // namespace

std::optional<FormFailure> AskProfileQuestions(UnitGroupForm& form, const ServiceSnapshot& service,
                                               const FormAsk& ask) {
  // Only groups in PTP mode are checked; any other mode returns no failure and leaves the form
  // untouched.
  if (form.main.mode != kKRTKindPTP) return std::nullopt;
  // was keeps the values as read, so WriteAnswers can tell which fields an answer changed.
  const ProfileQuestionValues was = ValuesOfForm(form);
  ProfileQuestionValues values = was;
  const std::optional<FormFailure> failure =
      AskProfileQuestionRows(values, ask, [&form, &service](const ProfileQuestionValues& now) {
        // The checks read the protocol from the form, so a changed protocol is written there at
        // once, ahead of WriteAnswers.
        form.main.protocol = now.protocol;
        if (auto f = CheckIpAddressing(form.main, service)) return f;
        const PtpPageForm& page = form.ptp.page;
        // A unicast Slave checks its page against the new protocol; failing that, a unicast
        // controller checks its ULB page; otherwise there is no failure.
        if (page.transmission == kPtpUnicast && page.clockType == kPtpSlave)
          return CheckPtpUnicastSlave(page, form.main.protocol);
        // A Controller's masters are those of the protocol's own list.
        if (IsUnicastController(form)) return CheckUlbPage(form);
        return std::optional<FormFailure>();
      });
  // Answers are written back even after a failed protocol check, so the form keeps every change
  // accepted before the failure.
  WriteAnswers(was, values, form);
  return failure;
}
