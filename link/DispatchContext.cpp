#include "link/DispatchContext.h"

#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/UnitCountLimit.h"
#include "model/records/UnitGroupRecord.h"

DispatchContext::DispatchContext(const uint8_t* frame, uint32_t frameLength,
                                 KRTRemoteConnection* connection, KRTTransport transport)
    : frame(frame),
      remaining(frameLength - uint32_t(kKRTFrameHeaderSize)),
      position(uint32_t(kKRTFrameHeaderSize)),
      in(frame, remaining, position),
      connection(connection),
      transport(transport) {
  KRTLock hold(connection);
  daemon = HoldMember(*connection, &KRTRemoteConnection::GetDaemon);
  markOnly = connection->GetRoleFlag() != 0;
}

bool DispatchContext::ReadU32(uint32_t& value) {
  RecordBlockView field = Take(4);
  if (!field) return false;
  value = field.GetU32(0);
  return true;
}

KRTRef<KRTUnitGroup> DispatchContext::ReadUnitGroupWithinLimit() {
  std::optional<UnitGroupRecordHead> head = PeekUnitGroupRecord(frame, remaining, position);
  if (!head) return {};
  return DeserializeAs<KRTUnitGroup>(frame, remaining, position, kKRTClassUnitGroup,
                                     UnitAllowance(*daemon, head->id));
}

KRTRef<KRTUnitGroup> DispatchContext::FindGroup(uint32_t id) const {
  KRTLock hold(daemon.get());
  return KRTRef<KRTUnitGroup>::Share(daemon->FindUnitGroupById(id));
}

KRTRef<KRTUnitGroup> DispatchContext::ReadGroup() {
  uint32_t id;
  if (!ReadU32(id)) return {};
  return FindGroup(id);
}

KRTFoundUnit DispatchContext::ReadUnit(int32_t kind) {
  KRTRef<KRTNetAddr> address = Read<KRTNetAddr>(kKRTClassNetAddr);
  if (!address) return {};
  KRTFoundUnit found;
  found.askedAddress = address->GetMac48();
  {
    KRTLock hold(daemon.get());
    found.group = KRTRef<KRTUnitGroup>::Share(daemon->FindUnitGroupByUnitAddress(address.get()));
  }
  if (!found.group || (kind >= 0 && found.group->GetKind() != kind)) return {};
  KRTLock hold(found.group.get());
  found.unit = KRTRef<KRTUnit>::Share(found.group->FindUnitByAddress(address.get()));
  return found;
}

void DispatchContext::SetState(int32_t state) { connection->SetState(state); }

void DispatchContext::NoteDaemonRecord() {
  std::vector<KRTRef<KRTUnitGroup>> earlier;  // released after the locks
  KRTLock hold(connection);
  if (transport != kKRTTransportTCP) connection->NoteDaemonRecordHeard();
  if (connection->GetState() < kKRTStateOnline) connection->SetState(kKRTStateOnline);
  if (transport != kKRTTransportTCP || connection->GetState() != kKRTStateConnecting) return;
  // Gone before the state says "logged in", so that no window sees them
  // beside the login's own.
  earlier = TakeEarlierGroups();
  connection->SetState(kKRTStateConnected);
  connection->QueueCommand(kKRTMsgRequestAllUnitGroups, nullptr);
  connection->QueueCommand(kKRTMsgRequestConfiguration, nullptr);
}

// The groups of an earlier login are what the service held then. A service
// that restarted may hold other groups, or the same ids stopped, which the
// merge by id would leave beside them or running: a login starts from what
// the service reports.
std::vector<KRTRef<KRTUnitGroup>> DispatchContext::TakeEarlierGroups() {
  std::vector<KRTRef<KRTUnitGroup>> earlier;
  KRTLock hold(daemon.get());
  for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i)
    earlier.push_back(KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(i)));
  daemon->ClearUnitGroups();
  daemon->ForgetAskedDeletes();  // asked of the earlier login
  daemon->SetRowsDirty(1);
  return earlier;
}

void DispatchContext::NoteStatisticsAnswered(uint32_t id) { connection->NoteStatisticsAnswered(id); }

void DispatchContext::Queue(int32_t type, KRTDefClass* payload) { connection->QueueCommand(type, payload); }

void DispatchContext::Answer(int32_t type, KRTDefClass* payload) { connection->QueueAnswer(type, payload); }

void DispatchContext::AnswerUnit(int32_t type, const KRTFoundUnit& found) {
  KRTUnit* unit = found.unit.get();
  connection->QueueUnitAnswer(type, found.askedAddress,
                              [unit] { return KRTRef<KRTDefClass>::Adopt(unit->NewCopy()); });
}

void DispatchContext::AnswerAllGroups() {
  // A service that asks again and again, its list unchanged, costs one look
  // while its answer waits, not a pass over its groups.
  if (connection->AllGroupsAnswerCovers(daemon->GetGroupListChanges())) return;
  std::vector<uint32_t> ids;
  uint64_t listChanges;
  {
    KRTLock hold(daemon.get());
    listChanges = daemon->GetGroupListChanges();
    ids.reserve(daemon->GetUnitGroupCount());
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) ids.push_back(daemon->GetUnitGroup(i)->GetId());
  }
  connection->QueueAllGroupsAnswer(std::move(ids), listChanges);
}
