#pragma once
// The PTP C37.238 page: the power profile's grandmaster ID, the network
// time inaccuracy and the alternate time offset of the 2017 edition.
#include "editor/pages/EditorPage.h"

class PtpShownParts;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;
struct PtpC37238Form;

class PtpPowerPage : public EditorPage {
 public:
  PtpPowerPage(PageHost& host, PtpShownParts& shown) : EditorPage(host), shown(shown) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(PtpC37238Form& form) const;
  // The "Include Alternate Time Offset Indicator" box, which the PTP rules
  // read.
  bool IncludesAtoi() const;

 private:
  void OnIncludeAtoiCheck(wxCommandEvent& event);

  PtpShownParts& shown;
  wxTextCtrl* grandmasterId = nullptr;
  wxTextCtrl* timeInaccuracy = nullptr;
  wxCheckBox* includeAtoi = nullptr;
  wxChoice* alternateOffsetSign = nullptr;
  wxTextCtrl* alternateOffset = nullptr;
  wxTextCtrl* alternateTimeScaleName = nullptr;
};
