#pragma once
// The PTP SMPTE page: what a SMPTE profile master announces of its frame
// rate, time address and daylight saving.
#include "editor/pages/EditorPage.h"

class PtpShownParts;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;
struct PtpSmpteForm;

class PtpSmptePage : public EditorPage {
 public:
  PtpSmptePage(PageHost& host, PtpShownParts& shown) : EditorPage(host), shown(shown) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(PtpSmpteForm& form) const;
  // The frame-rate selection, which the PTP rules read.
  int FrameRateItem() const;

 private:
  void OnFrameRateChoice(wxCommandEvent& event);

  PtpShownParts& shown;
  wxChoice* frameRate = nullptr;
  wxTextCtrl* customFrameRate = nullptr;
  wxChoice* lockingStatus = nullptr;
  wxCheckBox* dropFrame = nullptr;
  wxCheckBox* colorFrame = nullptr;
  wxChoice* localOffsetSign = nullptr;
  wxTextCtrl* localOffset = nullptr;
  wxTextCtrl* dailyJamTime = nullptr;
  wxCheckBox* daylightSavingCurrent = nullptr;
  wxCheckBox* daylightSavingNext = nullptr;
  wxCheckBox* daylightSavingPrevious = nullptr;
};
