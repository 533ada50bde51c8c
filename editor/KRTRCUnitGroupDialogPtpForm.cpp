// Reading the PTP pages into the form on OK: every control, whatever pages
// are shown; a choice without a selection takes the stored value.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTUnitGroup.h"
#include "model/Utf8Text.h"

namespace {

// The selection, or the stored value without one.
int32_t Selected(const wxChoice& choice, int32_t stored) {
  // GetSelection gives a negative value when no item is selected, and the stored value is used
  // then. For example, no selection with a stored value of 2 gives 2, while a selection of item 1
  // gives 1 whatever is stored.
  const int item = choice.GetSelection();
  return item >= 0 ? item : stored;
}

// Uses the same fallback as Selected, but reads the item as a flag: item 0 gives false, item 1 or
// any later item gives true, and no selection gives the stored flag.
bool SelectedFlag(const wxChoice& choice, bool stored) {
  const int item = choice.GetSelection();
  return item >= 0 ? item > 0 : stored;
}

}  // namespace

// Only reads: the controls are copied into form, and workingGroup's stored parameters serve solely
// as fallbacks for choices with no selection. Text fields are copied as typed, with no parsing
// here.
void KRTRCUnitGroupDialog::ReadPtpForm(PtpForm& form) const {
  // Both parameter sets are copied once, so every fallback below comes from the same snapshot of
  // the stored values.
  const KRTPTPParamsValues stored = workingGroup->GetPTPParams()->GetValues();
  const KRTPTPProfileValues storedProfile = workingGroup->GetPTPProfileParams()->GetValues();
  const PtpPage& p = ptpPage;
  PtpPageForm& page = form.page;
  // The version item is converted through PtpVersionFromItem rather than used as a raw index, with
  // the stored version as its fallback.
  page.version = PtpVersionFromItem(p.version->GetSelection(), stored.version);
  page.transmission = Selected(*p.transmission, stored.transmissionType);
  // The lists as the rules built them, and the stored values' own lists.
  const int transmission = p.transmission->GetSelection();
  // The profile in use depends on both the version and the profile choice; it is worked out once
  // and feeds both the clock-type list and the profile reading below.
  const int profileItem = PtpProfileInUse(p.version->GetSelection(), p.profile->GetSelection());
  // Only a multicast transmission passes the profile on to the clock-type list; any other
  // transmission, or no selection, passes -1.
  const int listProfile = transmission == kPtpMulticast ? profileItem : -1;
  // ReadPtpListedChoice gets the selection, the list currently built, the list that belongs to the
  // stored transmission, and the stored value; it returns both the value and whether it was
  // listed.
  const PtpListedChoice clockType =
      ReadPtpListedChoice(p.clockType->GetSelection(), PtpClockTypeItems(transmission, listProfile),
                          PtpClockTypeItems(stored.transmissionType), stored.clockMode);
  page.clockType = clockType.value;
  page.clockTypeListed = clockType.listed;
  const PtpListedChoice profile = ReadPtpListedChoice(profileItem, PtpProfileItems(transmission),
                                                      PtpProfileItems(stored.transmissionType), stored.profile);
  page.profile = profile.value;
  page.profileListed = profile.listed;
  page.profileVersion = Selected(*p.profileVersion, storedProfile.powerProfileVersion);
  page.ipv6Scope = uint8_t(Selected(*p.scope, stored.ipv6MulticastScope));
  page.forwardableMac = SelectedFlag(*p.destinationMac, storedProfile.forwardableDestinationMac);
  page.twoStep = SelectedFlag(*p.timestamping, stored.twoStep);
  const int subdomain = p.subdomain->GetSelection();
  // Items below kPtpCustomSubdomainItem index the fixed kPtpSubdomainNames. For example, item 0
  // gives kPtpSubdomainNames[0]. The custom item takes the typed text. No selection, or any item
  // past the custom one, gives the stored name converted to UTF-8.
  page.subdomain = subdomain >= 0 && subdomain < kPtpCustomSubdomainItem ? kPtpSubdomainNames[subdomain]
                   : subdomain == kPtpCustomSubdomainItem                ? FieldText(*p.customSubdomain)
                                                                         : ModelTextToUtf8(stored.subdomainName);
  page.sdoId = FieldText(*p.sdoId);
  page.domain = FieldText(*p.domain);
  page.announceReceiptTimeout = FieldText(*p.timeout);
  // Interval items are converted through PtpIntervalFromItem, each falling back to its own stored
  // interval.
  page.announceInterval = PtpIntervalFromItem(p.announce->GetSelection(), stored.announceInterval);
  page.syncInterval = PtpIntervalFromItem(p.sync->GetSelection(), stored.syncInterval);
  page.delayReqInterval = PtpIntervalFromItem(p.delayRequest->GetSelection(), stored.delayReqInterval);
  page.delayMechanism = Selected(*p.delayMechanism, stored.delayMechanism);
  // Check boxes always have a state, so they need no fallback.
  page.hybrid = p.hybrid->GetValue();
  page.clockStratumV1 = FieldText(*p.clockStratumV1);
  page.clockVarianceV1 = FieldText(*p.clockVarianceV1);
  page.clockIdentifierV1 = FieldText(*p.clockIdentifierV1);
  page.capacity = FieldText(*p.capacity);
  page.transmissionDuration = FieldText(*p.duration);
  page.loadBalancing = p.loadBalancing->GetValue();
  page.groupIds = FieldText(*p.groupIds);
  page.recommendationValidity = FieldText(*p.validity);
  page.avoidMasterHopping = p.avoidHopping->GetValue();
  // Each master address set is built in the order MAC, IPv4, IPv6.
  page.primaryMaster = {FieldText(*p.primaryMac), FieldText(*p.primaryIPv4), FieldText(*p.primaryIPv6)};
  page.alternateMasterOn = p.alternateMaster->GetValue();
  page.alternateMaster = {FieldText(*p.alternateMac), FieldText(*p.alternateIPv4), FieldText(*p.alternateIPv6)};
  page.messageTypeSpecific = FieldText(*p.messageTypeSpecific);
  page.utcOffset = FieldText(*p.utcOffset);
  page.security = p.security->GetValue();

  const PtpQualityPage& q = qualityPage;
  PtpQualityForm& quality = form.quality;
  quality.gmClockStratumV1 = FieldText(*q.gmClockStratumV1);
  quality.gmClockVarianceV1 = FieldText(*q.gmClockVarianceV1);
  quality.gmClockIdentifierV1 = FieldText(*q.gmClockIdentifierV1);
  quality.gmIsPreferredV1 = q.gmIsPreferredV1->GetValue();
  quality.priority1 = FieldText(*q.priority1);
  quality.clockClass = FieldText(*q.clockClass);
  // The accuracy list jumps from 0x31 straight to 0xFE, so the item index is converted through
  // PtpAccuracyFromItem rather than used as a code.
  quality.clockAccuracy = PtpAccuracyFromItem(q.accuracy->GetSelection(), stored.clockAccuracy);
  quality.clockVariance = FieldText(*q.clockVariance);
  quality.priority2 = FieldText(*q.priority2);
  quality.stepsRemoved = FieldText(*q.stepsRemoved);
  // As the rules show the texts: custom unless "Own Clock ID" is selected.
  quality.customGmClockId = q.gmClockIdChoice->GetSelection() != 0;
  // The ID text is read even when "Own Clock ID" is selected.
  quality.gmClockId = FieldText(*q.gmClockId);
  quality.customParentClockId = q.parentClockIdChoice->GetSelection() != 0;
  quality.parentClockId = FieldText(*q.parentClockId);
  quality.timeSourceChoice = Selected(*q.timeSource, stored.timeSourceChoice);
  quality.customTimeSource = FieldText(*q.customTimeSource);
  quality.timeScale = Selected(*q.timeScale, stored.timeScale);
  quality.timeTraceable = q.timeTraceable->GetValue();
  quality.frequencyTraceable = q.frequencyTraceable->GetValue();
  quality.ignoreBmca = q.ignoreBmca->GetValue();

  const SmptePage& s = smptePage;
  PtpSmpteForm& smpte = form.smpte;
  smpte.frameRate = Selected(*s.frameRate, storedProfile.systemFrameRate);
  smpte.customFrameRate = FieldText(*s.customFrameRate);
  smpte.lockingStatus = Selected(*s.lockingStatus, storedProfile.masterLockingStatus);
  smpte.dropFrame = s.dropFrame->GetValue();
  smpte.colorFrame = s.colorFrame->GetValue();
  // The raw selection is stored: item 0 is "-", item 1 is "+", and no selection gives a negative
  // value.
  smpte.localOffsetSign = s.localOffsetSign->GetSelection();
  smpte.localOffset = FieldText(*s.localOffset);
  smpte.dailyJamTime = FieldText(*s.dailyJamTime);
  smpte.daylightSavingCurrent = s.daylightSavingCurrent->GetValue();
  smpte.daylightSavingNext = s.daylightSavingNext->GetValue();
  smpte.daylightSavingPrevious = s.daylightSavingPrevious->GetValue();

  const PowerPage& c = powerPage;
  PtpC37238Form& c37238 = form.c37238;
  c37238.grandmasterId = FieldText(*c.grandmasterId);
  c37238.timeInaccuracy = FieldText(*c.timeInaccuracy);
  // As with the local offset, the raw sign item is stored, with no fallback.
  c37238.alternateOffsetSign = c.alternateOffsetSign->GetSelection();
  c37238.alternateOffset = FieldText(*c.alternateOffset);
  c37238.alternateTimeScaleName = FieldText(*c.alternateTimeScaleName);
  c37238.includeAtoi = c.includeAtoi->GetValue();
}
