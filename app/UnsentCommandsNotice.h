#pragma once
// What the program says of the user's commands that a service has not
// read: the status bar's notice of a service that reads nothing while they
// wait (the program holds them, the connection stays), and the message
// when a connection ended before they reached it.
#include <cstdint>
#include <string>
#include <vector>

// How long a service reads nothing, while the user's commands wait for it,
// before the status bar names it.
constexpr int64_t kStalledNoticeMicros = 30'000'000;

struct ServiceSending {
  std::string service;        // as the user knows it: its address or name
  int64_t stalledMicros = 0;  // since it last showed it read something while frames waited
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

// The same for the connections the program's close ended, one message for
// them all.
struct ServiceEnding {
  std::string service;
  uint32_t unsentCommands = 0;
  bool outOfMemory = false;
};
std::string ConnectionsEndedText(const std::vector<ServiceEnding>& endings);
