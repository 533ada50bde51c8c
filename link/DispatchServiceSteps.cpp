// The service itself: its daemon record, its configuration, its disconnect.
#include <algorithm>
#include <string>
#include <vector>

#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/KRTRemoteConnection.h"
#include "model/CompareNoCase.h"
#include "model/DaemonConfigBlock.h"
#include "model/KRTNetIf.h"
#include "model/KRTRemoteUser.h"

namespace {

void ClearPresentFlags(KRTDaemon& model) {
  for (size_t i = 0; i < model.GetUserCount(); ++i) model.GetUser(i)->SetPresent(0);
}

// Removes, from the last to the first, the users no report named; with
// `keepInUse` a user that is logged in stays.
void RemoveAbsentUsers(KRTDaemon& model, bool keepInUse) {
  for (size_t i = model.GetUserCount(); i-- > 0;) {
    KRTRemoteUser* user = model.GetUser(i);
    if (!user->GetPresent() && !(keepInUse && user->GetInUse())) model.RemoveUserAt(i);
  }
}

// The user database as a daemon record reports it. The caller holds the
// model's lock. The login learns from the count of garbled records that the
// names it has are noise.
void MergeRecordUsers(KRTDaemon& model, const KRTDaemon& record) {
  ClearPresentFlags(model);
  KRTLock holdRecord(&record);
  uint32_t garbled = 0;
  for (size_t i = 0; i < record.GetUserCount(); ++i) {
    KRTRemoteUser* reported = record.GetUser(i);
    garbled += reported->GetGarbled() != 0;
    if (KRTRemoteUser* user = model.FindUserByName(reported->GetName())) {
      user->SetRole(reported->GetRole());
      user->SetPrivate(reported->GetPrivate());
      user->SetPassword(reported->GetPassword());
      user->SetInUse(reported->GetInUse());
      user->SetPresent(1);
    } else {
      reported->AddRef();
      model.AddUser(reported);
    }
  }
  RemoveAbsentUsers(model, false);
  model.SortUsers();
  model.SetGarbledUsers(garbled);
}

// The user database as a configuration reports it: a user in use stays even
// when not named, and the service always has at least "root". The caller
// holds the model's lock.
void MergeConfiguredUsers(KRTDaemon& model, std::vector<KRTRef<KRTRemoteUser>>& reported) {
  ClearPresentFlags(model);
  uint32_t garbled = 0;
  for (auto& received : reported) {
    garbled += received->GetGarbled() != 0;
    if (KRTRemoteUser* user = model.FindUserByName(received->GetName())) {
      user->SetRole(received->GetRole());
      user->SetPrivate(received->GetPrivate());
      user->SetPassword(received->GetPassword());
      user->SetPresent(1);
    } else {
      model.AddUser(received.Detach());
    }
  }
  RemoveAbsentUsers(model, true);
  if (model.GetUserCount() == 0)
    model.AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, std::string(), 0));
  model.SortUsers();
  model.SetGarbledUsers(garbled);
}

// Removes the interfaces whose names the report does not hold. The caller
// holds the model's lock.
void RemoveUnreportedInterfaces(KRTDaemon& model, const std::vector<KRTRef<KRTNetIf>>& reported) {
  std::vector<std::string> names;
  names.reserve(reported.size());
  for (const auto& received : reported) names.push_back(received->GetName());
  const auto before = [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; };
  std::sort(names.begin(), names.end(), before);
  for (size_t i = model.GetInterfaceCount(); i-- > 0;)
    if (!std::binary_search(names.begin(), names.end(), model.GetInterface(i)->GetName(), before))
      model.RemoveInterfaceAt(i);
}

// A whole report is the list: those it no longer names leave, so that a
// host whose interfaces come and go never fills the list with names of the
// past. Named ones take the reported alias, new ones are added in name order
// while the model has room for them (it counts the rest). A report that
// holds fewer records than it announced removes nothing.
void MergeInterfaces(KRTDaemon& model, std::vector<KRTRef<KRTNetIf>>& reported, bool whole) {
  if (whole) RemoveUnreportedInterfaces(model, reported);
  for (auto& received : reported) {
    if (KRTNetIf* netIf = model.FindInterfaceByName(received->GetName()))
      netIf->SetDescription(received->GetDescription());
    else
      model.InsertInterfaceSorted(received.Detach());
  }
}

}  // namespace

void OnDisconnect(DispatchContext& context) { context.SetState(kKRTStateOnline); }

void OnDaemonRecord(DispatchContext& context) {
  KRTRef<KRTDaemon> record = context.Read<KRTDaemon>(kKRTClassDaemon);
  if (!record) return;
  {
    KRTDaemon& model = context.Daemon();
    KRTLock hold(&model);  // the pages see the whole report at once
    model.SetVersionMajor(record->GetVersionMajor());
    model.SetVersionMinor(record->GetVersionMinor());
    model.SetVersionPatch(record->GetVersionPatch());
    model.SetVersionSuffix(record->GetVersionSuffix());
    model.SetRuntime(record->GetRuntime());
    model.SetRuntimeSeconds(record->GetRuntimeSeconds());
    model.SetCpuCores(record->GetCpuCores());
    model.SetCpuLoad(record->GetCpuLoad());
    model.SetRunningUnits(record->GetRunningUnits());
    // Settings the user is editing are not overwritten meanwhile.
    if (!model.GetSettingsChanged()) {
      model.SetAnonymousLogin(record->GetAnonymousLogin());
      model.SetTcpPort(record->GetTcpPort());
      MergeRecordUsers(model, *record);
    }
  }
  context.NoteDaemonRecord();
}

void OnConfiguration(DispatchContext& context) {
  RecordBlockView block = context.Take(kDaemonConfigBlockSize);
  if (!block) return;
  auto users = context.ReadList<KRTRemoteUser>(kKRTClassRemoteUser, GetConfigUserCount(block));
  const size_t announced = GetConfigInterfaceCount(block);
  auto interfaces = context.ReadList<KRTNetIf>(kKRTClassNetIf, announced);
  KRTDaemon& model = context.Daemon();
  KRTLock hold(&model);  // the pages see the whole configuration at once
  ApplyDaemonConfigBlock(model, block);
  MergeConfiguredUsers(model, users);
  MergeInterfaces(model, interfaces, interfaces.size() == announced);
  model.SetSettingsChanged(1);
}
