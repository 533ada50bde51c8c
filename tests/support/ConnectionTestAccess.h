#pragma once
// What the tests, the test service and the benchmarks read of a connection's
// queues that the program reads only on its connection thread: a friend of
// KRTRemoteConnection, kept out of the program.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "link/KRTRemoteConnection.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

struct ConnectionTestAccess {
  // The next command, statistics request or answer, with its reference, as
  // a queue is emptied: a statistics request taken so is forgotten (its
  // group may be asked again). For whoever takes what a connection would
  // send without its thread (the test service answers through its own
  // connection objects).
  static KRTRemoteControlPendingCmd* TakeNext(KRTRemoteConnection& connection) {
    for (;;) {
      ConnectionQueues::Next next;
      {
        KRTLock hold(&connection);
        ConnectionQueues& queues = connection.queues;
        if (!queues.FifoEmpty() || queues.Statistics().Waiting() > 0) return queues.DropOne();
        next = queues.Take(false, std::chrono::steady_clock::now(), 0);  // an answer, if any
      }
      if (!next) return nullptr;
      if (next.command) return next.command;
      // A group of the answer for every group, found as it leaves.
      KRTRef<KRTUnitGroup> group;
      if (KRTDaemon* model = connection.GetDaemon()) {
        KRTLock hold(model);
        group = KRTRef<KRTUnitGroup>::Share(model->FindUnitGroupById(next.groupId));
      }
      if (group) return new KRTRemoteControlPendingCmd(kKRTMsgUnitGroup, group.get());
    }
  }
  // What the connection thread would send next, its statistics request
  // counted as sent at `streamAt`; with its reference.
  static KRTRemoteControlPendingCmd* TakeToSend(KRTRemoteConnection& connection, uint64_t streamAt = 0) {
    return connection.TakeNext(true, streamAt).command;
  }
  // A probe about `heldGroup`.
  static KRTRemoteControlPendingCmd* TakeProbe(KRTRemoteConnection& connection, uint32_t heldGroup) {
    return connection.TakeProbe(heldGroup);
  }
  // How far the service proved it read, as the connection thread tells it.
  static void NoteProvenRead(KRTRemoteConnection& connection, uint64_t offset) {
    connection.NoteFlow(offset, 0, 0);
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
