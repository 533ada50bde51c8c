// How a connection's sending stands and how it ends: the commands that
// could not be built, the thread's account after each pass, the goodbye's
// deadline and what the last connection thread left unsent.
#include <algorithm>
#include <utility>

#include "link/ConnectionOutgoing.h"
#include "model/KRTDefClass.h"

void ConnectionOutgoing::NoteUnsentCommand(int32_t type, bool usersCommand) {
  KRTLock hold(&connection);
  ++unsentCommands.count;
  unsentCommands.lastType = type;
  if (usersCommand) ++unsentUserCommands;
}

ConnectionOutgoing::UnsentCommands ConnectionOutgoing::TakeUnsentCommands() {
  KRTLock hold(&connection);
  unsentUserCommands = 0;  // told
  return std::exchange(unsentCommands, UnsentCommands());
}

void ConnectionOutgoing::NoteFlow(int64_t readingNothingSinceMicros, uint32_t notTaken, uint32_t takenUnread) {
  KRTLock hold(&connection);
  sendStanding.stalledSinceMicros = readingNothingSinceMicros;
  sendStanding.commandsNotReached = notTaken;
  sendStanding.commandsHeld = takenUnread;
}

ConnectionOutgoing::SendStanding ConnectionOutgoing::GetSendStanding() const {
  KRTLock hold(&connection);
  SendStanding standing = sendStanding;
  standing.commandsNotReached += queues.UserCommands();
  standing.refusedRequests = queues.RefusedRequests();
  standing.lastRefusedMicros = lastRefusedMicros;
  return standing;
}

void ConnectionOutgoing::NoteEnding(uint32_t notTaken, uint32_t takenUnread, uint32_t shownCarriedOut,
                                    bool outOfMemory) {
  KRTLock hold(&connection);
  ending.notReached += notTaken + queues.UserCommands();
  ending.takenUnread += takenUnread;
  ending.shownCarriedOut += shownCarriedOut;
  ending.outOfMemory = ending.outOfMemory || outOfMemory;
  // The user's commands that could not be built go with the connection
  // too: no page is left to tell of them.
  ending.notReached += std::exchange(unsentUserCommands, 0u);
  unsentCommands = UnsentCommands();
}

ConnectionOutgoing::Ending ConnectionOutgoing::TakeEnding() {
  KRTLock hold(&connection);
  return std::exchange(ending, Ending());
}

void ConnectionOutgoing::EndBy(time_point deadline) {
  KRTLock hold(&connection);
  endBy = std::min(endBy, deadline);
}

ConnectionOutgoing::time_point ConnectionOutgoing::EndingDue() const {
  KRTLock hold(&connection);
  return goodbyeQueued ? endBy : time_point::max();
}

bool ConnectionOutgoing::GoodbyeQueued() const {
  KRTLock hold(&connection);
  return goodbyeQueued;
}
