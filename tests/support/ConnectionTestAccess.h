#pragma once
// What the tests, the test service and the benchmarks read of a connection's
// queues that the program reads only on its connection thread: a friend of
// KRTRemoteConnection and of its ConnectionOutgoing, kept out of the program.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/ConnectionAccess.h"
#include "link/ConnectionOutgoing.h"
#include "link/FlowClock.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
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
        ConnectionQueues& queues = connection.outgoing.queues;
        if (!queues.FifoEmpty() || queues.Statistics().Waiting() > 0) return queues.DropOne();
        // No statistics request waits: an answer, if any.
        next = queues.Take(ConnectionQueues::Let(), FlowClock::Now());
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
  // The connection's queues and the account of its sending, as its thread
  // reaches them.
  static ConnectionOutgoing& Outgoing(KRTRemoteConnection& connection) { return connection.outgoing; }
  // What the connection thread would send next; with its reference.
  static KRTRemoteControlPendingCmd* TakeToSend(KRTRemoteConnection& connection) {
    return connection.outgoing.TakeNext(ConnectionQueues::Let(), FlowClock::Now(), ShareDaemon(&connection).get())
        .command;
  }
  // The statistics requests of `ids` read past unanswered, or late, as the
  // connection thread tells it.
  static void AskStatisticsAgain(KRTRemoteConnection& connection, const std::vector<uint32_t>& ids) {
    connection.outgoing.AskStatisticsAgain(ids);
  }
  // Whether a statistics request for group `id` may be queued: none waits
  // or is on its way that the connection thread has not given up.
  static bool MayAskStatistics(const KRTRemoteConnection& connection, uint32_t id) {
    KRTLock hold(&connection);
    return connection.outgoing.queues.Statistics().MayQueue(id);
  }
  // Wakes the connection thread, as a queued command does: it looks at the
  // flow's clock again.
  static void Wake(KRTRemoteConnection& connection) { connection.wake.Signal(); }
  // The descriptor the connection thread is woken through; -1 for none.
  static int WakeHandle(const KRTRemoteConnection& connection) { return connection.wake.GetHandle(); }
  // Commands, statistics requests and answers waiting to be sent.
  static size_t Waiting(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.outgoing.queues.Waiting();
  }
  // The interface an IPv6 link-local service is reached through.
  static uint32_t ScopeId(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.scopeId;
  }
  // What the answers about single objects waiting count, as their bound
  // counts them.
  static size_t AnswerBytes(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.outgoing.queues.answers.ObjectAnswerBytes();
  }
  // The answers waiting, each answer for every group as one.
  static size_t AnswersWaiting(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.outgoing.queues.answers.Waiting();
  }
  // The service's requests refused since the connection was made: their
  // answers would have passed the answers' bound.
  static uint64_t RefusedRequests(const KRTRemoteConnection& connection) {
    KRTLock hold(&connection);
    return connection.outgoing.queues.RefusedRequests();
  }
};
