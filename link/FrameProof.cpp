#include "link/FrameProof.h"

#include "link/FrameHeader.h"
#include "model/BigEndian.h"
#include "model/KRTClassId.h"
#include "model/RecordCodec.h"

namespace {

// The answer that proves a request or command of the program's read: only
// what the service sends the asker alone. A start, stop or delete it answers
// in kind, and it answers the requests for every group and for its
// configuration with groups and a configuration; but it sends the same bytes
// to relay another controller's start, stop, delete, group or configuration,
// so none of them tells that it read this program's frame. A group sent, a
// statistics reset and a configuration it answers to nobody.
uint16_t AnswerTypeOf(uint16_t type) {
  switch (type) {
    case kKRTMsgLogin: return kKRTMsgDaemonRecord;
    case kKRTMsgRequestStatistics: return kKRTMsgStatistics;
    case kKRTMsgRequestNTPUnitDetails: return kKRTMsgNTPUnitDetails;
    case kKRTMsgRequestPortStateCounts: return kKRTMsgPortStateCounts;
    case kKRTMsgRequestPTPUnitDetails: return kKRTMsgPTPUnitDetails;
    default: return 0;
  }
}

// FNV-1a over the fixed block of the address record at the payload's
// start: the unit both a details request and its answer name first.
uint64_t AddressRecordHash(const uint8_t* payload, uint32_t length) {
  const RecordBlockView block = PeekRecordBlock(payload, length, 0, kKRTClassNetAddr);
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t i = 0; block && i < block.Size(); ++i) {
    hash ^= block.GetU8(i);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The object an answer of `answerType` is about, read from the payload it
// or its request carries.
uint64_t ObjectOf(uint16_t answerType, const uint8_t* payload, uint32_t length) {
  switch (answerType) {
    case kKRTMsgNTPUnitDetails:
    case kKRTMsgPTPUnitDetails: return AddressRecordHash(payload, length);
    case kKRTMsgDaemonRecord: return 0;
    default: return length >= 4 ? GetBigEndian(payload, 4) : 0;  // a group's id
  }
}

// The type and payload of a whole frame; type 0 when it is none.
uint16_t Split(const uint8_t* frame, size_t length, const uint8_t** payload, uint32_t* payloadLength) {
  uint16_t type = 0;
  size_t total = length;
  if (CheckFrameHeader(frame, &type, &total) != kKRTStatusSuccess) return 0;
  *payload = frame + kKRTFrameHeaderSize;
  *payloadLength = uint32_t(total - kKRTFrameHeaderSize);
  return type;
}

}  // namespace

FrameAnswer ExpectedAnswer(const uint8_t* frame, size_t length) {
  const uint8_t* payload = nullptr;
  uint32_t payloadLength = 0;
  const uint16_t requestType = Split(frame, length, &payload, &payloadLength);
  const uint16_t answerType = AnswerTypeOf(requestType);
  if (answerType == 0) return {};
  // Unit answers name the unit by its address, the request does too.
  return {answerType, ObjectOf(answerType, payload, payloadLength)};
}

FrameAnswer CarryingOut(const uint8_t* frame, size_t length) {
  const uint8_t* payload = nullptr;
  uint32_t payloadLength = 0;
  const uint16_t type = Split(frame, length, &payload, &payloadLength);
  switch (type) {
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup:
      if (payloadLength < 4) return {};
      return {type, GetBigEndian(payload, 4)};
    default: return {};
  }
}

FrameAnswer AnswerOf(const uint8_t* frame, size_t length) {
  const uint8_t* payload = nullptr;
  uint32_t payloadLength = 0;
  const uint16_t type = Split(frame, length, &payload, &payloadLength);
  switch (type) {
    case kKRTMsgDaemonRecord:
    case kKRTMsgStatistics:
    case kKRTMsgNTPUnitDetails:
    case kKRTMsgPortStateCounts:
    case kKRTMsgPTPUnitDetails: return {type, ObjectOf(type, payload, payloadLength)};
    default: return {};
  }
}

