/*
 * Routes one received frame to the step for its message type. The header is checked first, which
 * gives the type; a frame that did not come over TCP and is not a daemon record is dropped; the
 * type is looked up in a fixed table, and unlisted types are ignored. The chosen step runs on a
 * DispatchContext built over the frame, and only when that context has a daemon.
 */
#include "link/Dispatcher.h"

#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameHeader.h"

namespace {

using Step = void (*)(DispatchContext&);

// Pairs a message type with the step that handles it; steps take only the context built for the
// frame.
struct Reaction {
  uint16_t type;
  Step step;
};

// Login (0x7FA5) and user (0x7FB2) frames have no reaction, nor has any type
// not listed.
constexpr Reaction kReactions[] = {
    {kKRTMsgDisconnect, OnDisconnect},
    {kKRTMsgRequestAllUnitGroups, AnswerAllUnitGroups},
    {kKRTMsgUnitGroup, OnUnitGroup},
    {kKRTMsgRequestStatistics, AnswerStatistics},
    {kKRTMsgStatistics, OnStatistics},
    {kKRTMsgResetStatistics, OnResetStatistics},
    {kKRTMsgRequestNTPUnitDetails, AnswerNTPUnitDetails},
    {kKRTMsgNTPUnitDetails, OnNTPUnitDetails},
    {kKRTMsgRequestPortStateCounts, AnswerPortStateCounts},
    {kKRTMsgPortStateCounts, OnPortStateCounts},
    {kKRTMsgRequestPTPUnitDetails, AnswerPTPUnitDetails},
    {kKRTMsgPTPUnitDetails, OnPTPUnitDetails},
    {kKRTMsgDaemonRecord, OnDaemonRecord},
    {kKRTMsgRequestConfiguration, AnswerConfiguration},
    {kKRTMsgConfiguration, OnConfiguration},
    {kKRTMsgStartUnitGroup, OnGroupStarted},
    {kKRTMsgStopUnitGroup, OnGroupStopped},
    {kKRTMsgDeleteUnitGroup, OnGroupDeleted},
    {kKRTMsgLeapSecondApplied, OnLeapSecondApplied},
};

// Searches the table in order and returns the first match, or null for a type with no reaction.
Step FindStep(uint16_t type) {
  for (const Reaction& reaction : kReactions)
    if (reaction.type == type) return reaction.step;
  return nullptr;
}

}  // namespace

void DispatchFrame(const uint8_t* buffer, size_t length, KRTRemoteConnection* connection,
                   KRTTransport transport) {
  if (!connection) return;
  uint16_t type = 0;
  // Starts at the buffer's length; the header check may replace it with the frame's own length,
  // which then bounds the context.
  size_t total = length;
  if (CheckFrameHeader(buffer, &type, &total) != kKRTStatusSuccess) return;
  // The type is known only after the header check, so this filter cannot run earlier.
  if (transport != kKRTTransportTCP && type != kKRTMsgDaemonRecord) return;
  Step step = FindStep(type);
  if (!step) return;
  DispatchContext context(buffer, uint32_t(total), connection, transport);
  // A context without a daemon runs no step at all, so no step sees a frame before its daemon is
  // known.
  if (context.HasDaemon()) step(context);
}
