/*
 * Pairs each model class id with the record class that writes and reads it, and exposes the
 * table's length for the codec's registry.
 */
#include "model/records/ModelRecords.h"

const ModelRecord kModelRecords[] = {
    {kKRTClassNetAddr, &kNetAddrRecord},
    {kKRTClassNetIf, &kNetIfRecord},
    {kKRTClassFailSimParams, &kFailSimRecord},
    {kKRTClassDateSimParams, &kDateSimRecord},
    {kKRTClassVLANSimParams, &kVLANSimRecord},
    {kKRTClassNTPParams, &kNTPParamsRecord},
    {kKRTClassPTPParams, &kPTPParamsRecord},
    {kKRTClassPTPUnicastParams, &kPTPUnicastRecord},
    {kKRTClassPTPProfileParams, &kPTPProfileRecord},
    {kKRTClassStats, &kStatsRecord},
    {kKRTClassNTPServer, &kNTPServerRecord},
    {kKRTClassPTPUnicastSlave, &kPTPUnicastSlaveRecord},
    {kKRTClassPTPMaster, &kPTPMasterRecord},
    {kKRTClassPTPUnicastControlledMaster, &kPTPControlledMasterRecord},
    {kKRTClassDaemon, &kDaemonRecord},
    {kKRTClassUnitGroup, &kUnitGroupRecord},
    {kKRTClassRemoteUser, &kRemoteUserRecord},
};

// The count comes from the array's size, so adding a row whose record class is declared in
// ModelRecords.h needs no other change here.
const size_t kModelRecordCount = sizeof kModelRecords / sizeof *kModelRecords;
