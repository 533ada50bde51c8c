/*
 * Writes a preferences dialog's working copy into a service's model and queues the resulting
 * configuration to the connection. ApplyServicePreferences shares the connection's daemon model
 * and sets the not-discovered flag. It then calls WriteServicePreferences, which copies the scalar
 * settings and address limits and merges users and aliases inside one hold of the model's lock.
 * UsersAfterWrite predicts how many users that merge will leave, without changing the model. The
 * merge marks every model user absent, marks present each one a copy names, and removes the users
 * still absent that are not in use.
 */
#include "prefs/ApplyServicePreferences.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"

namespace {

// The caller holds the model's lock. A name index in place of a search per
// copy keeps the hold short for a large user database; the first user of a
// name wins, as a search would find it.
void MergeUsers(KRTDaemon& model, const UserList& copies) {
  std::unordered_map<std::string, KRTRemoteUser*> byName;
  byName.reserve(model.GetUserCount() + copies.size());
  for (size_t i = 0; i < model.GetUserCount(); ++i) {
    KRTRemoteUser* user = model.GetUser(i);
    // Every model user starts absent and only a copy naming it sets it present again, so the
    // removal loop below drops exactly the unnamed users that are not in use.
    user->SetPresent(0);
    // emplace keeps the first entry, so for a duplicate name the earlier model user is the one
    // updated.
    byName.emplace(user->GetName(), user);
  }
  for (const KRTRef<KRTRemoteUser>& copy : copies) {
    const std::string name = copy->GetName();
    auto known = byName.find(name);
    if (known != byName.end()) {
      KRTRemoteUser* user = known->second;
      user->SetRole(copy->GetRole());
      user->SetPrivate(copy->GetPrivate());
      user->SetPassword(copy->GetPassword());
      user->SetPresent(1);
      continue;
    }
    copy->AddRef();  // the dialog keeps its own
    model.AddUser(copy.get());
    // A later copy with the same name then updates this user instead of adding a second one.
    byName.emplace(name, copy.get());
  }
  // Counting down keeps the lower indices valid while RemoveUserAt closes the gap. With three
  // users, removing index 1 leaves index 0 still to be checked at its old place.
  for (size_t i = model.GetUserCount(); i-- > 0;) {
    const KRTRemoteUser* user = model.GetUser(i);
    if (!user->GetPresent() && !user->GetInUse()) model.RemoveUserAt(i);
  }
  model.SortUsers();
}

void WriteAliases(KRTDaemon& model, const InterfaceList& copies) {
  for (const KRTRef<KRTNetIf>& copy : copies) {
    // A copy whose name matches no model interface changes nothing.
    if (KRTNetIf* netIf = model.FindInterfaceByName(copy->GetName())) netIf->SetDescription(copy->GetDescription());
  }
}

}  // namespace

void WriteServicePreferences(KRTDaemon& model, const ServiceWorkingCopy& copy) {
  // The lock is held until the function returns, so the user merge and alias writes fall in the
  // same hold.
  KRTLock hold(&model);
  model.SetSettingsChanged(1);
  model.SetAnonymousLogin(copy.anonymousLogin);
  model.SetPeriodicAnnouncements(copy.announcements);
  if (copy.announcements) {
    model.SetUdpSourcePort(copy.udpSourcePort);
    model.SetUdpDestinationPort(copy.udpDestinationPort);
  }
  model.SetTcpPort(copy.tcpPort);
  // Each of the kLimitCount limits is assigned from the copy's entry at the same index.
  for (int i = 0; i < kLimitCount; ++i) ModelLimitAddress(model, i)->Assign(copy.limits[size_t(i)].get());
  model.SetStatisticsToStdout(copy.statisticsToStdout);
  model.SetStatisticsToFile(copy.statisticsToFile);
  if (copy.statisticsToFile) {
    model.SetStatisticsInterval(copy.statisticsInterval);
    model.SetStatisticsFile(copy.statisticsFile);
  }
  MergeUsers(model, copy.users);
  WriteAliases(model, copy.interfaces);
}

// Duplicate names among the copies count once, because a set holds them.
size_t UsersAfterWrite(const KRTDaemon& model, const UserList& copies) {
  std::unordered_set<std::string> named;
  named.reserve(copies.size());
  for (const KRTRef<KRTRemoteUser>& copy : copies) named.insert(copy->GetName());
  size_t staying = 0;
  // The lock is taken only after the set is built, so the hold covers just the model scan.
  KRTLock hold(&model);
  for (size_t i = 0; i < model.GetUserCount(); ++i) {
    const KRTRemoteUser* user = model.GetUser(i);
    if (user->GetInUse() && !named.count(user->GetName())) ++staying;
  }
  // For example, with copies A and B and a model holding A (in use), C (in use) and D (not in
  // use), the result is 2 named plus 1 staying (C), which is 3.
  return named.size() + staying;
}

void ApplyServicePreferences(KRTRemoteConnection& connection, const ServiceWorkingCopy& copy) {
  KRTRef<KRTDaemon> model = ShareDaemon(&connection);
  // Without a model, nothing is written and the connection's flag is left unchanged.
  if (!model) return;
  // A service that announces nothing is treated as one entered by hand.
  connection.SetNotDiscovered(copy.announcements ? 0 : 1);
  WriteServicePreferences(*model, copy);
  // The command is queued after WriteServicePreferences has returned and released the model's
  // lock.
  connection.QueueCommand(kKRTMsgConfiguration, model.get());
}
