#pragma once
#include <cstddef>
#include <cstdint>

// Key material: bytes from the kernel's random source (getrandom), never from
// a seeded pseudo-random generator.
void KRTRandomBytes(uint8_t* out, size_t length);

// The per-unit failure-time draw: from + r mod (to - from) when from < to,
// else to. r comes from one generator seeded once at start; a draw needs no
// secrecy, only spread.
uint32_t KRTDrawFailureTime(uint32_t from, uint32_t to);
