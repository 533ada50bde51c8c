#pragma once
#include <array>
#include <bitset>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "common/ServiceWindows.h"
#include "editor/EditorImages.h"
#include "editor/NotebookPages.h"
#include "editor/ProfileDefaults.h"
#include "editor/PtpForm.h"
#include "editor/PtpVisibility.h"
#include "editor/ScrolledPage.h"
#include "editor/UnitGroupDialogPages.h"
#include "editor/UnitGroupForm.h"
#include "editor/pages/MainPage.h"
#include "editor/pages/NtpPage.h"
#include "editor/pages/PageHost.h"
#include "editor/pages/PtpPage.h"
#include "editor/pages/PtpPowerPage.h"
#include "editor/pages/PtpQualityPage.h"
#include "editor/pages/PtpSecurityPage.h"
#include "editor/pages/PtpShownParts.h"
#include "editor/pages/PtpSmptePage.h"
#include "editor/pages/PtpUlbPage.h"
#include "editor/pages/SpecialPage.h"

class krtButton;
class krtNotebook;
class wxBookCtrlEvent;
class wxBoxSizer;
class wxTextCtrl;
class KRTDaemon;
class KRTRemoteConnection;
class KRTUnitGroup;
struct FormFailure;

// The modal editor of one unit group of a service: Add defines a new group
// (from a template, or a default one when the service has none), Edit
// changes the model's own group. The caller runs ShowModal and, on wxID_OK,
// takes the working group; it deletes the dialog in every case. Only OK
// writes the working group: Cancel and the close box leave it as it was.
//
// The pages come and go with the settings (ShowPage, HidePage) but live as
// long as the dialog, so that entries on a page out of the notebook survive.
// Each page has a loader that fills it from the working group and applies
// its rules; the constructor runs all of them, a page's Reset image its own.
// Setting a choice or a check box from code raises no event, so loaders and
// rules call the rules they depend on by name (Apply...).
//
// It serves its service: when the service drops out, the editor and what is
// open over it (a question, the key file's chooser) end as Cancel.
class KRTRCUnitGroupDialog : public wxDialog, public ServiceWindow, private PageHost {
 public:
  enum {
    kDialogId = 22000,
    kCancelId = 22001,
    kOkId = 22002,
  };

  // `connection` is never null; `group` is the template (Add) or the group
  // to edit (Edit), or null for Add on a service without groups.
  KRTRCUnitGroupDialog(wxWindow* parent, KRTRemoteConnection* connection, KRTUnitGroup* group, bool edit);
  ~KRTRCUnitGroupDialog() override;

  // Borrowed: the caller adds a reference of its own to keep it.
  KRTUnitGroup* GetUnitGroup() const { return workingGroup; }

  void SetConnection(KRTRemoteConnection* value);
  const KRTRemoteConnection* ServedService() const override { return connection; }
  GoneWhile WhileOpen() const override { return GoneWhile::kEditing; }
  void SetUnitGroup(KRTUnitGroup* value);
  // Inserts a page at its notebook position (not selected); a page that is
  // already there stays as it is, and other numbers do nothing.
  void ShowPage(int page);
  void ShowPage(UnitGroupDialogPage page) override;

  // The compiled-in image of one of the editor's ten button images; the null
  // bitmap for any other name (letter case counts).
  static wxBitmap GetBitmapResource(const wxString& name) { return EditorImages::Lookup(name); }

 private:
  // Its tests read the notebook, the pages, whether it edits and whether the
  // controlled-master editor is open.
  friend class UnitGroupDialogTestAccess;

  // The pages' host.
  void HidePage(UnitGroupDialogPage page) override;
  void LayOutPage(UnitGroupDialogPage page) override;
  void BindFilteredField(wxTextCtrl& field, std::function<void(wxKeyEvent&)> onKeyUp) override;
  KRTUnitGroup& WorkingGroup() const override { return *workingGroup; }
  int SimulationModeItem() const override;
  int NetworkProtocolItem() const override;
  void EnableDialogButtons(bool enable) override;
  KRTRef<KRTDaemon> Service() const override;
  EditorImages& Images() override { return images; }
  void ShowFailure(const FormFailure& failure) override;
  // Freezes the dialog while pages load and lays each page that the rules
  // changed out once at the end, however often the rules ran.
  void BeginLoad() override;
  void EndLoad() override;

  // The frame.
  void CreateControls();
  // The size every page fits (or the screen's work area allows), fixed once.
  void FitToScreen();
  void CreatePage(UnitGroupDialogPage page);
  // A page's controls are built when the page is first shown; a page that
  // the group's settings never show is never built.
  EditorPage* PageObject(UnitGroupDialogPage page);
  void BuildPage(UnitGroupDialogPage page);
  void BuildShownPages();
  void CreateButtonRow();
  void LayOutMarkedPages();
  void RefitPage(UnitGroupDialogPage page);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  // OK: the pages read into the form (the only stage that reads controls),
  // and the refusal of the checks shown.
  UnitGroupForm ReadForm() const;
  // The invalid-value box ("Error") for a field's text and label, and the
  // equal-values box ("ERROR") for two labels.
  void ShowInvalidValueError(const wxString& value, const wxString& label);
  void ShowEqualValuesError(const wxString& labelA, const wxString& labelB);

  // The frame.
  wxBoxSizer* topSizer = nullptr;
  krtNotebook* notebook = nullptr;
  std::array<ScrolledPage*, kUnitGroupDialogPageCount> pagePanels{};
  std::array<wxBoxSizer*, kUnitGroupDialogPageCount> pageSizers{};
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;
  EditorImages images;
  int loadDepth = 0;
  std::bitset<kUnitGroupDialogPageCount> pagesToLayOut;
  std::bitset<kUnitGroupDialogPageCount> builtPages;
  // While a LoadScope is open the pages move on this list; the notebook
  // follows it once at the scope's end.
  NotebookPages pendingPages;
  NotebookPages NotebookNow() const;
  void SyncNotebook();

  SpecialPage specialPage{*this};
  NtpPage ntpPage{*this};
  // Each part of the PTP pages the rules show and hide.
  PtpShownParts ptpShown;
  PtpQualityPage qualityPage{*this, ptpShown};
  PtpSmptePage smptePage{*this, ptpShown};
  PtpPowerPage powerPage{*this, ptpShown};
  PtpPage ptpPage{*this, ptpShown, qualityPage, smptePage, powerPage};

  PtpUlbPage ulbPage{*this};
  PtpSecurityPage securityPage{*this};
  // Its mode and protocol drive the NTP, PTP and PTP ULB pages.
  MainPage mainPage{*this, ntpPage, ptpPage, ulbPage};

  bool edit = false;
  KRTRemoteConnection* connection = nullptr;
  KRTUnitGroup* workingGroup = nullptr;

  wxDECLARE_CLASS(KRTRCUnitGroupDialog);
  wxDECLARE_EVENT_TABLE();
};
