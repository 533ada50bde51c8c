#pragma once
// A valid form of an NTP group and a service to check it against, for the
// tables of the editor's checks and save.
#include <string>

#include "editor/ControllerListEditor.h"
#include "editor/NtpKeyText.h"
#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupForm.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTRef.h"
#include "support/PanelTestKit.h"

// Ten IPv4 units at 02:4B:52:FF:10:00 and 172.26.1.1/16, no options, an NTP
// group polling every 16 s.
inline UnitGroupForm ValidNtpForm() {
  UnitGroupForm form;
  MainForm& main = form.main;
  main.mode = 0;
  main.name = "edited";
  main.units = "10";
  main.interfaceIndex = 10;
  main.macCache = 0;
  main.macCacheTimeout = "60";
  main.protocol = 0;
  main.firstMac = "02:4B:52:FF:10:00";
  main.firstIPv4 = "172.26.1.1";
  main.firstIPv6 = "2000::1:0";
  main.maskBits = "16";
  main.prefix = "64";
  main.gatewayIPv4 = "172.26.255.254";
  main.gatewayIPv6 = "2000::ffff:ffff:ffff:fffe";
  main.dscpClass = 0;
  main.customDscp = "00";
  main.ttl = "64";
  main.requestTimeout = "1000";
  SpecialForm& special = form.special;
  special.priority = 1;
  special.dropEligible = 0;
  special.vlanId = "0";
  special.tbfFrom = "300";
  special.tbfTo = "360";
  special.ttrFrom = "30";
  special.ttrTo = "35";
  special.simulatedDate = 1719705600;  // 30 June 2024
  special.hours = "23";
  special.minutes = "50";
  special.leapSecond = 0;
  NtpForm& ntp = form.ntp;
  ntp.stratum = 11;
  ntp.precision = 20;
  ntp.rootDelay = "1000";
  ntp.rootDispersion = "10000";
  ntp.refIdType = 3;
  ntp.refIdClock = 5;
  ntp.refIdText = "KRT";
  ntp.refIdIPv4 = "172.26.0.1";
  ntp.refIdHex = "C0DE";
  ntp.sourcePort = 0;
  ntp.customPort = "1024";
  ntp.keys = kNtpKeyCommentBlock;
  ntp.serverIPv4 = "172.26.0.1";
  ntp.serverIPv6 = "2000::1";
  ntp.polling = 3;
  ntp.fastSyncInterval = "100";
  ntp.fastSyncDuration = "50";
  ntp.fastSyncPercentage = "90";
  ntp.fastSyncDefaultInterval = "15";
  ntp.customInterval = "1000";
  ntp.keyId = "0";
  return form;
}

// The ULB page's controlled-master lists behind a form; the entries go with
// the holder.
struct FormControllerLists {
  ControlledMasterLists lists;

  FormControllerLists() = default;
  FormControllerLists(const FormControllerLists&) = delete;
  FormControllerLists& operator=(const FormControllerLists&) = delete;
  ~FormControllerLists() {
    for (auto& list : lists) KRTReleaseAll(list);
  }

  void Add(int32_t protocol, const char* address) {
    auto parsed = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address, protocol));
    lists[size_t(ControlledMasterListIndex(protocol))].push_back(new KRTPTPUnicastControlledMaster(parsed.get(), 0));
  }
};

// ValidNtpForm as a PTPv2.1 unicast Controller with security on, four
// different keys and the controlled masters of `lists`.
inline UnitGroupForm SecureControllerForm(const FormControllerLists& lists, bool changed = false) {
  UnitGroupForm form = ValidNtpForm();
  form.main.mode = 1;
  PtpPageForm& page = form.ptp.page;
  page.version = 0x12;
  page.transmission = kPtpUnicast;
  page.clockType = kPtpControllerOrAuto;
  page.security = true;
  form.security.securityParameterPointer = "0";
  for (int i = 0; i < 4; ++i) {
    form.security.keyIds[i] = std::to_string(i + 1);
    form.security.keys[i] = std::string(64, char('a' + i));
  }
  form.security.messageTypes = {1, 2, 3, 4, 4, 4, 0, 0};  // the model's default table
  form.ulb = {"5", "90", &lists.lists, changed};
  return form;
}
