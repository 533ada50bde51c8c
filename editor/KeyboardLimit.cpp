/*
 * Gives the keyboard limit of an editor field: the table row's maxLength when the field has a
 * filter, otherwise a fixed limit for six PTP text ids, otherwise 0.
 */
#include "editor/KeyboardLimit.h"

#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupFieldTable.h"

unsigned KeyboardLimit(int id) {
  if (const FilteredField* field = FindFilteredField(id)) return unsigned(field->maxLength);
  switch (id) {
    case kIdPtpCustomSubdomain: return 16;
    case kIdPtpClockIdentifierV1: return 4;
    case kIdGmClockStratumV1: return 3;
    case kIdGmClockVarianceV1: return 5;
    case kIdGmClockIdentifierV1: return 4;
    case kIdAlternateTimeScaleName: return 4;
    default: return 0;
  }
}
