#pragma once

class DispatchContext;

// One step per message type the dispatcher reacts to.

// Reports of the service about its groups.
void OnUnitGroup(DispatchContext& context);           // 0x7FA8
void OnStatistics(DispatchContext& context);          // 0x7FAA
void OnResetStatistics(DispatchContext& context);     // 0x7FAB
void OnPortStateCounts(DispatchContext& context);     // 0x7FAF
void OnGroupStarted(DispatchContext& context);        // 0x7FB6
void OnGroupStopped(DispatchContext& context);        // 0x7FB7
void OnGroupDeleted(DispatchContext& context);        // 0x7FB8
void OnLeapSecondApplied(DispatchContext& context);   // 0x7FB9

// Reports about single units.
void OnNTPUnitDetails(DispatchContext& context);      // 0x7FAD
void OnPTPUnitDetails(DispatchContext& context);      // 0x7FB1

// The service itself and the connection.
void OnDisconnect(DispatchContext& context);          // 0x7FA6
void OnDaemonRecord(DispatchContext& context);        // 0x7FB3
void OnConfiguration(DispatchContext& context);       // 0x7FB5

// Requests from a peer, answered from the model.
void AnswerAllUnitGroups(DispatchContext& context);   // 0x7FA7
void AnswerStatistics(DispatchContext& context);      // 0x7FA9
void AnswerNTPUnitDetails(DispatchContext& context);  // 0x7FAC
void AnswerPortStateCounts(DispatchContext& context); // 0x7FAE
void AnswerPTPUnitDetails(DispatchContext& context);  // 0x7FB0
void AnswerConfiguration(DispatchContext& context);   // 0x7FB4
