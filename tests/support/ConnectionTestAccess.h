#pragma once
// What the tests, the test service and the benchmarks read of a connection's
// queues that the program reads only on its connection thread: a friend of
// KRTRemoteConnection, kept out of the program.
#include <cstddef>
#include <cstdint>

#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"

struct ConnectionTestAccess {
  // The next command, statistics request or answer, whatever the
  // statistics allowance and not counted as sent, with its reference: for
  // whoever takes what a connection would send without its thread (the test
  // service answers through its own connection objects).
  static KRTRemoteControlPendingCmd* TakeNext(KRTRemoteConnection& connection) {
    return connection.TakeNext(false, 0).command;
  }
  // What the connection thread would send next, its statistics request
  // counted as sent at `streamAt`; with its reference.
  static KRTRemoteControlPendingCmd* TakeToSend(KRTRemoteConnection& connection, uint64_t streamAt = 0) {
    return connection.TakeNext(true, streamAt).command;
  }
  // A probe: a statistics request whatever the allowance.
  static KRTRemoteControlPendingCmd* TakeProbe(KRTRemoteConnection& connection, uint64_t streamAt = 0) {
    return connection.TakeProbe(streamAt);
  }
  // How far the service proved it read, as the connection thread tells it.
  static void NoteProvenRead(KRTRemoteConnection& connection, uint64_t offset) {
    connection.NoteFlow(offset, 0, 0);
  }
  static bool IsLateStatisticsAnswer(const KRTRemoteConnection& connection, uint32_t id) {
    return connection.IsLateStatisticsAnswer(id);
  }
  // Commands, statistics requests and answers waiting to be sent.
  static size_t Waiting(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.queues.Waiting();
  }
  // The interface an IPv6 link-local service is reached through.
  static uint32_t ScopeId(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.scopeId;
  }
  // What the answers waiting hold, as their bound counts it.
  static size_t AnswerBytes(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.queues.AnswerBytes();
  }
  // The service's requests refused since the connection was made: their
  // answers would have passed the answers' bound.
  static uint64_t RefusedRequests(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.queues.RefusedRequests();
  }
};
