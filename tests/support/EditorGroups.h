#pragma once
// Groups of the kinds the editor's OK tests open: PTP roles and profiles, a
// group of the layer 2, and a PTPv2.1 unicast Controller with security whose
// units share its controlled masters.
#include <cstdint>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

// A PTP group of that transmission, role and profile; a Slave has its master.
inline void MakePtp(KRTUnitGroup& group, int32_t transmission, uint8_t clockMode, uint8_t profile) {
  group.SetKind(kKRTKindPTP);
  KRTPTPParams* params = group.GetPTPParams();
  params->SetTransmissionType(transmission);
  params->SetClockMode(clockMode);
  params->SetProfile(profile);
  group.GetPTPUnicastParams()->GetPrimaryMasterAddress()->SetIPv4(0xAC1A0009);  // 172.26.0.9
}

// A group of the layer 2: its units have no IP address.
inline void OnLayerTwo(KRTUnitGroup& group) {
  group.SetNetworkProtocol(kKRTProtoIEEE8023);
  for (uint32_t i = 0; i < group.GetUnitCount(); ++i) group.GetUnit(i)->GetIPAddress()->SetIPv4(0);
}

inline std::vector<KRTDefClass*> MasterList(const KRTUnitGroup& group) {
  const KRTPTPUnicastParams& unicast = *group.GetPTPUnicastParams();
  std::vector<KRTDefClass*> entries;
  for (size_t i = 0; i < unicast.GetMasterAddressCount(); ++i) entries.push_back(unicast.GetMasterAddress(i));
  return entries;
}

// A PTPv2.1 unicast Controller with security, `units` units and three
// controlled masters that every unit has as its peers.
inline void MakeSecureController(KRTUnitGroup& group, uint32_t units) {
  group.SetKind(kKRTKindPTP);
  KRTPTPParams& ptp = *group.GetPTPParams();
  ptp.SetVersion(0x12);
  ptp.SetTransmissionType(0);
  ptp.SetClockMode(2);
  ptp.SetSecurityMechanism(true);
  while (group.GetUnitCount() > units) group.RemoveUnitAt(group.GetUnitCount() - 1);
  KRTPTPUnicastParams& unicast = *group.GetPTPUnicastParams();
  for (uint32_t i = 0; i < 3; ++i) {
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1B0001u + i));
    unicast.AddMasterAddress(new KRTPTPUnicastControlledMaster(address.get(), uint8_t(i)));
  }
  for (uint32_t u = 0; u < group.GetUnitCount(); ++u)
    for (KRTDefClass* entry : MasterList(group)) {
      entry->AddRef();
      group.GetUnit(u)->AddPeerAddress(entry);
    }
}
