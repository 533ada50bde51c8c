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


void KRTRCUnitGroupDialog::ReadPtpForm(PtpForm& form) const {
  const KRTPTPParamsValues stored = workingGroup->GetPTPParams()->GetValues();
  const KRTPTPProfileValues storedProfile = workingGroup->GetPTPProfileParams()->GetValues();
  const PtpPage& p = ptpPage;
  PtpPageForm& page = form.page;
  page.version = PtpVersionFromItem(p.version->GetSelection(), stored.version);
  page.transmission = SelectionOr(*p.transmission, stored.transmissionType);
  // The lists as the rules built them, and the stored values' own lists.
  const int transmission = p.transmission->GetSelection();
  const int profileItem = PtpProfileInUse(p.version->GetSelection(), p.profile->GetSelection());
  const int listProfile = transmission == kPtpMulticast ? profileItem : -1;
  const PtpListedChoice clockType =
      ReadPtpListedChoice(p.clockType->GetSelection(), PtpClockTypeItems(transmission, listProfile),
                          PtpClockTypeItems(stored.transmissionType), stored.clockMode);
  page.clockType = clockType.value;
  page.clockTypeListed = clockType.listed;
  const PtpListedChoice profile = ReadPtpListedChoice(profileItem, PtpProfileItems(transmission),
                                                      PtpProfileItems(stored.transmissionType), stored.profile);
  page.profile = profile.value;
  page.profileListed = profile.listed;
  page.profileVersion = SelectionOr(*p.profileVersion, storedProfile.powerProfileVersion);
  page.ipv6Scope = uint8_t(SelectionOr(*p.scope, stored.ipv6MulticastScope));
  page.forwardableMac = SelectedFlagOr(*p.destinationMac, storedProfile.forwardableDestinationMac);
  page.twoStep = SelectedFlagOr(*p.timestamping, stored.twoStep);
  const int subdomain = p.subdomain->GetSelection();
  page.subdomain = subdomain >= 0 && subdomain < kPtpCustomSubdomainItem ? kPtpSubdomainNames[subdomain]
                   : subdomain == kPtpCustomSubdomainItem                ? FieldText(*p.customSubdomain)
                                                                         : ModelTextToUtf8(stored.subdomainName);
  page.sdoId = FieldText(*p.sdoId);
  page.domain = FieldText(*p.domain);
  page.announceReceiptTimeout = FieldText(*p.timeout);
  page.announceInterval = PtpIntervalFromItem(p.announce->GetSelection(), stored.announceInterval);
  page.syncInterval = PtpIntervalFromItem(p.sync->GetSelection(), stored.syncInterval);
  page.delayReqInterval = PtpIntervalFromItem(p.delayRequest->GetSelection(), stored.delayReqInterval);
  page.delayMechanism = SelectionOr(*p.delayMechanism, stored.delayMechanism);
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
  page.primaryMaster = {FieldText(*p.primaryMac), FieldText(*p.primaryIPv4), FieldText(*p.primaryIPv6)};
  page.alternateMasterOn = p.alternateMaster->GetValue();
  page.alternateMaster = {FieldText(*p.alternateMac), FieldText(*p.alternateIPv4), FieldText(*p.alternateIPv6)};
  page.messageTypeSpecific = FieldText(*p.messageTypeSpecific);
  page.utcOffset = FieldText(*p.utcOffset);
  page.security = p.security->GetValue();

  qualityPage.Read(form.quality);
  smptePage.Read(form.smpte);
  powerPage.Read(form.c37238);
}
