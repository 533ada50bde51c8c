#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/KRTDefClass.h"
#include "model/KRTNetAddr.h"

class KRTNTPServer;
class KRTPTPMaster;
class KRTPTPUnicastControlledMaster;
class KRTPTPUnicastSlave;

// One simulated NTP client or PTP node of a service: its two addresses, its
// failure times and the live data the service reports about it. A unit holds
// no reference to its group.
//
// A group may hold a million units: a unit is one allocation, its two
// addresses inside it (a reference to one of them keeps the unit alive), and
// what the service reports about it (NTP server, PTP master, PTP lists) is
// made when it is first asked for, which happens for the few units shown.
// Units made together (a group's) share blocks of memory (NewBatch), each
// block freed with the last of its units.
class KRTUnit : public KRTDefClass {
 public:
  // Copies both addresses into objects of its own; null gives IPv4 0.0.0.0.
  KRTUnit(const KRTNetAddr* macAddress, const KRTNetAddr* ipAddress, uint32_t timeBetweenFailures,
          uint32_t timeToRecover);

  // A unit of its own allocation, or one in a block of `Batch`.
  static void* operator new(size_t size);
  static void operator delete(void* pointer);

  // Room for up to `count` units made one after the other with Make, in
  // blocks of memory shared by the units each holds (a block goes with its
  // last unit). A batch gone before all its units were made gives the rest
  // of its room back.
  class Batch {
   public:
    explicit Batch(size_t count);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // As the constructor; throws std::bad_alloc when no block could be had.
    KRTUnit* Make(const KRTNetAddr* macAddress, const KRTNetAddr* ipAddress, uint32_t timeBetweenFailures,
                  uint32_t timeToRecover);

   private:
    friend class KRTUnit;
    struct Block;
    size_t left;
    Block* block = nullptr;
  };

  // A unit of its own allocation with this one's addresses, failure times
  // and what the service reported of it (NTP server, PTP block, master and
  // lists, their entries shared), as they stand now: an answer about the
  // unit carries it as it was asked about, whatever moves the unit's group
  // before the answer leaves.
  KRTUnit* NewCopy() const;

  // Borrowed, never null; the editor assigns new addresses into them.
  KRTNetAddr* GetMacAddress() const;
  KRTNetAddr* GetIPAddress() const;
  // Borrowed, never null: made, with their default values, on first call.
  KRTNTPServer* GetNTPServer() const;
  KRTPTPMaster* GetPTPMaster() const;

  uint32_t GetTimeBetweenFailures() const;
  void SetTimeBetweenFailures(uint32_t seconds);
  uint32_t GetTimeToRecover() const;
  void SetTimeToRecover(uint32_t seconds);
  uint8_t GetNtpDetailFlag() const;
  void SetNtpDetailFlag(uint8_t value);
  // 0 Initializing .. 8 Slave, as the service numbers them.
  int32_t GetPortState() const;
  void SetPortState(int32_t value);
  double GetPortStateTime() const;
  void SetPortStateTime(double seconds);
  uint32_t GetPortStateValue() const;
  void SetPortStateValue(uint32_t value);

  // Unicast masters this unit negotiates with: entries of the group's unicast
  // master list (addresses or controlled masters), shared with it.
  // Add takes over the caller's reference; null is ignored.
  void AddPeerAddress(KRTDefClass* entry);
  void ClearPeerAddresses();
  size_t GetPeerAddressCount() const;
  KRTDefClass* GetPeerAddress(size_t index) const;  // borrowed, null past the end

  // Replaced whole by each PTP details reply: Clear, then Add (taking over
  // the caller's reference). Readers hold Lock() across a pass.
  void AddControlledMaster(KRTPTPUnicastControlledMaster* entry);
  void ClearControlledMasters();
  size_t GetControlledMasterCount() const;
  KRTPTPUnicastControlledMaster* GetControlledMaster(size_t index) const;
  void AddUnicastSlave(KRTPTPUnicastSlave* entry);
  void ClearUnicastSlaves();
  size_t GetUnicastSlaveCount() const;
  KRTPTPUnicastSlave* GetUnicastSlave(size_t index) const;

 protected:
  ~KRTUnit() override;

 private:
  struct PTPDetails;
  // Unlocked; creates the details on first use.
  PTPDetails& Details();

  class OwnedAddress final : public KRTNetAddr {
   public:
    OwnedAddress(const KRTNetAddr* from, const KRTDefClass* owner) : KRTNetAddr(from, owner) {}
    ~OwnedAddress() override = default;
  };

  mutable OwnedAddress macAddress;
  mutable OwnedAddress ipAddress;
  mutable KRTNTPServer* ntpServer = nullptr;
  mutable KRTPTPMaster* ptpMaster = nullptr;
  uint32_t timeBetweenFailures;
  uint32_t timeToRecover;
  int32_t portState = 2;  // Disabled
  uint8_t ntpDetailFlag = 0;
  // The PTP details and lists are made on first use: a group may hold a
  // million units, most of which never get any.
  std::unique_ptr<PTPDetails> details;
};
