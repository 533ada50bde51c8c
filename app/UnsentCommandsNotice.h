#pragma once
// What the program says of the user's commands that a service has not
// taken: the status bar's notice of a service that reads nothing while
// they wait (TCP holds them back, the connection stays), and the message
// when a connection ended before they were sent.
#include <cstdint>
#include <string>
#include <vector>

// How long a service reads nothing, while the user's commands wait for it,
// before the status bar names it.
constexpr int64_t kStalledNoticeMicros = 30'000'000;

struct ServiceSending {
  std::string service;        // as the user knows it: its address or name
  int64_t stalledMicros = 0;  // since it last took something while frames waited
  uint32_t commandsWaiting = 0;
};

// "Service 'lab7' has read nothing for 45 s: 15905 commands are waiting",
// naming the service silent longest ("... and 2 more services have read
// nothing ..."); "" while none has read nothing for kStalledNoticeMicros
// with commands waiting.
std::string StalledServicesNotice(const std::vector<ServiceSending>& services);

// The message of a connection that ended with the user's commands unsent,
// or for want of memory; "" when there is nothing to tell.
std::string ConnectionEndedText(uint32_t unsentCommands, bool outOfMemory, const std::string& service);
