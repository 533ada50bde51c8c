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
    return connection.TakeNext(false, 0, true);
  }
  // Commands, statistics requests and answers waiting to be sent.
  static size_t Waiting(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.WaitingCount();
  }
  // The interface an IPv6 link-local service is reached through.
  static uint32_t ScopeId(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.scopeId;
  }
  // What the answers waiting hold, as their bound counts it.
  static size_t AnswerBytes(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.answers.Bytes();
  }
};
