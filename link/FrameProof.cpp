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

// A whole frame's type and payload; type 0 when it is none.
struct Parsed {
  uint16_t type = 0;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
};
Parsed Parse(const uint8_t* frame, size_t length) {
  Parsed parsed;
  size_t total = length;
  if (CheckFrameHeader(frame, &parsed.type, &total) != kKRTStatusSuccess) return Parsed();
  parsed.payload = frame + kKRTFrameHeaderSize;
  parsed.length = uint32_t(total - kKRTFrameHeaderSize);
  return parsed;
}

}  // namespace

FrameAnswer ExpectedAnswer(const uint8_t* frame, size_t length) {
  const Parsed request = Parse(frame, length);
  const uint16_t answerType = AnswerTypeOf(request.type);
  if (answerType == 0) return {};
  // Unit answers name the unit by its address, the request does too.
  return {answerType, ObjectOf(answerType, request.payload, request.length)};
}

FrameAnswer CarryingOut(const uint8_t* frame, size_t length) {
  const Parsed command = Parse(frame, length);
  switch (command.type) {
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup:
      if (command.length < 4) return {};
      return {command.type, GetBigEndian(command.payload, 4)};
    default: return {};
  }
}

FrameAnswer AnswerOf(const uint8_t* frame, size_t length) {
  const Parsed answer = Parse(frame, length);
  switch (answer.type) {
    case kKRTMsgDaemonRecord:
    case kKRTMsgStatistics:
    case kKRTMsgNTPUnitDetails:
    case kKRTMsgPortStateCounts:
    case kKRTMsgPTPUnitDetails: return {answer.type, ObjectOf(answer.type, answer.payload, answer.length)};
    default: return {};
  }
}

