/*
 * Moves a daemon's settings into and out of the fixed-offset settings block, one routine each way.
 * Both walk the same kLimits table, so the nine limit addresses are placed by one list of offsets,
 * kinds and getters.
 */
#include "model/DaemonConfigBlock.h"

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"

namespace {

// The name field covers bytes 96 to 159 and ends where the user count begins.
constexpr uint32_t kFileNameOffset = 96;
constexpr uint32_t kFileNameWidth = 64;
constexpr uint32_t kUserCountOffset = 160;
constexpr uint32_t kInterfaceCountOffset = 162;

// Where each limit address sits, with the kind of address the field holds.
struct LimitField {
  uint32_t offset;
  int32_t type;
  KRTNetAddr* (KRTDaemon::*get)() const;
};

// Offsets step by 6 for MAC, 4 for IPv4 and 16 for IPv6 (42+16=58, 58+16=74). The last field
// therefore ends at 90, where the statistics flags begin.
constexpr LimitField kLimits[] = {
    {12, kKRTAddrMAC, &KRTDaemon::GetMinMacAddress},
    {18, kKRTAddrMAC, &KRTDaemon::GetDefaultMacAddress},
    {24, kKRTAddrMAC, &KRTDaemon::GetMaxMacAddress},
    {30, kKRTAddrIPv4, &KRTDaemon::GetMinIPv4Address},
    {34, kKRTAddrIPv4, &KRTDaemon::GetDefaultIPv4Address},
    {38, kKRTAddrIPv4, &KRTDaemon::GetMaxIPv4Address},
    {42, kKRTAddrIPv6, &KRTDaemon::GetMinIPv6Address},
    {58, kKRTAddrIPv6, &KRTDaemon::GetDefaultIPv6Address},
    {74, kKRTAddrIPv6, &KRTDaemon::GetMaxIPv6Address},
};

}  // namespace

void WriteDaemonConfigBlock(const KRTDaemon& daemon, RecordBlock block, uint16_t userCount,
                            uint16_t interfaceCount) {
  block.PutFlag(0, daemon.GetAnonymousLogin());
  block.PutFlag(1, daemon.GetPeriodicAnnouncements());
  block.PutU16(4, daemon.GetUdpSourcePort());
  block.PutU16(6, daemon.GetUdpDestinationPort());
  block.PutU16(8, daemon.GetTcpPort());
  for (const LimitField& limit : kLimits) {
    // Read whole into room for any address, so an address of another kind
    // cannot spill into the next field; the field takes its own width.
    uint8_t raw[16] = {};
    (daemon.*limit.get)()->GetRaw(raw);
    block.PutBytes(limit.offset, raw, uint32_t(KRTNetAddr::ByteWidth(limit.type)));
  }
  block.PutFlag(90, daemon.GetStatisticsToStdout());
  block.PutFlag(91, daemon.GetStatisticsToFile());
  block.PutU32(92, daemon.GetStatisticsInterval());
  block.PutText(kFileNameOffset, kFileNameWidth, daemon.GetStatisticsFile());
  block.PutU16(kUserCountOffset, userCount);
  block.PutU16(kInterfaceCountOffset, interfaceCount);
}

void ApplyDaemonConfigBlock(KRTDaemon& daemon, const RecordBlockView& block) {
  daemon.SetAnonymousLogin(block.GetFlag(0));
  daemon.SetPeriodicAnnouncements(block.GetFlag(1));
  daemon.SetUdpSourcePort(block.GetU16(4));
  daemon.SetUdpDestinationPort(block.GetU16(6));
  daemon.SetTcpPort(block.GetU16(8));
  for (const LimitField& limit : kLimits) {
    uint8_t raw[16] = {};
    // Only the field's own width is copied, and the rest of raw stays zero. SetRaw then takes it
    // with the field's kind.
    block.GetBytes(limit.offset, raw, uint32_t(KRTNetAddr::ByteWidth(limit.type)));
    (daemon.*limit.get)()->SetRaw(raw, limit.type);
  }
  daemon.SetStatisticsToStdout(block.GetFlag(90));
  daemon.SetStatisticsToFile(block.GetFlag(91));
  daemon.SetStatisticsInterval(block.GetU32(92));
  daemon.SetStatisticsFile(block.GetText(kFileNameOffset, kFileNameWidth));
}

// ApplyDaemonConfigBlock never reads bytes 160 and 162. The caller reads them here to learn how
// many user and interface records follow the block.
uint16_t GetConfigUserCount(const RecordBlockView& block) { return block.GetU16(kUserCountOffset); }

uint16_t GetConfigInterfaceCount(const RecordBlockView& block) { return block.GetU16(kInterfaceCountOffset); }
