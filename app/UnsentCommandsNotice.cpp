#include "app/UnsentCommandsNotice.h"

namespace {

std::string Commands(uint32_t count) { return count == 1 ? "1 command" : std::to_string(count) + " commands"; }

}  // namespace

std::string StalledServicesNotice(const std::vector<ServiceSending>& services) {
  const ServiceSending* longest = nullptr;
  size_t stalled = 0;
  for (const ServiceSending& sending : services) {
    if (sending.commandsWaiting == 0 || sending.stalledMicros < kStalledNoticeMicros) continue;
    ++stalled;
    if (!longest || sending.stalledMicros > longest->stalledMicros) longest = &sending;
  }
  if (!longest) return std::string();
  const std::string waiting = std::to_string(longest->stalledMicros / 1'000'000) +
                              " s: " + Commands(longest->commandsWaiting) +
                              (longest->commandsWaiting == 1 ? " is waiting" : " are waiting");
  if (stalled == 1) return "Service '" + longest->service + "' has read nothing for " + waiting;
  const std::string others = std::to_string(stalled - 1) + (stalled == 2 ? " more service" : " more services");
  return "Service '" + longest->service + "' and " + others + " have read nothing; '" + longest->service + "' for " +
         waiting;
}

std::string RefusedRequestsNotice(const std::vector<ServiceSending>& services) {
  const ServiceSending* latest = nullptr;
  for (const ServiceSending& sending : services) {
    if (sending.refusedRequests == 0 || sending.sinceLastRefusedMicros < 0) continue;
    if (sending.sinceLastRefusedMicros >= kRefusedNoticeMicros) continue;
    if (!latest || sending.sinceLastRefusedMicros < latest->sinceLastRefusedMicros) latest = &sending;
  }
  if (!latest) return std::string();
  const std::string requests =
      latest->refusedRequests == 1 ? "1 of its requests was" : std::to_string(latest->refusedRequests) +
                                                                   " of its requests were";
  return "Service '" + latest->service + "' asks faster than it reads: " + requests + " not answered";
}

std::string ConnectionEndedText(uint32_t unsentCommands, bool outOfMemory, const std::string& service) {
  const std::string where = "'" + service + "'";
  const std::string unsent =
      unsentCommands == 1 ? "1 command was not sent." : Commands(unsentCommands) + " were not sent.";
  if (outOfMemory) {
    std::string text =
        "The connection to\n" + where + "\nwas ended: this computer has no memory left\nfor what the service sent.";
    if (unsentCommands > 0) text += "\n" + unsent;
    return text;
  }
  if (unsentCommands == 0) return std::string();
  return "The connection to\n" + where + "\nended before everything was sent:\n" + unsent;
}

std::string ConnectionsEndedText(const std::vector<ServiceEnding>& endings) {
  std::string text;
  for (const ServiceEnding& ending : endings) {
    const std::string one = ConnectionEndedText(ending.unsentCommands, ending.outOfMemory, ending.service);
    if (one.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += one;
  }
  return text;
}
