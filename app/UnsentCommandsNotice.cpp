/*
 * Turns per-service sending counts into the status bar's notices and the message shown when
 * connections end. StalledServicesNotice and RefusedRequestsNotice each pick one service from the
 * list to name. The two ending functions join count phrases built by Commands, with singular and
 * plural worded apart. An empty result means there is nothing to show.
 */
#include "app/UnsentCommandsNotice.h"

namespace {

// Only exactly 1 is singular, so 0 reads "0 commands".
std::string Commands(uint32_t count) { return count == 1 ? "1 command" : std::to_string(count) + " commands"; }

// "12001 commands are waiting here, 3904 in its system", either part alone
// where the other is none.
std::string Waiting(uint32_t here, uint32_t held) {
  // The verb agrees with the first count named: the commands here when there are any, else those
  // held. For example, here 0 and held 1 give "1 command is waiting in its system".
  const uint32_t first = here > 0 ? here : held;
  std::string text = Commands(first) + (first == 1 ? " is waiting " : " are waiting ");
  if (here == 0) return text + "in its system";
  text += "here";
  if (held > 0) text += ", " + std::to_string(held) + " in its system";
  return text;
}

}  // namespace

std::string StalledServicesNotice(const std::vector<ServiceSending>& services) {
  const ServiceSending* longest = nullptr;
  size_t stalled = 0;
  for (const ServiceSending& sending : services) {
    // A service counts only with a command waiting and at least 30 s of silence. The comparison is
    // strict, so on a tie the earlier service in the list is named.
    if (sending.commandsNotReached + sending.commandsHeld == 0 || sending.stalledMicros < kStalledNoticeMicros)
      continue;
    ++stalled;
    if (!longest || sending.stalledMicros > longest->stalledMicros) longest = &sending;
  }
  if (!longest) return std::string();
  // The span counted is one in which the service answered nothing and the
  // commands waited: from its last answer, or from the oldest command's
  // going where that came later.
  const std::string waiting = std::to_string(longest->stalledMicros / 1'000'000) + " s while your commands waited: " +
                              Waiting(longest->commandsNotReached, longest->commandsHeld);
  if (stalled == 1) return "Service '" + longest->service + "' has answered nothing for " + waiting;
  // With three stalled, the longest is named and the rest read "2 more services".
  const std::string others = std::to_string(stalled - 1) + (stalled == 2 ? " more service" : " more services");
  return "Service '" + longest->service + "' and " + others + " have answered nothing; '" + longest->service +
         "' for " + waiting;
}

std::string RefusedRequestsNotice(const std::vector<ServiceSending>& services) {
  const ServiceSending* latest = nullptr;
  for (const ServiceSending& sending : services) {
    // -1 means nothing refused yet, and a refusal 10 s or more ago is left out. Of the rest, the
    // service with the most recent refusal is named.
    if (sending.refusedRequests == 0 || sending.sinceLastRefusedMicros < 0) continue;
    if (sending.sinceLastRefusedMicros >= kRefusedNoticeMicros) continue;
    if (!latest || sending.sinceLastRefusedMicros < latest->sinceLastRefusedMicros) latest = &sending;
  }
  if (!latest) return std::string();
  const std::string requests = latest->refusedRequests == 1
                                   ? "1 of its requests was"
                                   : std::to_string(latest->refusedRequests) + " of its requests were";
  return "Service '" + latest->service + "' asks faster than it reads: " + requests + " not answered";
}

std::string ConnectionEndedText(const ServiceEnding& ending) {
  std::string counts;
  if (ending.notReached > 0) counts += "\n" + Commands(ending.notReached) + " did not reach the service.";
  if (ending.takenUnread > 0) {
    const bool one = ending.takenUnread == 1;
    counts += "\n" + Commands(ending.takenUnread) + " reached the service, which did not show it read " +
              (one ? "it" : "them");
    // The page shows a command carried out once its kind came back, which
    // may have been another controller's: named, never left out.
    if (ending.shownCarriedOut > 0)
      counts += one ? " (the page shows it carried out)"
                    : " (of which " + std::to_string(ending.shownCarriedOut) + " the page shows carried out)";
    counts += std::string(":\n") + (one ? "it" : "they") + " may or may not be carried out.";
  }
  const std::string where = "The connection to\n'" + ending.service + "'\n";
  if (ending.outOfMemory)
    return where + "was ended: this computer has no memory left\nfor what the service sent." + counts;
  // Running out of memory is told even with no counts. Otherwise an ending with nothing to tell
  // gives "", so callers can skip it.
  if (counts.empty()) return std::string();
  return where +
         (ending.notReached > 0 ? "ended before everything reached the service:"
                                : "ended before the service showed it read everything:") +
         counts;
}

std::string ConnectionsEndedText(const std::vector<ServiceEnding>& endings) {
  std::string text;
  // Endings with nothing to tell are skipped, and the rest are joined by a blank line, so the text
  // never starts with a separator.
  for (const ServiceEnding& ending : endings) {
    const std::string one = ConnectionEndedText(ending);
    if (one.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += one;
  }
  return text;
}
