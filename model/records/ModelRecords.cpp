#include "model/records/ModelRecords.h"

const ModelRecord kModelRecords[] = {
    {kKRTClassNetAddr, &kNetAddrRecord},
    {kKRTClassNetIf, &kNetIfRecord},
};

const size_t kModelRecordCount = sizeof kModelRecords / sizeof *kModelRecords;
