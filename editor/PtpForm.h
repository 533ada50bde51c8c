#pragma once
// What the PTP, PTP Quality, PTP SMPTE and PTP C37.238 pages hold when OK is
// pressed, read once so that the checks, the questions and the save never
// read a control again. Number texts are kept as typed and read where they
// are checked and saved. A choice holds the value it stands for; one without
// a selection holds the stored value, which has no item of the choice: the
// checks refuse it where the form shows the choice's row. A form as it
// starts is what the pages show of a group with the model's defaults.
#include <cstdint>
#include <string>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

// One address field with its text per network protocol: the protocol of
// the moment decides which one is read, so that a question that changes the
// protocol can read the field again.
struct AddressTexts {
  std::string mac;
  std::string ipv4;
  std::string ipv6;
};

struct PtpPageForm {
  uint8_t version = 2;       // 1, 2 or 0x12
  int32_t transmission = 1;  // 0 unicast, 1 multicast
  // Positions in the transmission type's lists. Without a selection the
  // stored value stays only while it is an item of the current list.
  uint8_t clockType = 1;
  bool clockTypeListed = true;
  uint8_t profile = 0;
  bool profileListed = true;
  int32_t profileVersion = 0;  // 0 C37.238-2011, 1 C37.238-2017
  uint8_t ipv6Scope = 14;
  bool forwardableMac = true;
  bool twoStep = false;
  std::string subdomain = "_DFLT";  // the item's text, or the custom text
  std::string sdoId = "000";        // hexadecimal
  std::string domain = "0";
  std::string announceReceiptTimeout = "3";
  int8_t announceInterval = 0;
  int8_t syncInterval = 0;
  int8_t delayReqInterval = 0;
  int32_t delayMechanism = 1;  // 0 P2P, 1 E2E
  bool hybrid = true;
  std::string clockStratumV1 = "4";
  std::string clockVarianceV1 = "32767";  // signed
  std::string clockIdentifierV1 = "HAND";
  std::string capacity = "10000";
  std::string transmissionDuration = "60";
  bool loadBalancing = false;
  std::string groupIds = "0,1,255";
  std::string recommendationValidity = "5";
  bool avoidMasterHopping = true;
  AddressTexts primaryMaster{"02:4B:52:FF:01:00", "172.26.0.1", "2000::1"};
  bool alternateMasterOn = false;
  AddressTexts alternateMaster{"02:4B:52:FF:02:00", "172.26.0.2", "2000::2"};
  std::string messageTypeSpecific = "0000";  // hexadecimal
  std::string utcOffset = "37";
  bool security = false;
};

struct PtpQualityForm {
  std::string gmClockStratumV1 = "4";
  std::string gmClockVarianceV1 = "32767";  // signed
  std::string gmClockIdentifierV1 = "HAND";
  bool gmIsPreferredV1 = false;
  std::string priority1 = "128";
  std::string clockClass = "248";
  uint8_t clockAccuracy = 0x2B;
  std::string clockVariance = "65535";
  std::string priority2 = "128";
  std::string stepsRemoved = "0";
  bool customGmClockId = false;  // else the unit's own identity
  std::string gmClockId;
  bool customParentClockId = false;
  std::string parentClockId;
  int32_t timeSourceChoice = 5;         // 8 custom
  std::string customTimeSource = "00";  // hexadecimal
  int32_t timeScale = 1;
  bool timeTraceable = false;
  bool frequencyTraceable = false;
  bool ignoreBmca = false;
};

struct PtpSmpteForm {
  int32_t frameRate = 3;  // 6 custom
  std::string customFrameRate = "40";
  int32_t lockingStatus = 1;
  bool dropFrame = false;
  bool colorFrame = false;
  int localOffsetSign = 1;           // the sign choice: 0 "-", 1 "+"
  std::string localOffset = "3637";  // magnitude
  std::string dailyJamTime = "18";
  bool daylightSavingCurrent = false;
  bool daylightSavingNext = false;
  bool daylightSavingPrevious = false;
};

struct PtpC37238Form {
  std::string grandmasterId = "03";  // hexadecimal; empty reads as 0
  std::string timeInaccuracy = "0";
  int alternateOffsetSign = 1;           // 0 "-", 1 "+"
  std::string alternateOffset = "3600";  // magnitude
  std::string alternateTimeScaleName = "CET";
  bool includeAtoi = true;
};

struct PtpForm {
  PtpPageForm page;
  PtpQualityForm quality;
  PtpSmpteForm smpte;
  PtpC37238Form c37238;
};

// Clock types and profiles by their positions.
constexpr uint8_t kPtpMaster = 0, kPtpSlave = 1, kPtpControllerOrAuto = 2;
constexpr int32_t kPtpUnicast = 0, kPtpMulticast = 1;
constexpr uint8_t kPtpProfileCustom = 0, kPtpProfileSmpte = 3;
// Multicast list positions.
constexpr uint8_t kPtpProfileC37238 = 1, kPtpProfileG82751 = 2, kPtpProfile8021AS = 4;

// A unicast Master, or a multicast Master or Auto: the clocks that announce
// what the PTP Quality page holds.
bool IsPtpMaster(const PtpPageForm& page);

// A master address as the form reads it for the network protocol (Main page
// item 0 IPv4, 1 IPv6, 2 IEEE 802.3): text that does not parse, or no
// protocol, gives a zero address.
KRTRef<KRTNetAddr> ReadMasterAddress(const AddressTexts& texts, int protocol);
// The text of `texts` that the protocol reads.
const std::string& MasterAddressText(const AddressTexts& texts, int protocol);
