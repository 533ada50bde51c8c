#pragma once
// The checks of the PTP pages on OK, in their fixed order after those of the
// Main and Special pages. Each gives its first refusal; a number that does
// not fit its field is refused at the step that checks it, or after the last
// step of its page, and only where the group keeps it.
#include <functional>
#include <optional>

#include "editor/PtpForm.h"
#include "editor/UnitGroupFormCheck.h"

// Checks of the PTP ULB and PTP Security pages, which stand among the PTP
// steps: the security keys right after the version steps, a unicast
// Controller's limits and masters right after the unicast steps. Either may
// be left empty.
struct PtpInterleavedChecks {
  std::function<std::optional<FormFailure>()> securityKeys;
  std::function<std::optional<FormFailure>()> controlledMasters;
};

// Every PTP check in order. `protocol` is the Main page's (0 IPv4, 1 IPv6,
// 2 IEEE 802.3). The two questions of the version steps may change the form.
std::optional<FormFailure> CheckPtpPages(PtpForm& form, int protocol, const FormAsk& ask,
                                         const PtpInterleavedChecks& interleaved = {});

// The PTP page's choices, each refused naming its stored value where it
// shows no item for it: version, transmission type, then a clock type or
// profile that is not an item of the list the transmission type shows, then
// the choices of the rows the form shows (profile version, multicast scope,
// the three intervals, delay mechanism).
std::optional<FormFailure> CheckPtpChoices(const PtpForm& form, int protocol);
// PTPv1: the subdomain and the delay request interval question. PTPv2.1:
// the SdoId and its question; No ends the checks without a message.
std::optional<FormFailure> CheckPtpVersion(PtpPageForm& page, const FormAsk& ask);
// Multicast: the announce receipt timeout (PTPv2 and later, where it is
// shown) and a master's grandmaster identity.
std::optional<FormFailure> CheckPtpMulticast(const PtpForm& form);
// Unicast: a Master's capacity and grandmaster identity, a Slave's or
// Controller's transmission duration, then the Slave's steps.
std::optional<FormFailure> CheckPtpUnicast(const PtpForm& form, int protocol);
// A unicast Slave's load balancing and its master addresses as the protocol
// reads them.
std::optional<FormFailure> CheckPtpUnicastSlave(const PtpPageForm& page, int protocol);
// The PTP page's and the PTP Quality page's numbers without a step of their
// own, and the PTP Quality page's choices among them where its rows show
// them (clock accuracy, time source, time scale).
std::optional<FormFailure> CheckPtpNumbers(const PtpForm& form, int protocol);
// The SMPTE page of a master with the SMPTE profile, its two choices
// among its fields.
std::optional<FormFailure> CheckPtpSmpte(const PtpForm& form);
// The C37.238 page of a multicast master with the Power C37.238 profile.
std::optional<FormFailure> CheckPtpC37238(const PtpForm& form);

// The grandmaster identity the Quality page stands for: the unit's own (all
// ones) unless "Custom"; a custom text that does not read gives 0.
uint64_t ReadGmClockIdentity(const PtpQualityForm& quality);
// The parent identity: custom only while both choices are "Custom".
uint64_t ReadParentClockIdentity(const PtpQualityForm& quality);
