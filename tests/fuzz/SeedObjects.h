/*
 * Builds model objects and writes them as records for the fuzzers' seed files. Group assembles one
 * unit group from a GroupShape, creating only the parameter objects the shape asks for. Groups
 * gives one group for each listed shape, numbered from 1. Daemon, User and Connection build the
 * other container objects. Record serializes any of them into a trimmed byte vector, or returns an
 * empty one when the writer refuses.
 */
#pragma once
// Model objects whose records seed the fuzzers of the record reader and of
// the configuration file: the container classes (service, unit group of
// every kind, user, connection) as our writer writes them. The hand-written
// golden records stay the reference of the tests; these only give the
// fuzzers a start deep inside each reader.
#include <cstdint>
#include <string>
#include <vector>

#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/RecordCodec.h"

namespace seeds {

// Used here for both IPv4 and IPv6 text: group addresses, gateways, unicast masters and the
// connection's address.
inline KRTRef<KRTNetAddr> Address(const char* text) {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny));
}

// What sets one group apart from the others.
struct GroupShape {
  const char* name;
  int32_t protocol = kKRTProtoIPv4;
  const char* ip = "10.0.0.1";
  bool ntp = false, ptp = false, unicast = false, controlled = false, profile = false, simulations = false;
  int32_t kind = -1;  // -1: the kind of the parameters given
};

inline KRTRef<KRTUnitGroup> Group(const GroupShape& shape, uint32_t id) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:00:10", kKRTParseMAC));
  // IEEE 802.3 groups get an address built from 0 instead of parsing shape.ip.
  auto ip = shape.protocol == kKRTProtoIEEE8023 ? KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t{0}))
                                                 : Address(shape.ip);
  auto gateway = Address(shape.protocol == kKRTProtoIPv6 ? "2001:db8::fe" : "10.0.0.254");
  // These stay null unless the shape asks for them, and are passed into `parts` as null.
  KRTRef<KRTNTPParams> ntp;
  KRTRef<KRTPTPParams> ptp;
  KRTRef<KRTPTPUnicastParams> unicast;
  KRTRef<KRTPTPProfileParams> profile;
  if (shape.ntp) ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams());
  if (shape.ptp) {
    ptp = KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams());
    // Unicast shapes get transmission type 0, all others 1.
    ptp->SetTransmissionType(shape.unicast ? 0 : 1);
    ptp->SetProfile(shape.profile ? 1 : 0);
    // Unicast and profile parameters are made for every PTP shape, including multicast ones.
    unicast = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams());
    profile = KRTRef<KRTPTPProfileParams>::Adopt(new KRTPTPProfileParams());
    for (const char* master : {"10.0.1.1", "10.0.1.2", "10.0.1.3"}) {
      // `controlled` takes precedence: the controller shape sets both flags, so it gets three
      // controlled masters with 7, not plain addresses. PTP shapes with neither flag get no
      // masters.
      if (shape.controlled)
        unicast->AddMasterAddress(new KRTPTPUnicastControlledMaster(Address(master).get(), 7));
      else if (shape.unicast)
        unicast->AddMasterAddress(Address(master).Detach());
    }
  }
  // The date, fail and VLAN simulation parameters are attached to every group but are active only
  // in the simulations shape.
  KRTRef<KRTDateSimParams> date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams());
  KRTRef<KRTFailSimParams> fail = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams());
  KRTRef<KRTVLANSimParams> vlan = KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams());
  date->SetActive(shape.simulations);
  fail->SetActive(shape.simulations);
  vlan->SetActive(shape.simulations);
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "tester";
  settings.interfaceIndex = 2;
  // An explicit kind of 0 or more wins. Otherwise PTP is chosen only when the shape has PTP and no
  // NTP, and NTP in every other case. So "ptp-multicast" becomes PTP, "ntp" becomes NTP, and a
  // shape with neither flag becomes NTP.
  settings.kind = shape.kind >= 0 ? shape.kind : shape.ptp && !shape.ntp ? kKRTKindPTP : kKRTKindNTP;
  settings.name = shape.name;
  settings.networkProtocol = shape.protocol;
  settings.prefixLength = 24;
  KRTUnitGroupParts parts;
  // Every group has three units and starts at the same MAC address.
  parts.unitCount = 3;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  parts.ntpParams = ntp.get();
  parts.ptpParams = ptp.get();
  parts.ptpUnicastParams = unicast.get();
  parts.ptpProfileParams = profile.get();
  parts.dateSimParams = date.get();
  parts.failSimParams = fail.get();
  parts.vlanSimParams = vlan.get();
  // The local references keep every part alive until the constructor has returned.
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(settings, parts));
}

// Unit groups of every kind the record carries.
inline std::vector<KRTRef<KRTUnitGroup>> Groups() {
  // Nine shapes; their order here fixes their ids, 1 to 9.
  GroupShape shapes[] = {
      {"ntp"}, {"ntp-ipv6"}, {"ptp-multicast"}, {"ptp-unicast"}, {"ptp-controller"}, {"ptp-profile"},
      {"layer2"}, {"simulations"}, {"no-kind"},
  };
  shapes[0].ntp = true;
  shapes[1].ntp = true, shapes[1].protocol = kKRTProtoIPv6, shapes[1].ip = "2001:db8::10";
  shapes[2].ptp = true;
  shapes[3].ptp = shapes[3].unicast = true;
  shapes[4].ptp = shapes[4].unicast = shapes[4].controlled = true;
  shapes[5].ptp = shapes[5].profile = true;
  // With IEEE 802.3 as its protocol, this group's ip field is ignored by Group.
  shapes[6].ptp = true, shapes[6].protocol = kKRTProtoIEEE8023;
  shapes[7].ntp = shapes[7].simulations = true;
  // The kind is set explicitly, while no NTP or PTP parameters are given.
  shapes[8].kind = 2;
  std::vector<KRTRef<KRTUnitGroup>> groups;
  uint32_t id = 1;
  for (const GroupShape& shape : shapes) groups.push_back(Group(shape, id++));
  return groups;
}

inline KRTRef<KRTDaemon> Daemon() {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 0, 63624, 8, 25, 3600, 0, 42, "beta"));
  daemon->AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, "rootpw", 1));
  daemon->AddUser(new KRTRemoteUser("guest", kKRTRoleGuestUser, 1, "", 0));
  return daemon;
}

inline KRTRef<KRTRemoteUser> User() {
  return KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", kKRTRoleDefaultUser, 0, "secret", 1));
}

// A saved connection, with and without its user.
inline KRTRef<KRTRemoteConnection> Connection(bool withUser) {
  // Every call registers the connection record before the connection is built and serialized.
  RegisterConnectionRecord();
  return KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(
      Daemon().get(), Address("192.168.1.20").get(), withUser ? User().get() : nullptr, 1));
}

// The record of `object` as the writer writes it; empty when it refuses.
inline std::vector<uint8_t> Record(const KRTDefClass* object) {
  // The buffer is kRecordLimit long; after the write, `position` is the record's length, which the
  // resize then keeps.
  std::vector<uint8_t> bytes(kRecordLimit);
  uint32_t position = 0;
  // Any status other than success yields an empty vector, which the seed writers treat as a
  // failure.
  if (SerializeObject(bytes.data(), uint32_t(bytes.size()), position, object) != kKRTStatusSuccess) return {};
  bytes.resize(position);
  return bytes;
}

}  // namespace seeds
