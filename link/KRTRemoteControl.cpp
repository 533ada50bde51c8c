#include "link/KRTRemoteControl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "link/IPv4Loopback.h"
#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlUDPListeningThread.h"
#include "link/KRTWakeEvent.h"
#include "link/LocalInterfaces.h"
#include "link/LoginState.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCodec.h"
#include "model/WriteWholeFile.h"

namespace {

constexpr char kConfigFileName[] = "rc_config.krtc";
constexpr char kSavedConnectionsFileName[] = "rc_connec.krtc";

}  // namespace

KRTRemoteControl::KRTRemoteControl() : KRTDefClass(kKRTClassRemoteControl) {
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
  for (KRTRemoteConnection* connection : connections) connection->Release();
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
  connection->AddRef();
  connections.push_back(connection);
  std::string key;
  {
    KRTLock holdConnection(connection);  // its address is read under its lock
    key = AddressKey(connection->GetAddress());
  }
  if (!key.empty()) connectionsByAddress.emplace(std::move(key), connection);
  return true;
}

size_t KRTRemoteControl::GetConnectionCount() const {
  KRTLock hold(this);
  return connections.size();
}

KRTRemoteConnection* KRTRemoteControl::GetConnection(size_t index) const {
  KRTLock hold(this);
  return index < connections.size() ? connections[index] : nullptr;
}

std::vector<KRTRef<KRTRemoteConnection>> KRTRemoteControl::GetConnections() const {
  KRTLock hold(this);
  std::vector<KRTRef<KRTRemoteConnection>> list;
  list.reserve(connections.size());
  for (KRTRemoteConnection* connection : connections) list.push_back(KRTRef<KRTRemoteConnection>::Share(connection));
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
  std::vector<KRTRemoteConnection*> released;
  {
    KRTLock hold(this);
    running = 0;
    WakeListeners();
    // All disconnects first, so that the services are let go side by side.
    // A login still in progress (the start's) is given up without one.
    for (KRTRemoteConnection* connection : connections) {
      if (!connection->AbandonLogin() && connection->GetState() > kKRTStateConnecting) connection->Disconnect(false);
    }
    for (KRTRemoteConnection* connection : connections) connection->WaitForThreadEnd();
    released.swap(connections);
    connectionsByAddress.clear();
  }
  for (KRTRemoteConnection* connection : released) connection->Release();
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
    const size_t length = AnnouncementLength(data, size, sender);
    if (length == 0) return;
    {
      // A full list ignores a new sender before its announcement is read.
      KRTLock hold(this);
      if (!FindLocked(sender) && IsDiscoveredListFullLocked()) {
        ++ignoredAnnouncements;
        return;
      }
    }
    KRTRef<KRTRemoteConnection> fresh = NewDiscoveredConnection(data, length, sender, scopeId);
    if (!fresh) return;
    // Look up again and append in one hold: another listener or the restore
    // may have added the service while the announcement was read.
    KRTLock hold(this);
    connection = KRTRef<KRTRemoteConnection>::Share(FindLocked(sender));
    if (!connection) {
      if (IsDiscoveredListFullLocked())
        ++ignoredAnnouncements;
      else
        AppendConnection(fresh.get());
      return;
    }
  }
  DispatchFrame(data, size, connection.get(), kKRTTransportUDP);
  KRTLock hold(connection.get());
  connection->SetNotDiscovered(0);
  // A link-local service is reached through the interface its datagrams came by.
  if (scopeId != 0) connection->SetScopeId(scopeId);
}

bool KRTRemoteControl::IsDiscoveredListFullLocked() const {
  // Counted only where the list could hold that many.
  return connections.size() >= kDiscoveredServiceLimit && CountWaitingDiscoveredLocked() >= kDiscoveredServiceLimit;
}

size_t KRTRemoteControl::CountWaitingDiscoveredLocked() const {
  size_t count = 0;
  for (KRTRemoteConnection* connection : connections) {
    KRTLock hold(connection);
    if (connection->GetNotDiscovered() == 0 && !IsLoggedInState(connection->GetState())) ++count;
  }
  return count;
}

uint64_t KRTRemoteControl::GetIgnoredAnnouncementCount() const {
  KRTLock hold(this);
  return ignoredAnnouncements;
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
}

void KRTRemoteControl::ConnectAll() {
  const size_t count = GetConnectionCount();
  for (size_t index = 0; index < count; ++index) {
    KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Share(GetConnection(index));
    if (!connection || connection->GetState() >= kKRTStateConnecting) continue;
    uint16_t servicePort;
    {
      KRTLock hold(connection.get());
      servicePort = connection->GetDaemon() ? connection->GetDaemon()->GetTcpPort() : 0;
    }
    // Each on its own thread: the window shows while the services answer.
    connection->StartConnect(GetTcpSourcePort(), servicePort);
  }
}
