#pragma once
// Which answer of the service proves that it read a frame of the program's,
// and what a frame the service sent answers: both read from the frames'
// bytes, so that the connection thread matches them without the model.
#include <cstddef>
#include <cstdint>

// An answer as the matching sees it: its message type and the object it is
// about (a group's id, a hash of a unit's address record, 0 for the
// service itself).
struct FrameAnswer {
  uint16_t type = 0;
  uint64_t object = 0;
  explicit operator bool() const { return type != 0; }
};

// The answer that proves the service read `frame` (`length` bytes, a frame
// the program built: a command or a request of its own, never an answer to
// the service's); none for a frame the service does not answer.
FrameAnswer ExpectedAnswer(const uint8_t* frame, size_t length);
// What `frame`, received from the service, answers; none for a frame that
// proves nothing of the program's read (link/FrameProof.cpp says which).
FrameAnswer AnswerOf(const uint8_t* frame, size_t length);
// A start, stop or delete of a group: the frame, whether the program's or
// the service's, as its type and the group's id; none for any other. The
// service answers each in kind, and relays another controller's the same:
// one that matches a command of the program's on its way shows the user
// that command carried out, though it proves nothing read.
FrameAnswer CarryingOut(const uint8_t* frame, size_t length);
