/*
 * Gives every model class a fixed numeric tag. The tag is stored in each object record, so
 * changing a value here changes the records written and how the stored ones are read.
 */
#pragma once
#include <cstdint>

// Type tag of every model class; also the second byte of its object record.
enum KRTClassId : int32_t {
  kKRTClassNetAddr = 0,
  kKRTClassNetIf = 1,
  kKRTClassSock = 2,
  kKRTClassFailSimParams = 3,
  kKRTClassDateSimParams = 4,
  kKRTClassVLANSimParams = 5,
  kKRTClassNTPParams = 6,
  kKRTClassPTPParams = 7,
  kKRTClassPTPUnicastParams = 8,
  kKRTClassPTPProfileParams = 9,
  kKRTClassStats = 10,
  kKRTClassNTPServer = 11,
  kKRTClassPTPUnicastSlave = 12,
  kKRTClassPTPMaster = 13,
  kKRTClassPTPUnicastControlledMaster = 14,
  // Values 15 to 17 are left unassigned, and the numbering jumps from 14 to 18.
  kKRTClassDaemon = 18,
  kKRTClassUnit = 19,
  kKRTClassUnitGroup = 20,
  kKRTClassRemoteControlPendingCmd = 21,
  kKRTClassRemoteUser = 22,
  kKRTClassRemoteConnection = 23,
  kKRTClassRemoteControl = 24,
  kKRTClassRemoteControlUDPListeningThread = 32,
  kKRTClassRemoteControlTCPRemoteConnectionThread = 34,
};
