#pragma once
// The PTP Quality page: what a simulated master announces about its clock,
// in the PTPv1 block or the PTPv2 block, and its clock identities.
#include "editor/pages/EditorPage.h"

class PtpShownParts;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;
struct ProfileDefaults;
struct PtpQualityForm;

class PtpQualityPage : public EditorPage {
 public:
  PtpQualityPage(PageHost& host, PtpShownParts& shown) : EditorPage(host), shown(shown) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(PtpQualityForm& form) const;

  // The selections the PTP rules read.
  struct Choices {
    int gmClockId = -1;
    int parentClockId = -1;
    int timeSource = -1;
  };
  Choices Selections() const;
  // The clock quality that a profile's defaults set.
  void WriteProfileDefaults(const ProfileDefaults& defaults);

 private:
  // The choices only show and hide: the scope's end does it.
  void OnShowingChoice(wxCommandEvent& event);

  PtpShownParts& shown;
  wxTextCtrl* gmClockStratumV1 = nullptr;
  wxTextCtrl* gmClockVarianceV1 = nullptr;
  wxTextCtrl* gmClockIdentifierV1 = nullptr;
  wxCheckBox* gmIsPreferredV1 = nullptr;
  wxTextCtrl* priority1 = nullptr;
  wxTextCtrl* clockClass = nullptr;
  wxChoice* accuracy = nullptr;
  wxTextCtrl* clockVariance = nullptr;
  wxTextCtrl* priority2 = nullptr;
  wxChoice* gmClockIdChoice = nullptr;
  wxTextCtrl* gmClockId = nullptr;
  wxChoice* parentClockIdChoice = nullptr;
  wxTextCtrl* parentClockId = nullptr;
  wxChoice* timeSource = nullptr;
  wxTextCtrl* customTimeSource = nullptr;
  wxTextCtrl* stepsRemoved = nullptr;
  wxChoice* timeScale = nullptr;
  wxCheckBox* timeTraceable = nullptr;
  wxCheckBox* frequencyTraceable = nullptr;
  wxCheckBox* ignoreBmca = nullptr;
};
