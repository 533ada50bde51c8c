#include "link/KRTRemoteControl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "link/DiscoveredServices.h"
#include "link/FlowRules.h"
#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "link/HostNameLookups.h"
#include "link/IPv4Loopback.h"
#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlUDPListeningThread.h"
#include "link/KRTWakeEvent.h"
#include "link/LocalInterfaces.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCodec.h"
#include "model/TimeOfDay.h"
#include "model/WriteWholeFile.h"

namespace {

constexpr char kConfigFileName[] = "rc_config.krtc";
constexpr char kSavedConnectionsFileName[] = "rc_connec.krtc";

}  // namespace

KRTRemoteControl::KRTRemoteControl()
    : KRTDefClass(kKRTClassRemoteControl), discovered(std::make_shared<DiscoveredServices>()) {
  // The services' host names are looked up here, on the link's threads.
  HostNameLookups::Install();
  RemoveLeftoverTemporaryFiles(GetAppFolder(kFolderControllerData));
  localInterfaces = EnumerateLocalInterfaces();
  settings.defaultConfigurationLocation = GetAppFolder(kFolderSavefiles);
  settings.defaultStatisticsLocation = GetAppFolder(kFolderStatistics);
  LoadConfig();
  StartListening();
  RestoreSavedConnections();
  ConnectAll();
}

KRTRemoteControl::~KRTRemoteControl() {
  if (IsRunning()) Shutdown();
  for (const Listed& listed : connections) listed.connection->Release();
}

std::string KRTRemoteControl::ControllerFile(const char* name) {
  return GetAppFolder(kFolderControllerData) + name;
}

void KRTRemoteControl::LoadConfig() {
  KRTLock hold(this);
  LoadSettingsFile(ControllerFile(kConfigFileName), &settings);
  WakeListeners();
}

bool KRTRemoteControl::SaveConfig() {
  KRTRemoteControlSettings copy;
  {
    KRTLock hold(this);
    copy = settings;
  }
  return SaveSettingsFile(ControllerFile(kConfigFileName), copy);
}

bool KRTRemoteControl::WriteSavedConnections(const uint8_t* records, size_t size) {
  return WriteWholeFile(ControllerFile(kSavedConnectionsFileName), records, size, 0600);
}

bool KRTRemoteControl::ReplaceSavedConnections(const uint8_t* records, size_t size) {
  if (size > 0 && GetSaveAndRestore()) return WriteSavedConnections(records, size);
  unlink(ControllerFile(kSavedConnectionsFileName).c_str());  // none there is as good
  return true;
}

std::string KRTRemoteControl::AddressKey(const KRTNetAddr* address) {
  if (!address) return std::string();
  uint8_t raw[16] = {};
  int32_t type;
  {
    KRTLock hold(address);
    address->GetRaw(raw);
    type = address->GetType();
  }
  const int width = KRTNetAddr::ByteWidth(type);
  if (width <= 0) return std::string();
  std::string key(1, char(type));
  key.append(reinterpret_cast<const char*>(raw), size_t(width));
  return key;
}

KRTRemoteConnection* KRTRemoteControl::FindLocked(const KRTNetAddr* address) const {
  const std::string key = AddressKey(address);
  if (key.empty()) return nullptr;
  const auto found = connectionsByAddress.find(key);
  return found != connectionsByAddress.end() ? found->second : nullptr;
}

KRTRemoteConnection* KRTRemoteControl::FindConnection(const KRTNetAddr* address) const {
  KRTLock hold(this);
  KRTRemoteConnection* found = FindLocked(address);
  if (found) found->AddRef();  // the caller may use it on another thread
  return found;
}

bool KRTRemoteControl::AppendConnection(KRTRemoteConnection* connection) {
  if (!connection) return false;
  KRTLock hold(this);
  if (!running) return false;  // the list has been emptied for good
  connections.push_back(TakeInLocked(connection));
  IndexLocked(connections.back());
  return true;
}

KRTRemoteControl::Listed KRTRemoteControl::TakeInLocked(KRTRemoteConnection* connection) {
  connection->AddRef();
  // Its address is read under its lock, and it is taken into the account of
  // discovered services as it stands, no change of it between.
  KRTLock holdConnection(connection);
  if (discovered->Enter(connection, connection->GetStanding())) connection->SetStandingWatch(discovered);
  return {connection, AddressKey(connection->GetAddress())};
}

void KRTRemoteControl::IndexLocked(const Listed& listed) {
  if (!listed.key.empty()) connectionsByAddress.emplace(listed.key, listed.connection);
}

size_t KRTRemoteControl::GetConnectionCount() const {
  KRTLock hold(this);
  return connections.size();
}

KRTRemoteConnection* KRTRemoteControl::GetConnection(size_t index) const {
  KRTLock hold(this);
  return index < connections.size() ? connections[index].connection : nullptr;
}

std::vector<KRTRef<KRTRemoteConnection>> KRTRemoteControl::GetConnections() const {
  KRTLock hold(this);
  std::vector<KRTRef<KRTRemoteConnection>> list;
  list.reserve(connections.size());
  for (const Listed& listed : connections) list.push_back(KRTRef<KRTRemoteConnection>::Share(listed.connection));
  return list;
}

bool KRTRemoteControl::IsRunning() const {
  KRTLock hold(this);
  return running != 0;
}

void KRTRemoteControl::StartListening() {
  KRTLock hold(this);
  running = 1;
  bool haveIPv4 = false, haveIPv6 = false;
  for (const KRTRef<KRTNetIf>& netIf : localInterfaces) {
    for (size_t i = 0; KRTNetAddr* address = netIf->GetAddress(i); ++i) {
      haveIPv4 |= address->GetType() == kKRTAddrIPv4;
      haveIPv6 |= address->GetType() == kKRTAddrIPv6;
    }
  }
  KRTRemoteControlUDPListeningThread::Start(this, "127.0.0.1");
  if (haveIPv4) KRTRemoteControlUDPListeningThread::Start(this, "0.0.0.0");
  if (haveIPv6) KRTRemoteControlUDPListeningThread::Start(this, "::");
}

std::shared_ptr<KRTWakeEvent> KRTRemoteControl::AddListenerWake(size_t* slot) {
  auto wake = std::make_shared<KRTWakeEvent>();
  KRTLock hold(this);
  *slot = listenerWakes.size();
  listenerWakes.push_back(wake);
  listenFailures.emplace_back();
  return wake;
}

void KRTRemoteControl::ReportListening(size_t slot, const ListenFailure& failure) {
  KRTLock hold(this);
  if (slot >= listenFailures.size() || listenFailures[slot] == failure) return;
  listenFailures[slot] = failure;
  // Said where it is seen even without a window, and before any tick.
  if (failure.error != 0) std::fprintf(stderr, "krtrc: %s\n", FormatListenFailure(failure).c_str());
}

ListenFailure KRTRemoteControl::GetListenFailure() const {
  KRTLock hold(this);
  for (const ListenFailure& failure : listenFailures)
    if (failure.error != 0) return failure;
  return {};
}

void KRTRemoteControl::WakeListeners() {
  KRTLock hold(this);
  for (const std::shared_ptr<KRTWakeEvent>& wake : listenerWakes) wake->Signal();
}

void KRTRemoteControl::Shutdown() {
  std::vector<Listed> released;
  {
    KRTLock hold(this);
    running = 0;
    WakeListeners();
    // All disconnects first, so that the services are let go side by side,
    // each by the close's deadline. A login still in progress (the start's)
    // is given up without one.
    const FlowClock::time_point deadline = FlowClock::Now() + flow::kCloseGoodbyeLimit;
    for (const Listed& listed : connections) {
      KRTRemoteConnection* connection = listed.connection;
      if (connection->AbandonLogin() || connection->GetState() <= kKRTStateConnecting) continue;
      connection->Disconnect(false);
      connection->EndBy(deadline);
    }
    for (const Listed& listed : connections) {
      listed.connection->WaitForThreadEnd();
      listed.connection->SetStandingWatch(nullptr);
    }
    released.swap(connections);
    connectionsByAddress.clear();
    discovered->Clear();
  }
  for (const Listed& listed : released) listed.connection->Release();
  listeners->WaitUntilNone(kListenerEndLimit);
}

bool KRTRemoteControl::IsLocalAddress(const KRTNetAddr* address) const {
  for (const KRTRef<KRTNetIf>& netIf : localInterfaces) {
    for (size_t i = 0; KRTNetAddr* own = netIf->GetAddress(i); ++i) {
      if (own->Equals(address)) return true;
    }
  }
  return false;
}

size_t KRTRemoteControl::AnnouncementLength(const uint8_t* data, size_t size, const KRTNetAddr* sender) const {
  uint16_t type = 0;
  size_t length = size;
  if (CheckFrameHeader(data, &type, &length) != kKRTStatusSuccess || type != kKRTMsgDaemonRecord) return 0;
  // A service on this machine is known by its announcement to 127.0.0.1.
  if (!IsIPv4Loopback(sender) && IsLocalAddress(sender)) return 0;
  return length;
}

KRTRef<KRTRemoteConnection> KRTRemoteControl::NewDiscoveredConnection(const uint8_t* data, size_t length,
                                                                      const KRTNetAddr* sender,
                                                                      uint32_t scopeId) const {
  uint32_t remaining = uint32_t(length - kKRTFrameHeaderSize);
  uint32_t position = kKRTFrameHeaderSize;
  KRTRef<KRTDaemon> daemon = DeserializeAs<KRTDaemon>(data, remaining, position, kKRTClassDaemon);
  if (!daemon) return {};
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(sender));
  KRTRef<KRTRemoteConnection> connection =
      KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
  connection->SetScopeId(scopeId);
  return connection;
}

void KRTRemoteControl::HandleDatagram(const uint8_t* data, size_t size, const KRTNetAddr* sender,
                                      uint32_t scopeId) {
  // Fewer bytes than a header are no frame of any service.
  if (!data || !sender || size < kKRTFrameHeaderSize) return;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(FindConnection(sender));
  if (!connection) {
    // A full list ignores a new sender before its announcement is read.
    const size_t length = AnnouncementLength(data, size, sender);
    if (length == 0 || !HasRoomForNewSender(sender)) return;
    KRTRef<KRTRemoteConnection> fresh = NewDiscoveredConnection(data, length, sender, scopeId);
    if (!fresh) return;
    connection = ListDiscovered(fresh.get(), sender);
    if (!connection) return;  // listed now, as its announcement tells it
  }
  DispatchFrame(data, size, connection.get(), kKRTTransportUDP);
  // Whether a service was entered by hand or restored is the user's to say:
  // anyone on the LAN can send a datagram from its address.
  KRTLock hold(connection.get());
  // A link-local service is reached through the interface its datagrams came by.
  if (scopeId != 0) connection->SetScopeId(scopeId);
}

bool KRTRemoteControl::IsDiscoveredListFullLocked() const {
  return discovered->CountTowardCap() >= kDiscoveredServiceLimit;
}

bool KRTRemoteControl::HasRoomForNewSender(const KRTNetAddr* sender) {
  KRTLock hold(this);
  if (FindLocked(sender) || !IsDiscoveredListFullLocked() ||
      discovered->LongestSilent(StandingClock::NowMicros()) != nullptr)
    return true;
  ++ignoredAnnouncements;
  return false;
}

KRTRef<KRTRemoteConnection> KRTRemoteControl::ListDiscovered(KRTRemoteConnection* fresh, const KRTNetAddr* sender) {
  KRTRef<KRTRemoteConnection> givenUp;  // released after the lock
  // Looked up again and listed in one hold: another listener or the restore
  // may have added the service while the announcement was read.
  KRTLock hold(this);
  if (KRTRemoteConnection* listed = FindLocked(sender)) return KRTRef<KRTRemoteConnection>::Share(listed);
  if (!IsDiscoveredListFullLocked()) {
    AppendConnection(fresh);
    return {};
  }
  givenUp = GiveUpLongestSilentLocked(fresh);
  if (!givenUp) ++ignoredAnnouncements;
  return {};
}

KRTRef<KRTRemoteConnection> KRTRemoteControl::GiveUpLongestSilentLocked(KRTRemoteConnection* successor) {
  const int64_t now = StandingClock::NowMicros();
  const KRTRemoteConnection* longest = discovered->LongestSilent(now);
  if (!longest) return {};
  // A scan of pointers, no lock taken: only the one given up is looked at.
  const auto listed = std::find_if(connections.begin(), connections.end(),
                                   [longest](const Listed& entry) { return entry.connection == longest; });
  if (listed == connections.end()) return {};
  KRTRemoteConnection* connection = listed->connection;
  {
    // A login may have begun since the account was read: its lock settles it.
    KRTLock holdConnection(connection);
    if (!MayGiveItsPlace(connection->GetStanding(), now)) return {};
    connection->SetStandingWatch(nullptr);
    discovered->Forget(connection);
  }
  // A later connection of the same address is the one found from now on.
  const auto indexed = connectionsByAddress.find(listed->key);
  if (indexed != connectionsByAddress.end() && indexed->second == connection) {
    const auto next = std::find_if(listed + 1, connections.end(),
                                   [&key = listed->key](const Listed& entry) { return entry.key == key; });
    if (next != connections.end())
      indexed->second = next->connection;
    else
      connectionsByAddress.erase(indexed);
  }
  // The successor takes its place in the list: nothing else moves, nor does
  // any row of the window.
  *listed = TakeInLocked(successor);
  IndexLocked(*listed);
  ++givenUp;
  return KRTRef<KRTRemoteConnection>::Adopt(connection);  // the list's reference
}

uint64_t KRTRemoteControl::GetIgnoredAnnouncementCount() const {
  KRTLock hold(this);
  return ignoredAnnouncements;
}

uint64_t KRTRemoteControl::GetGivenUpCount() const {
  KRTLock hold(this);
  return givenUp;
}

void KRTRemoteControl::RestoreSavedConnections() {
  // The file stays until a stop replaces or removes it: a crash before then
  // loses nothing. Only the bytes the restore looks at are read.
  std::vector<uint8_t> bytes;
  if (GetSaveAndRestore() && ReadOwnFile(ControllerFile(kSavedConnectionsFileName), kRecordLimit, bytes))
    RestoreConnections(bytes.data(), bytes.size());
}

void KRTRemoteControl::RestoreConnections(const uint8_t* records, size_t size) {
  RegisterConnectionRecord();
  const uint32_t end = uint32_t(std::min<size_t>(size, kRecordLimit));
  uint32_t position = 0;
  while (records && position < end) {
    const uint32_t start = position;
    uint32_t remaining = end - position;
    KRTRef<KRTRemoteConnection> restored =
        DeserializeAs<KRTRemoteConnection>(records, remaining, position, kKRTClassRemoteConnection);
    if (restored) {
      AddRestoredConnection(restored.get());
    } else {
      position = start + 1;  // no record here: try from the next byte
    }
  }
}

void KRTRemoteControl::AddRestoredConnection(KRTRemoteConnection* restored) {
  KRTLock hold(this);
  // No other thread knows the restored connection yet: its address is stable.
  KRTRemoteConnection* existing = FindLocked(restored->GetAddress());
  if (!existing) {
    AppendConnection(restored);
    return;
  }
  // Discovered meanwhile, or listed twice: one connection, logging in with the
  // saved user. The user leaves the restored copy first, which would
  // otherwise clear its in-use flag when it goes.
  KRTRef<KRTRemoteUser> user = KRTRef<KRTRemoteUser>::Share(restored->GetUser());
  restored->SetUser(nullptr);
  existing->SetUser(user.get());
  // Restored: it no longer counts as discovered, nor gives its place.
  KRTLock holdExisting(existing);
  existing->SetStandingWatch(nullptr);
  discovered->Forget(existing);
}

void KRTRemoteControl::ConnectAll() {
  // A copy of the list: a listener may list or give up services meanwhile.
  for (const KRTRef<KRTRemoteConnection>& connection : GetConnections()) {
    if (connection->GetState() >= kKRTStateConnecting) continue;
    uint16_t servicePort;
    {
      KRTLock hold(connection.get());
      servicePort = connection->GetDaemon() ? connection->GetDaemon()->GetTcpPort() : 0;
    }
    // Each on its own thread: the window shows while the services answer.
    connection->StartConnect(GetTcpSourcePort(), servicePort);
  }
}
