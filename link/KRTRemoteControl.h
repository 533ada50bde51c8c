#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "link/KRTLiveThreads.h"
#include "link/ListenFailure.h"
#include "link/RemoteControlSettings.h"
#include "model/KRTDefClass.h"
#include "model/KRTRef.h"

class DiscoveredServices;
class KRTNetAddr;
class KRTNetIf;
class KRTRemoteConnection;
class KRTWakeEvent;

// The link as a whole: the controller's own interfaces and settings, and one
// connection per known service. Services are found by their UDP
// announcements (one listener each on 127.0.0.1 and on the IPv4 and IPv6
// wildcards, as the local interfaces have them); the connections that were
// logged in at the last close are restored at start.
//
// Its lock guards the running flag, the connection list and its index, the
// settings, the counts of ignored announcements and of services that gave
// their place, and the listeners' wakes and failures; lock order: remote
// control, then a connection, then the model (the account of discovered
// services takes its own lock after all of them). The connection threads
// never take it.
class KRTRemoteControl : public KRTDefClass {
 public:
  // Removes what a save cut short left in the controller's folder,
  // enumerates the local interfaces, reads the settings, starts listening,
  // restores the saved connections and starts connecting every connection
  // known by then, each on its own thread: it returns without waiting for a
  // service (each login takes up to 3 s plus 2 s).
  KRTRemoteControl();

  // Settings, each read and written under the lock.
#define KRT_SETTING_ACCESSORS(type, name, Name, init) \
  type Get##Name() const {                            \
    KRTLock hold(this);                               \
    return settings.name;                             \
  }                                                   \
  void Set##Name(type value) {                        \
    KRTLock hold(this);                               \
    settings.name = value;                            \
    WakeListeners();                                  \
  }
  KRT_REMOTE_CONTROL_SETTINGS(KRT_SETTING_ACCESSORS)
#undef KRT_SETTING_ACCESSORS

  // rc_config.krtc of the controller's folder. Loading keeps the current
  // values when the file is missing or shorter than 160 bytes; saving writes
  // all 160 bytes or nothing (false, errno telling why).
  void LoadConfig();
  bool SaveConfig();

  // Adds the connections of a saved-connections image (connection records
  // one after the other; bytes where no record reads are skipped one by
  // one). A service already listed (discovered meanwhile, or saved twice)
  // stays one connection, which takes the saved user.
  void RestoreConnections(const uint8_t* records, size_t size);

  // Writes the saved-connections file whole (mode 0600: it holds user
  // records); false, with errno set, when it could not be written.
  bool WriteSavedConnections(const uint8_t* records, size_t size);
  // What a stop leaves for the next start: the records of the logged-in
  // connections when saving is on and there are any; otherwise no file, so
  // that connections closed since the last start are not restored. (The
  // start reads the file and leaves it, so that a crash does not lose it.)
  // False, with errno set and the old file kept, when the write failed.
  bool ReplaceSavedConnections(const uint8_t* records, size_t size);

  // The connection whose service address has the same type and bytes, with
  // a reference added for the caller, or null.
  KRTRemoteConnection* FindConnection(const KRTNetAddr* address) const;
  // Appends with a reference of the list's own; false after Shutdown. A
  // connection not entered by hand (flag 0) counts as discovered.
  bool AppendConnection(KRTRemoteConnection* connection);
  size_t GetConnectionCount() const;
  // Borrowed; valid while the caller holds the lock (a discovered service
  // may leave the list to give its place).
  KRTRemoteConnection* GetConnection(size_t index) const;
  // The list in order, each entry with a reference of the caller's.
  std::vector<KRTRef<KRTRemoteConnection>> GetConnections() const;

  // Starts the listeners on the UDP listening port.
  void StartListening();
  // Makes every listener look at the running flag and the listening port
  // again; they sleep until a datagram or this wakes them.
  void WakeListeners();
  bool IsRunning() const;
  // Stops the listeners, gives up every login in progress, disconnects every
  // logged-in service and waits for its thread, releases every connection
  // and waits for the listeners to end.
  void Shutdown();

  // A datagram a listener received: dispatched to the sender's connection,
  // or, when it announces a new service, made into a connection. `scopeId`
  // is the interface an IPv6 link-local sender is reached through.
  void HandleDatagram(const uint8_t* data, size_t size, const KRTNetAddr* sender, uint32_t scopeId);

  // How long Shutdown waits for the listeners to notice and end.
  static constexpr std::chrono::milliseconds kListenerEndLimit{2000};

  // The most discovered services, neither logged in nor entered by hand, the
  // list holds: far beyond a lab, and a bound on what any host of the LAN
  // can make this program hold and show. A new sender past it takes the
  // place in the list of the discovered service silent longest past the
  // silence rule (one not logging in, never entered by hand or restored),
  // which leaves it; where none is silent, its announcement is counted and
  // ignored. A service entered by hand or restored is never refused.
  static constexpr size_t kDiscoveredServiceLimit = 1024;
  // How many announcements of new services the limit has turned away; the
  // window polls it to say so.
  uint64_t GetIgnoredAnnouncementCount() const;
  // How many services have given their place in the list (the successor
  // takes the same index); the window polls it to let their rows go.
  uint64_t GetGivenUpCount() const;
  // Why a listener hears nothing (the first listener that cannot listen), or
  // a failure with error 0 while every listener listens. The window polls it.
  ListenFailure GetListenFailure() const;

 protected:
  ~KRTRemoteControl() override;

 private:
  friend class KRTRemoteControlUDPListeningThread;
  friend class RemoteControlTestAccess;

  static std::string ControllerFile(const char* name);
  // Unlocked look-up; the caller holds the lock.
  KRTRemoteConnection* FindLocked(const KRTNetAddr* address) const;
  // An address as the index's key: its type and bytes; empty for an address
  // that equals none (no address, or one of no known type).
  static std::string AddressKey(const KRTNetAddr* address);
  bool IsLocalAddress(const KRTNetAddr* address) const;
  // Whether the discovered services fill the list's room for them; the
  // caller holds the lock.
  bool IsDiscoveredListFullLocked() const;
  // Whether a new sender may be listed: room in the list, or a place to
  // give. Counts it as ignored otherwise.
  bool HasRoomForNewSender(const KRTNetAddr* sender);
  // Lists a connection made from an announcement, in the place of one given
  // up when the list is full; the service as listed meanwhile (by another
  // listener or the restore) when it is, with a reference of the caller's,
  // and null otherwise.
  KRTRef<KRTRemoteConnection> ListDiscovered(KRTRemoteConnection* fresh, const KRTNetAddr* sender);
  // Lists `successor` in the place of the silent longest, whose reference
  // goes to the caller, to be released after the lock; null, and nothing
  // listed, when none may go. The caller holds the lock.
  KRTRef<KRTRemoteConnection> GiveUpLongestSilentLocked(KRTRemoteConnection* successor);
  // The frame's length when the datagram is an announcement from another
  // machine (or from 127.0.0.1); 0 otherwise.
  size_t AnnouncementLength(const uint8_t* data, size_t size, const KRTNetAddr* sender) const;
  // A connection for a service heard for the first time from its
  // announcement of `length` bytes, or null when the record does not read.
  KRTRef<KRTRemoteConnection> NewDiscoveredConnection(const uint8_t* data, size_t length, const KRTNetAddr* sender,
                                                      uint32_t scopeId) const;
  // Reads the saved-connections file; restores when enabled.
  void RestoreSavedConnections();
  void AddRestoredConnection(KRTRemoteConnection* restored);
  // Starts the login of every connection not logging in already.
  void ConnectAll();
  // A wake event for a new listener, which WakeListeners signals, and the
  // listener's slot for ReportListening.
  std::shared_ptr<KRTWakeEvent> AddListenerWake(size_t* slot);
  // A listener's socket after each bind: a new failure goes to stderr at
  // once, and stands until that listener listens.
  void ReportListening(size_t slot, const ListenFailure& failure);

  std::vector<KRTRef<KRTNetIf>> localInterfaces;
  // Each connection with the key of its address (AddressKey), read once as
  // it is listed: a connection's address does not change after that.
  struct Listed {
    KRTRemoteConnection* connection;
    std::string key;
  };
  // A connection as the list holds it: with a reference of the list's own,
  // in the account of discovered services when it is one. The caller holds
  // the lock.
  Listed TakeInLocked(KRTRemoteConnection* connection);
  // Into the index, unless a connection of its address is listed already.
  void IndexLocked(const Listed& listed);
  std::vector<Listed> connections;
  // The same connections by address, the first listed of each. Every
  // datagram is looked up here: a scan of a lab's thousand connections, two
  // locks each, made the listener slower than a burst of announcements came
  // in.
  std::unordered_map<std::string, KRTRemoteConnection*> connectionsByAddress;
  // The discovered ones among them, as the limit reads them; shared with
  // their connections, which tell it of their changes.
  std::shared_ptr<DiscoveredServices> discovered;
  KRTRemoteControlSettings settings;
  uint8_t running = 0;
  uint64_t ignoredAnnouncements = 0;
  uint64_t givenUp = 0;
  // Shared with the listeners, which report their end after letting go of
  // their reference to this object.
  std::shared_ptr<KRTLiveThreads> listeners = std::make_shared<KRTLiveThreads>();
  std::vector<std::shared_ptr<KRTWakeEvent>> listenerWakes;
  std::vector<ListenFailure> listenFailures;  // one per listener slot
};
