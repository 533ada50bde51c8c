/*
 * Fills a working copy from the service's model. The constructor gives each of the nine limits an
 * address object of its own family. LoadWorkingCopy then copies the model's settings into those
 * same objects and builds fresh copies of users and interfaces under one hold of the model's lock.
 * LimitType and ModelLimitAddress both map a LimitIndex, so both follow the enum's order.
 */
#include "prefs/ServiceWorkingCopy.h"

#include "model/KRTDaemon.h"

KRTNetAddr* ModelLimitAddress(const KRTDaemon& model, int limit) {
  switch (limit) {
    case kMinMacLimit: return model.GetMinMacAddress();
    case kDefaultMacLimit: return model.GetDefaultMacAddress();
    case kMaxMacLimit: return model.GetMaxMacAddress();
    case kMinIPv4Limit: return model.GetMinIPv4Address();
    case kDefaultIPv4Limit: return model.GetDefaultIPv4Address();
    case kMaxIPv4Limit: return model.GetMaxIPv4Address();
    case kMinIPv6Limit: return model.GetMinIPv6Address();
    case kDefaultIPv6Limit: return model.GetDefaultIPv6Address();
    // Any index past kDefaultIPv6Limit, kLimitCount included, falls to the model's maximum IPv6
    // address.
    default: return model.GetMaxIPv6Address();
  }
}

KRTAddressType LimitType(int limit) {
  // The families follow the enum's ranges: 0 to 2 are MAC, 3 to 5 IPv4, 6 and up IPv6. For
  // example, limit 4 is not below 3 but is below 6, so it is IPv4.
  if (limit < kMinIPv4Limit) return kKRTAddrMAC;
  return limit < kMinIPv6Limit ? kKRTAddrIPv4 : kKRTAddrIPv6;
}

ServiceWorkingCopy::ServiceWorkingCopy() {
  for (int i = 0; i < kLimitCount; ++i) limits[size_t(i)] = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(LimitType(i)));
}

void LoadWorkingCopy(KRTDaemon& model, ServiceWorkingCopy& copy) {
  UserList users;
  InterfaceList interfaces;
  {
    KRTLock hold(&model);
    copy.anonymousLogin = model.GetAnonymousLogin();
    copy.announcements = model.GetPeriodicAnnouncements();
    copy.udpSourcePort = model.GetUdpSourcePort();
    copy.udpDestinationPort = model.GetUdpDestinationPort();
    copy.tcpPort = model.GetTcpPort();
    for (int i = 0; i < kLimitCount; ++i) copy.limits[size_t(i)]->Assign(ModelLimitAddress(model, i));
    copy.statisticsToStdout = model.GetStatisticsToStdout();
    copy.statisticsToFile = model.GetStatisticsToFile();
    copy.statisticsInterval = model.GetStatisticsInterval();
    copy.statisticsFile = model.GetStatisticsFile();
    // SortUsers reorders the model's own list before it is read, so the copied users arrive in
    // that sorted order.
    model.SortUsers();
    users.reserve(model.GetUserCount());
    // Each user is copied into a new object, so edits on the page do not reach the model's users
    // before OK.
    for (size_t i = 0; i < model.GetUserCount(); ++i)
      users.push_back(KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(*model.GetUser(i))));
    interfaces.reserve(model.GetInterfaceCount());
    for (size_t i = 0; i < model.GetInterfaceCount(); ++i)
      interfaces.push_back(KRTRef<KRTNetIf>::Adopt(new KRTNetIf(*model.GetInterface(i))));
  }
  // The former copies are released outside the model's lock.
  copy.users.swap(users);
  copy.interfaces.swap(interfaces);
}
