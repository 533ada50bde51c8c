#pragma once
#include <cstdint>

class KRTDaemon;
class RecordBlock;
class RecordBlockView;

// The 180-byte block that carries a service's settings: the head of a
// configuration frame and the whole of the service's "config.krtc".
//   0 anonymous login   1 periodic announcements   4/6 UDP source/destination
//   port   8 TCP port   12/18/24 MAC limits (lowest, default, highest)
//   30/34/38 IPv4 limits   42/58/74 IPv6 limits   90 statistics to stdout
//   91 statistics to file   92 statistics interval (s)   96 statistics file
//   name (64 bytes)   160 user records that follow   162 interface records
//   that follow; every other byte zero.
constexpr uint32_t kDaemonConfigBlockSize = 180;

// Fills the (zeroed) block from the daemon's settings. The caller holds the
// daemon's lock so that the block shows one consistent state.
void WriteDaemonConfigBlock(const KRTDaemon& daemon, RecordBlock block, uint16_t userCount,
                            uint16_t interfaceCount);

// Takes the settings of a block into the daemon; the limit addresses are
// overwritten in place. The caller holds the daemon's lock.
void ApplyDaemonConfigBlock(KRTDaemon& daemon, const RecordBlockView& block);

uint16_t GetConfigUserCount(const RecordBlockView& block);
uint16_t GetConfigInterfaceCount(const RecordBlockView& block);
