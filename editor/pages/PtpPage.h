#pragma once
// The PTP page: version, transmission and clock type, profile, the message
// intervals and delay mechanism, the PTPv1 values, the unicast negotiation
// with its masters, the PTPv2.1 fields; and the rules that show the rows and
// the optional PTP pages that a combination calls for. The rules write the
// clock quality of the PTP Quality page and read the selections of the
// Quality, SMPTE and C37.238 pages, which it is given.
#include <cstdint>
#include <functional>

#include "editor/PtpVisibility.h"
#include "editor/pages/EditorPage.h"

class PtpPowerPage;
class PtpQualityPage;
class PtpShownParts;
class PtpSmptePage;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;
struct ProfileDefaults;
struct PtpForm;

class PtpPage : public EditorPage {
 public:
  PtpPage(PageHost& host, PtpShownParts& shown, PtpQualityPage& quality, PtpSmptePage& smpte, PtpPowerPage& power)
      : EditorPage(host), shown(shown), quality(quality), smpte(smpte), power(power) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  // Every PTP page into the form, whatever pages are shown; a choice without
  // a selection takes the stored value.
  void Read(PtpForm& form) const;

  // What the Main page's mode and protocol set off.
  void RunClockTypeRule();
  void RunSecurityRule();
  // Rows and controls as the rules' final state asks, at a load scope's end.
  void ShowVisibility();

 private:
  void RunPtpVersionRule();
  void RunTransmissionTypeRule();
  void RunProfileRule();
  void RunProfileVersionRule();
  void RunLoadBalancingRule();
  void RunAlternateMasterRule();
  void WriteProfileDefaults(const ProfileDefaults& defaults);
  PtpVisibilityInput VisibilityState() const;
  // The version as stored (1, 2, 0x12); 0 while none is selected.
  uint8_t SelectedVersion() const;
  // Binds a choice or box to a rule run inside a load scope (or outside
  // one, for the rules that only enable).
  enum class Scope { Load, None };
  void OnChange(wxChoice* choice, void (PtpPage::*rule)(), Scope scope = Scope::Load);
  void OnChange(wxCheckBox* box, void (PtpPage::*rule)(), Scope scope = Scope::Load);
  std::function<void(wxCommandEvent&)> RuleHandler(void (PtpPage::*rule)(), Scope scope);

  PtpShownParts& shown;
  PtpQualityPage& quality;
  PtpSmptePage& smpte;
  PtpPowerPage& power;

  wxChoice* version = nullptr;
  wxChoice* transmission = nullptr;
  wxChoice* clockType = nullptr;
  wxChoice* profile = nullptr;
  wxChoice* profileVersion = nullptr;
  wxChoice* scope = nullptr;
  wxChoice* destinationMac = nullptr;
  wxChoice* timestamping = nullptr;
  wxChoice* subdomain = nullptr;
  wxTextCtrl* customSubdomain = nullptr;
  wxTextCtrl* sdoId = nullptr;
  wxTextCtrl* domain = nullptr;
  wxTextCtrl* timeout = nullptr;
  wxChoice* announce = nullptr;
  wxChoice* sync = nullptr;
  wxChoice* delayRequest = nullptr;
  wxChoice* delayMechanism = nullptr;
  wxCheckBox* hybrid = nullptr;
  wxTextCtrl* clockStratumV1 = nullptr;
  wxTextCtrl* clockVarianceV1 = nullptr;
  wxTextCtrl* clockIdentifierV1 = nullptr;
  wxTextCtrl* capacity = nullptr;
  wxTextCtrl* duration = nullptr;
  wxCheckBox* loadBalancing = nullptr;
  wxStaticText* groupIdsLabel = nullptr;
  wxTextCtrl* groupIds = nullptr;
  wxStaticText* validityLabel = nullptr;
  wxTextCtrl* validity = nullptr;
  wxStaticText* validityUnit = nullptr;
  wxCheckBox* avoidHopping = nullptr;
  wxStaticText* primaryLabel = nullptr;
  wxTextCtrl* primaryMac = nullptr;
  wxTextCtrl* primaryIPv4 = nullptr;
  wxTextCtrl* primaryIPv6 = nullptr;
  wxCheckBox* alternateMaster = nullptr;
  wxStaticText* alternateLabel = nullptr;
  wxTextCtrl* alternateMac = nullptr;
  wxTextCtrl* alternateIPv4 = nullptr;
  wxTextCtrl* alternateIPv6 = nullptr;
  wxTextCtrl* messageTypeSpecific = nullptr;
  wxTextCtrl* utcOffset = nullptr;
  wxCheckBox* security = nullptr;

  // Kept across switches of the transmission type; -1 is none.
  int32_t rememberedClockType = -1;
  int32_t rememberedProfile = -1;
};
