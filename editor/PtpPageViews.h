#pragma once
// What the loaders of the PTP, PTP Quality, PTP SMPTE and PTP C37.238 pages
// write into their controls, from the group's stored values: choice items
// (-1 selects nothing), texts (UTF-8) and boxes. The loaders gather the
// values under the objects' locks, build these views and write them.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/PtpForm.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"

class KRTNetAddr;

struct PtpPageView {
  int versionItem = -1;
  int transmissionItem = -1;
  int clockTypeItem = -1;
  int profileItem = -1;
  int profileVersionItem = -1;
  int scopeItem = -1;
  int destinationMacItem = -1;
  int timestampingItem = -1;
  int subdomainItem = -1;
  std::string customSubdomain;
  std::string sdoId;
  std::string domain;
  std::string announceReceiptTimeout;
  int announceItem = -1;
  int syncItem = -1;
  int delayRequestItem = -1;
  int delayMechanismItem = -1;
  bool hybrid = false;
  std::string clockStratumV1;
  std::string clockVarianceV1;
  std::string clockIdentifierV1;
  std::string capacity;
  std::string transmissionDuration;
  bool loadBalancing = false;
  std::string groupIds;
  std::string recommendationValidity;
  bool avoidMasterHopping = false;
  AddressTexts primaryMaster;
  bool alternateMasterOn = false;
  AddressTexts alternateMaster;
  std::string messageTypeSpecific;
  std::string utcOffset;
  bool security = false;
};

// The unicast values the page shows besides the plain ones.
struct PtpUnicastView {
  KRTPTPUnicastValues values;
  std::vector<uint8_t> groupIds;
  const KRTNetAddr* primaryMaster = nullptr;
  const KRTNetAddr* alternateMaster = nullptr;
};

// `protocol` is the group's network protocol (1 IPv4, 2 IPv6, 3 IEEE 802.3):
// the master text of that family shows the stored address, the others
// (and a zero address) the proposals.
PtpPageView ViewPtpPage(const KRTPTPParamsValues& params, const KRTPTPProfileValues& profile,
                        const PtpUnicastView& unicast, int32_t protocol);

// The proposed master addresses, as their texts show them: the vendor MAC
// prefix with FF:01:00 or FF:02:00, 172.26.0.1 or .2, 2000::1 or ::2.
AddressTexts ProposedMasterTexts(bool primary);

struct PtpQualityView {
  std::string gmClockStratumV1;
  std::string gmClockVarianceV1;
  std::string gmClockIdentifierV1;
  bool gmIsPreferredV1 = false;
  std::string priority1;
  std::string clockClass;
  int accuracyItem = -1;
  std::string clockVariance;
  std::string priority2;
  std::string stepsRemoved;
  int gmClockIdItem = 0;  // 0 Own Clock ID, 1 Custom
  std::string gmClockId;
  int parentClockIdItem = 0;
  std::string parentClockId;
  int timeSourceItem = -1;
  std::string customTimeSource;
  int timeScaleItem = -1;
  bool timeTraceable = false;
  bool frequencyTraceable = false;
  bool ignoreBmca = false;
};

// `firstUnitMac` is the 48-bit MAC of the group's first unit, whose EUI-64
// stands for the own clock identity.
PtpQualityView ViewPtpQuality(const KRTPTPParamsValues& params, uint64_t firstUnitMac);

struct PtpSmpteView {
  int frameRateItem = -1;
  std::string customFrameRate;
  int lockingStatusItem = -1;
  bool dropFrame = false;
  bool colorFrame = false;
  int localOffsetSignItem = 1;
  std::string localOffset;
  std::string dailyJamTime;
  bool daylightSavingCurrent = false;
  bool daylightSavingNext = false;
  bool daylightSavingPrevious = false;
};

PtpSmpteView ViewPtpSmpte(const KRTPTPProfileValues& profile);

struct PtpC37238View {
  // "%02X" for the 2011 edition, "%04X" for any other (2017, or an edition
  // the choice does not list, whose ID is shown as it is stored).
  std::string grandmasterId;
  // The indicator box of the 2017 edition; another leaves the box as it is.
  bool setIncludeAtoi = false;
  bool includeAtoi = false;
  std::string timeInaccuracy;
  int alternateOffsetSignItem = 1;
  std::string alternateOffset;
  std::string alternateTimeScaleName;
};

PtpC37238View ViewPtpC37238(const KRTPTPProfileValues& profile);
