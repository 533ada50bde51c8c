#pragma once
// Writes the PTP pages' form into a unit group's PTP parameter objects, each
// value only where the group's transmission type, clock type, profile and
// version use it; everything else keeps what the group held. The checks
// have passed, so every number reads.
#include "editor/PtpForm.h"

class KRTPTPParams;
class KRTPTPProfileParams;
class KRTPTPUnicastParams;

// `protocol` is the Main page's (0 IPv4, 1 IPv6, 2 IEEE 802.3) after the
// questions.
void SavePtpForm(const PtpForm& form, int protocol, KRTPTPParams& params, KRTPTPProfileParams& profile,
                 KRTPTPUnicastParams& unicast);
