#pragma once
// What the program says of what did not reach a service: the status bar's
// notice of a service that answers nothing while the user's commands wait,
// whatever its system takes (the program holds them, the connection stays),
// the notice of a service that asks faster than it reads (its requests past
// what the program keeps for it go unanswered), and the message when a
// connection ended before the user's commands reached it.
#include <cstdint>
#include <string>
#include <vector>

// How long a service answers nothing, while the user's commands wait for
// it, before the status bar names it.
constexpr int64_t kStalledNoticeMicros = 30'000'000;

struct ServiceSending {
  std::string service;  // as the user knows it: its address or name
  // How long it has answered nothing while commands waited: since its last
  // answer, or since the oldest of them went where that came later.
  int64_t stalledMicros = 0;
  // The user's commands that have not reached it (they wait in this
  // computer), and those its system holds unread.
  uint32_t commandsNotReached = 0;
  uint32_t commandsHeld = 0;
  uint64_t refusedRequests = 0;         // its requests left unanswered so far
  int64_t sinceLastRefusedMicros = -1;  // since the last of them; -1 for none
};

// How long after the last request left unanswered the status bar tells of
// it.
constexpr int64_t kRefusedNoticeMicros = 10'000'000;

// "Service 'lab7' has answered nothing for 45 s while your commands waited:
// 12001 commands are waiting here, 3904 in its system", naming the service silent longest ("... and 2
// more services have answered nothing ..."); "" while none has answered nothing
// for kStalledNoticeMicros with commands waiting.
std::string StalledServicesNotice(const std::vector<ServiceSending>& services);
// "Service 'lab7' asks faster than it reads: 5308 of its requests were not
// answered", naming the service that had one refused last, within
// kRefusedNoticeMicros; "" while none has.
std::string RefusedRequestsNotice(const std::vector<ServiceSending>& services);

// How a connection ended, as its message tells it: the user's commands that
// did not reach the service, those its system took that the service did not
// show it read (and of them, those the page shows carried out: their kind
// came back, maybe another controller's), and whether this computer ran out
// of memory.
struct ServiceEnding {
  std::string service;
  uint32_t notReached = 0;
  uint32_t takenUnread = 0;
  uint32_t shownCarriedOut = 0;
  bool outOfMemory = false;
};

// The message of a connection that ended before the user's commands reached
// the service, or were shown read, or for want of memory; "" when there is
// nothing to tell.
std::string ConnectionEndedText(const ServiceEnding& ending);

// The same for the connections the program's close ended, one message for
// them all.
std::string ConnectionsEndedText(const std::vector<ServiceEnding>& endings);
