#include "model/KRTUnit.h"

#include <vector>

#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"

struct KRTUnit::PTPDetails {
  double portStateTime = 0;
  uint32_t portStateValue = 0;
  std::vector<KRTDefClass*> peerAddresses;
  std::vector<KRTPTPUnicastControlledMaster*> controlledMasters;
  std::vector<KRTPTPUnicastSlave*> unicastSlaves;
};

KRTUnit::KRTUnit(const KRTNetAddr* macAddress, const KRTNetAddr* ipAddress,
                 uint32_t timeBetweenFailures, uint32_t timeToRecover)
    : KRTDefClass(kKRTClassUnit),
      macAddress(macAddress, this),
      ipAddress(ipAddress, this),
      timeBetweenFailures(timeBetweenFailures),
      timeToRecover(timeToRecover) {}

KRTUnit::~KRTUnit() {
  if (details) {
    KRTReleaseAll(details->controlledMasters);
    KRTReleaseAll(details->peerAddresses);
    KRTReleaseAll(details->unicastSlaves);
  }
  if (ntpServer) ntpServer->Release();
  if (ptpMaster) ptpMaster->Release();
}

KRTUnit::PTPDetails& KRTUnit::Details() {
  if (!details) details = std::make_unique<PTPDetails>();
  return *details;
}

KRTNetAddr* KRTUnit::GetMacAddress() const { return &macAddress; }
KRTNetAddr* KRTUnit::GetIPAddress() const { return &ipAddress; }

KRTNTPServer* KRTUnit::GetNTPServer() const {
  KRTLock hold(this);
  if (!ntpServer) ntpServer = new KRTNTPServer();
  return ntpServer;
}

KRTPTPMaster* KRTUnit::GetPTPMaster() const {
  KRTLock hold(this);
  if (!ptpMaster) ptpMaster = new KRTPTPMaster();
  return ptpMaster;
}

uint32_t KRTUnit::GetTimeBetweenFailures() const {
  KRTLock hold(this);
  return timeBetweenFailures;
}

void KRTUnit::SetTimeBetweenFailures(uint32_t seconds) {
  KRTLock hold(this);
  timeBetweenFailures = seconds;
}

uint32_t KRTUnit::GetTimeToRecover() const {
  KRTLock hold(this);
  return timeToRecover;
}

void KRTUnit::SetTimeToRecover(uint32_t seconds) {
  KRTLock hold(this);
  timeToRecover = seconds;
}

uint8_t KRTUnit::GetNtpDetailFlag() const {
  KRTLock hold(this);
  return ntpDetailFlag;
}

void KRTUnit::SetNtpDetailFlag(uint8_t value) {
  KRTLock hold(this);
  ntpDetailFlag = value;
}

int32_t KRTUnit::GetPortState() const {
  KRTLock hold(this);
  return portState;
}

void KRTUnit::SetPortState(int32_t value) {
  KRTLock hold(this);
  portState = value;
}

double KRTUnit::GetPortStateTime() const {
  KRTLock hold(this);
  return details ? details->portStateTime : 0;
}

void KRTUnit::SetPortStateTime(double seconds) {
  KRTLock hold(this);
  Details().portStateTime = seconds;
}

uint32_t KRTUnit::GetPortStateValue() const {
  KRTLock hold(this);
  return details ? details->portStateValue : 0;
}

void KRTUnit::SetPortStateValue(uint32_t value) {
  KRTLock hold(this);
  Details().portStateValue = value;
}

void KRTUnit::AddPeerAddress(KRTDefClass* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().peerAddresses.push_back(entry);
}

void KRTUnit::ClearPeerAddresses() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->peerAddresses);
}

size_t KRTUnit::GetPeerAddressCount() const {
  KRTLock hold(this);
  return details ? details->peerAddresses.size() : 0;
}

KRTDefClass* KRTUnit::GetPeerAddress(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->peerAddresses, index) : nullptr;
}

void KRTUnit::AddControlledMaster(KRTPTPUnicastControlledMaster* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().controlledMasters.push_back(entry);
}

void KRTUnit::ClearControlledMasters() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->controlledMasters);
}

size_t KRTUnit::GetControlledMasterCount() const {
  KRTLock hold(this);
  return details ? details->controlledMasters.size() : 0;
}

KRTPTPUnicastControlledMaster* KRTUnit::GetControlledMaster(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->controlledMasters, index) : nullptr;
}

void KRTUnit::AddUnicastSlave(KRTPTPUnicastSlave* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().unicastSlaves.push_back(entry);
}

void KRTUnit::ClearUnicastSlaves() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->unicastSlaves);
}

size_t KRTUnit::GetUnicastSlaveCount() const {
  KRTLock hold(this);
  return details ? details->unicastSlaves.size() : 0;
}

KRTPTPUnicastSlave* KRTUnit::GetUnicastSlave(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->unicastSlaves, index) : nullptr;
}
