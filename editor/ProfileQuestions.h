#pragma once
// The questions OK asks when a PTP group deviates from what its profile
// prescribes, after every check has passed. Each question offers to set the
// prescribed value; Yes changes it, No keeps the user's, and the next
// question looks at the values as the answers left them. Multicast groups
// on IP get one more question on the TTL.
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupForm.h"
#include "editor/UnitGroupFormCheck.h"

// The values the questions read and change.
struct ProfileQuestionValues {
  // What decides the questions; no answer changes them.
  int32_t transmission = 1;  // 0 unicast, 1 multicast
  uint8_t clockType = 1;     // 0 Master, 1 Slave, 2 Controller or Auto
  uint8_t profile = 0;       // position in the transmission type's list
  int32_t profileVersion = 0;
  // What the answers may change.
  int protocol = 0;  // as the form holds it: 0 IPv4, 1 IPv6, 2 IEEE 802.3; -1 none
  bool vlan = false;
  uint16_t vlanId = 0;
  uint8_t pcp = 0;  // the priority code itself
  int8_t announceInterval = 0;
  int8_t syncInterval = 0;
  int8_t delayReqInterval = 0;
  int32_t delayMechanism = 1;  // 0 P2P, 1 E2E
  bool twoStep = false;
  uint8_t domain = 0;
  uint8_t priority1 = 128;
  uint8_t priority2 = 128;
  uint8_t clockClass = 248;
  uint8_t clockAccuracy = 0xFE;
  uint16_t clockVariance = 0xFFFF;
  uint32_t grandmasterId = 3;
  uint8_t ttl = 1;
};

// Runs after a Yes that changed the protocol and before the next question:
// the addresses are read again for the new protocol and checked; a refusal
// ends the questions.
using ProfileProtocolCheck = std::function<std::optional<FormFailure>(const ProfileQuestionValues&)>;

// Asks the profile's questions (titled "Attention") in order, then the TTL
// question of a multicast group. The first refusal of `protocolCheck` is
// the result; none means the values may be saved.
std::optional<FormFailure> AskProfileQuestionRows(ProfileQuestionValues& values, const FormAsk& ask,
                                                  const ProfileProtocolCheck& protocolCheck);

// The questions of OK on the form, after its checks, with the service the
// checks used. A Yes that changes the network protocol selects it in the
// form and checks the addresses again as they read for it (the IP block,
// gateway and TTL; a unicast Slave's masters; a Controller's limits and the
// new protocol's list of controlled masters) before the next question; the
// first refusal ends the questions and is the result. Other answers change
// the form's values; values the questions leave keep their text.
std::optional<FormFailure> AskProfileQuestions(UnitGroupForm& form, const ServiceSnapshot& service, const FormAsk& ask);
