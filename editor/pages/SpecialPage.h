/*
 * Declares the Special page: Build creates its controls once, Load fills them from the working
 * group, and Read copies them into a SpecialForm.
 */
#pragma once
// The Special page: VLAN tagging, failure simulation and date/time
// simulation, each block enabled by its own check box.
#include <vector>

#include "editor/pages/EditorPage.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxDatePickerCtrl;
class wxTextCtrl;
struct SpecialForm;

class SpecialPage : public EditorPage {
 public:
  explicit SpecialPage(PageHost& host) : EditorPage(host) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(SpecialForm& form) const;

 private:
  void ApplyVlanTagging();
  void ApplyFailureSimulation();
  void ApplyDateSimulation();

  wxCheckBox* vlanTagging = nullptr;
  // The windows enabled and disabled with vlanTagging, not counting the box itself; failureBlock
  // and dateBlock work the same way for their own boxes.
  std::vector<wxWindow*> vlanBlock;
  wxChoice* priority = nullptr;
  wxChoice* dropEligible = nullptr;
  wxTextCtrl* vlanId = nullptr;
  wxCheckBox* ignoreUntagged = nullptr;
  wxCheckBox* failureSimulation = nullptr;
  std::vector<wxWindow*> failureBlock;
  wxTextCtrl* tbfFrom = nullptr;
  wxTextCtrl* tbfTo = nullptr;
  wxTextCtrl* ttrFrom = nullptr;
  wxTextCtrl* ttrTo = nullptr;
  wxCheckBox* dateSimulation = nullptr;
  std::vector<wxWindow*> dateBlock;
  wxDatePickerCtrl* simulatedDate = nullptr;
  wxTextCtrl* hours = nullptr;
  wxTextCtrl* minutes = nullptr;
  wxChoice* leapSecond = nullptr;
};
