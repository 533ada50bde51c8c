#pragma once
#include <cstdint>
#include <vector>

#include "link/Dispatcher.h"
#include "model/HoldMember.h"
#include "model/KRTClassId.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordBlockView.h"
#include "model/RecordReader.h"

class KRTNetAddr;
class KRTRemoteConnection;

// A group or unit found in the model, held by a reference for as long as a
// step uses it: another thread may remove it from the model meanwhile.
struct KRTFoundUnit {
  KRTRef<KRTUnitGroup> group;
  KRTRef<KRTUnit> unit;
  // The address the frame named it by.
  uint64_t askedAddress = 0;
  explicit operator bool() const { return bool(unit); }
};

// What one dispatch works with: the payload, read strictly within the bytes
// the frame has, and the connection with its service's model.
class DispatchContext {
 public:
  DispatchContext(const uint8_t* frame, uint32_t frameLength, KRTRemoteConnection* connection,
                  KRTTransport transport);

  // ---- payload
  // Fixed fields: a false view, nothing consumed, when the frame ends first.
  RecordBlockView Take(uint32_t length) { return in.Take(length); }
  bool ReadU32(uint32_t& value);
  template <typename T>
  KRTRef<T> Read(KRTClassId classId) {
    return in.Read<T>(classId);
  }
  // A unit-group record, refused (consumed whole, no unit built) when its
  // unit count passes what the service may hold for a group of its id.
  KRTRef<KRTUnitGroup> ReadUnitGroupWithinLimit();
  // Up to `count` records of a class; stops at the first that is not there
  // (which consumed nothing, so trying on would find nothing either).
  template <typename T>
  std::vector<KRTRef<T>> ReadList(KRTClassId classId, uint32_t count) {
    std::vector<KRTRef<T>> list;
    for (uint32_t i = 0; i < count; ++i) {
      KRTRef<T> element = Read<T>(classId);
      if (!element) break;
      list.push_back(std::move(element));
    }
    return list;
  }

  // ---- model
  bool HasDaemon() const { return bool(daemon); }
  KRTDaemon& Daemon() const { return *daemon; }
  // The connection's role flag: set on every connection of the controller,
  // so the model only marks groups started and stopped.
  bool MarkOnly() const { return markOnly; }
  KRTRef<KRTUnitGroup> FindGroup(uint32_t id) const;
  // Reads a group id and finds its group.
  KRTRef<KRTUnitGroup> ReadGroup();
  // Reads a unit's MAC address record and finds the unit and its group;
  // with `kind` 0 or 1 only in a group of that kind.
  KRTFoundUnit ReadUnit(int32_t kind = -1);

  // ---- connection (never called while a model lock is held)
  void SetState(int32_t state);
  // A daemon record arrived: stamps an announcement's arrival (the TCP
  // stream's bytes are stamped as the connection thread reads them), raises
  // a lower state to "Online" and, over the TCP stream only, completes a
  // pending login, which starts without the groups of an earlier login.
  void NoteDaemonRecord();
  // The service answered the statistics request for group `id`.
  void NoteStatisticsAnswered(uint32_t id);
  void Queue(int32_t type, KRTDefClass* payload);
  // An answer to the service's request: one of a kind waits at a time.
  void Answer(int32_t type, KRTDefClass* payload);
  // An answer about `found` as the service asked about it: one waits per
  // unit as it named it, with a copy of the unit as it was asked about.
  void AnswerUnit(int32_t type, const KRTFoundUnit& found);
  // The answer for every group: merged into the one waiting, if any; else
  // the groups the model holds now, in list order.
  void AnswerAllGroups();

 private:
  // Empties the model's group list; the caller lets the groups go once no
  // lock is held.
  std::vector<KRTRef<KRTUnitGroup>> TakeEarlierGroups();

  const uint8_t* frame;
  uint32_t remaining;
  uint32_t position;
  RecordReader in;
  KRTRemoteConnection* connection;
  KRTTransport transport;
  KRTRef<KRTDaemon> daemon;
  bool markOnly = true;
};
