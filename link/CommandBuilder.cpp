#include "link/CommandBuilder.h"

#include <cmath>

#include "link/ConfigurationRoom.h"
#include "link/FrameBlocks.h"
#include "link/FrameWriter.h"
#include "link/KRTRemoteConnection.h"
#include "model/DaemonConfigBlock.h"
#include "model/HoldMember.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"

namespace {

template <typename T>
T* As(KRTDefClass* payload, KRTClassId classId) {
  return payload && payload->GetClassId() == classId ? static_cast<T*>(payload) : nullptr;
}

// The statistics go out stamped with the group's own clock. The stamp goes
// on a copy: the group's own sets are what the service reported, and the
// windows show them as it did.
void AppendStatistics(FrameWriter& out, KRTUnitGroup& group) {
  out.PutU32(group.GetId());
  const bool running = group.IsRunning();
  KRTTimeOfDay now;
  HoldMember(group, &KRTUnitGroup::GetDateSimParams)->GetSimulatedTime(&now, running);
  const auto stamped = KRTRef<KRTStats>::Adopt(new KRTStats);
  for (KRTStats* stats : group.GetAllStats()) {
    stamped->CopyFrom(*stats);
    stamped->SetTimes(running, now.seconds, now.microseconds);
    out.Record(stamped.get());
  }
}

void AppendPortStateCounts(FrameWriter& out, const KRTUnitGroup& group) {
  out.PutU32(group.GetId());
  uint32_t counts[kKRTPortStateCount];
  group.GetPortStateCounts(counts);
  for (uint32_t count : counts) out.PutU32(count);
}

void AppendNTPDetails(FrameWriter& out, const KRTUnit& unit) {
  out.Record(unit.GetMacAddress());
  if (RecordBlock flag = out.Reserve(kKRTUnitFlagSize)) flag.PutU8(0, unit.GetNtpDetailFlag());
  out.Record(unit.GetNTPServer());
}

// Whole seconds and milliseconds of a time in seconds, taken from the time
// rounded to microseconds so that s + ms / 1000 as received gives back the
// same fields; a time the fields cannot hold is clamped.
void PutPortStateTime(RecordBlock& block, double seconds) {
  constexpr double kMaxSeconds = 4294967295.999;
  if (!(seconds > 0)) seconds = 0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  const uint64_t micros = uint64_t(std::llround(seconds * 1e6));
  block.PutU32(KRTPTPUnitBlock::kSeconds, uint32_t(micros / 1000000));
  block.PutU32(KRTPTPUnitBlock::kMilliseconds, uint32_t(micros / 1000 % 1000));
}

// Under the unit's lock throughout, so the counts in the block match the
// records that follow it.
void AppendPTPDetails(FrameWriter& out, const KRTUnit& unit) {
  KRTLock hold(&unit);
  out.Record(unit.GetMacAddress());
  const size_t masters = unit.GetControlledMasterCount();
  const size_t slaves = unit.GetUnicastSlaveCount();
  if (RecordBlock block = out.Reserve(KRTPTPUnitBlock::kSize)) {
    block.PutU8(KRTPTPUnitBlock::kPortState, uint8_t(unit.GetPortState()));
    PutPortStateTime(block, unit.GetPortStateTime());
    block.PutU32(KRTPTPUnitBlock::kPortStateValue, unit.GetPortStateValue());
    block.PutU32(KRTPTPUnitBlock::kControlledMasters, uint32_t(masters));
    block.PutU32(KRTPTPUnitBlock::kUnicastSlaves, uint32_t(slaves));
  }
  out.Record(unit.GetPTPMaster());
  for (size_t i = 0; i < masters; ++i) out.Record(unit.GetControlledMaster(i));
  for (size_t i = 0; i < slaves; ++i) out.Record(unit.GetUnicastSlave(i));
}

// Under the daemon's lock throughout, so that block, users and interfaces
// show one state.
void AppendConfiguration(FrameWriter& out, KRTDaemon& daemon) {
  KRTLock hold(&daemon);
  RecordBlock block = out.Reserve(kDaemonConfigBlockSize);
  daemon.SortUsers();
  const size_t users = daemon.GetUserCount();
  for (size_t i = 0; i < users; ++i) out.Record(daemon.GetUser(i));
  uint16_t interfaces = 0;
  for (size_t i = 0; i < daemon.GetInterfaceCount(); ++i) {
    KRTNetIf* netIf = daemon.GetInterface(i);
    KRTLock holdIf(netIf);
    if (!TravelsInConfiguration(*netIf)) continue;
    out.Record(netIf);
    ++interfaces;
  }
  if (block) WriteDaemonConfigBlock(daemon, block, uint16_t(users), interfaces);
  // Only a frame that goes out tells the service the settings.
  if (out.Whole()) daemon.SetSettingsChanged(0);
}

void AppendPayload(FrameWriter& out, int32_t type, KRTDefClass* payload) {
  switch (type) {
    case kKRTMsgUnitGroup:
    case kKRTMsgUser:
    case kKRTMsgDaemonRecord: {
      const KRTClassId expected = type == kKRTMsgUnitGroup ? kKRTClassUnitGroup
                                  : type == kKRTMsgUser    ? kKRTClassRemoteUser
                                                           : kKRTClassDaemon;
      if (!As<KRTDefClass>(payload, expected)) return out.Spoil();
      return out.Record(payload);
    }
    case kKRTMsgRequestStatistics:
    case kKRTMsgResetStatistics:
    case kKRTMsgRequestPortStateCounts:
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup:
    case kKRTMsgLeapSecondApplied: {
      auto* group = As<KRTUnitGroup>(payload, kKRTClassUnitGroup);
      if (!group) return out.Spoil();
      // Part of sending the stop, whatever the service answers.
      if (type == kKRTMsgStopUnitGroup) group->RearmLeapSecond();
      return out.PutU32(group->GetId());
    }
    case kKRTMsgStatistics:
    case kKRTMsgPortStateCounts: {
      auto* group = As<KRTUnitGroup>(payload, kKRTClassUnitGroup);
      if (!group) return out.Spoil();
      if (type == kKRTMsgStatistics) return AppendStatistics(out, *group);
      return AppendPortStateCounts(out, *group);
    }
    case kKRTMsgRequestNTPUnitDetails:
    case kKRTMsgRequestPTPUnitDetails:
    case kKRTMsgNTPUnitDetails:
    case kKRTMsgPTPUnitDetails: {
      auto* unit = As<KRTUnit>(payload, kKRTClassUnit);
      if (!unit) return out.Spoil();
      if (type == kKRTMsgNTPUnitDetails) return AppendNTPDetails(out, *unit);
      if (type == kKRTMsgPTPUnitDetails) return AppendPTPDetails(out, *unit);
      return out.Record(unit->GetMacAddress());
    }
    case kKRTMsgConfiguration: {
      auto* daemon = As<KRTDaemon>(payload, kKRTClassDaemon);
      if (!daemon) return out.Spoil();
      return AppendConfiguration(out, *daemon);
    }
    default:  // login, disconnect, the requests without payload, unknown types
      return;
  }
}

}  // namespace

uint32_t BuildCommandFrame(uint8_t* buffer, int32_t type, KRTDefClass* payload) {
  // A type the header cannot carry would go out as another type.
  if (type == kKRTMsgNone || type < 0 || type > 0xFFFF) return 0;
  FrameWriter out(buffer);
  AppendPayload(out, type, payload);
  return out.Finish(uint16_t(type));
}

uint32_t BuildLoginFrame(uint8_t* buffer, const KRTRemoteConnection* connection) {
  if (!connection) return 0;
  KRTRef<KRTRemoteUser> user;
  bool notDiscovered;
  {
    KRTLock hold(connection);
    user = HoldMember(*connection, &KRTRemoteConnection::GetUser);
    notDiscovered = connection->GetNotDiscovered() != 0;
  }
  FrameWriter out(buffer);
  if (RecordBlock block = out.Reserve(kKRTLoginBlockSize)) {
    block.PutFlag(0, !user);
    block.PutFlag(1, notDiscovered);
  }
  out.Record(user.get());
  return out.Finish(kKRTMsgLogin);
}
