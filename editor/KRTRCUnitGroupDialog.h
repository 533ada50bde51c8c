#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "editor/NotebookPages.h"
#include "editor/ProfileDefaults.h"
#include "editor/PtpForm.h"
#include "editor/PtpVisibility.h"
#include "editor/UnitGroupDialogPages.h"
#include "editor/UnitGroupForm.h"

class krtButton;
class krtModernButton;
class krtNotebook;
class krtScrolledWindow;
class wxBookCtrlEvent;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxListBox;
class wxSpinCtrl;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class KRTDaemon;
class KRTPTPUnicastControlledMaster;
class KRTRemoteConnection;
class KRTUnitGroup;
class ControllerListEditor;
struct ControllerListView;
class PageRowBuilder;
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
class KRTRCUnitGroupDialog : public wxDialog {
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
  KRTRemoteConnection* GetConnection() const { return connection; }
  bool IsEdit() const { return edit; }

  void Init();
  void SetConnection(KRTRemoteConnection* value);
  void SetUnitGroup(KRTUnitGroup* value);
  // Inserts a page at its notebook position (not selected); a page that is
  // already there stays as it is, and other numbers do nothing.
  void ShowPage(int page);
  // Takes a page out of the notebook without destroying it.
  void HidePage(UnitGroupDialogPage page);
  krtNotebook* GetNotebook() const { return notebook; }
  // A page: a window that scrolls its rows when the dialog is lower than
  // they are.
  krtScrolledWindow* GetPagePanel(UnitGroupDialogPage page) const { return pagePanels[page]; }

  // The compiled-in image of one of the editor's ten button images; the null
  // bitmap for any other name (letter case counts).
  static wxBitmap GetBitmapResource(const wxString& name);

  // While the controlled-master editor of the PTP ULB page is open the user
  // stays on that page.
  bool IsControllerEditorOpen() const { return controllerEditorOpen != 0; }
  void SetControllerEditorOpen(bool open) { controllerEditorOpen = open ? 1 : 0; }

 private:
  // Freezes the dialog while pages load and lays each page that the rules
  // changed out once at the end, however often the rules ran.
  class LoadScope {
   public:
    explicit LoadScope(KRTRCUnitGroupDialog& dialog);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

   private:
    KRTRCUnitGroupDialog& dialog;
  };

  // The frame.
  void CreateControls();
  // The size every page fits (or the screen's work area allows), fixed once.
  void FitToScreen();
  void CreatePage(UnitGroupDialogPage page);
  void CreateButtonRow();
  void DressImageButtons();
  void LayOutPage(UnitGroupDialogPage page);
  void LayOutMarkedPages();
  void RefitPage(UnitGroupDialogPage page);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  // OK: the pages read into the form (the only stage that reads controls),
  // and the refusal of the checks shown.
  UnitGroupForm ReadForm() const;
  void ReadMainPage(MainForm& form) const;
  void ReadSpecialPage(SpecialForm& form) const;
  void ReadNtpPage(NtpForm& form) const;
  // The interface at a position of the interface choice; none without one.
  std::optional<uint32_t> InterfaceIndexAt(int item) const;
  void ShowFailure(const FormFailure& failure);
  // The invalid-value box ("Error") for a field's text and label, and the
  // equal-values box ("ERROR") for two labels.
  void ShowInvalidValueError(const wxString& value, const wxString& label);
  void ShowEqualValuesError(const wxString& labelA, const wxString& labelB);

  // Text fields: the maximum length and key-up handler of the field table.
  void BindFilteredField(wxTextCtrl* field);
  void FilterDigits(wxKeyEvent& event);
  void FilterNumberList(wxKeyEvent& event);
  void FilterHexDigits(wxKeyEvent& event);
  void FilterInt16(wxKeyEvent& event);
  void FilterIPv4Chars(wxKeyEvent& event);
  void FilterIPv6Chars(wxKeyEvent& event);
  void FilterMacChars(wxKeyEvent& event);
  void FilterPercent(wxKeyEvent& event);
  void FilterUInt8(wxKeyEvent& event);
  void FilterUInt16(wxKeyEvent& event);

  // Main page.
  void CreateMainPage(PageRowBuilder& rows);
  void FillInterfaceChoice();
  void LoadMainPage(wxMouseEvent& event);
  void LoadMainValues(const KRTDaemon& daemon);
  void LoadDscp();
  // The loader shows the stored protocol or none; a change of the mode falls
  // back to IPv4 where the stored one is not offered.
  enum class ProtocolPick { StoredOnly, OrIPv4 };
  void ApplySimulationMode(ProtocolPick pick);
  void ApplyNetworkProtocol();
  void ApplyGateway();
  void ApplyDscp();
  void ShowMacRange();
  void ShowIPv4Range();
  void ShowIPv6Range();
  void OnSimulationModeChoice(wxCommandEvent& event);
  void OnNetworkProtocolChoice(wxCommandEvent& event);
  void OnGatewayCheck(wxCommandEvent& event);
  void OnDscpChoice(wxCommandEvent& event);
  void UpdateMacRange(wxKeyEvent& event);
  void UpdateIPv4Range(wxKeyEvent& event);
  void UpdateIPv6Range(wxKeyEvent& event);
  void OnSimulatedUnitsKey(wxKeyEvent& event);
  void OnSubnetMaskKey(wxKeyEvent& event);
  void OnNetworkPrefixKey(wxKeyEvent& event);

  // Special page.
  void CreateSpecialPage(PageRowBuilder& rows);
  void LoadSpecialPage(wxMouseEvent& event);
  void ApplyVlanTagging();
  void ApplyFailureSimulation();
  void ApplyDateSimulation();
  void OnVlanTaggingCheck(wxCommandEvent& event);
  void OnFailureSimulationCheck(wxCommandEvent& event);
  void OnDateSimulationCheck(wxCommandEvent& event);

  // NTP page.
  void CreateNtpPage(PageRowBuilder& rows);
  void LoadNtpPage(wxMouseEvent& event);
  void ApplyNtpReferenceId();
  void ApplyNtpSourcePort();
  void ApplyNtpAuthentication();
  void ApplyNtpClientSimulation();
  void ApplyNtpPolling();
  void OnNtpReferenceIdTypeChoice(wxCommandEvent& event);
  void OnNtpReferenceClockChoice(wxCommandEvent& event);
  void OnNtpSourcePortChoice(wxCommandEvent& event);
  void OnNtpAuthenticationCheck(wxCommandEvent& event);
  void OnNtpClientSimulationCheck(wxCommandEvent& event);
  void OnNtpPollingIntervalChoice(wxCommandEvent& event);

  // PTP pages. The rules write their values at once and leave the rows and
  // pages they decide to the end of the outermost LoadScope, which shows
  // what the final state asks for.
  void CreatePtpPage(PageRowBuilder& rows);
  void CreatePtpQualityPage(PageRowBuilder& rows);
  void CreateSmptePage(PageRowBuilder& rows);
  void CreatePowerProfilePage(PageRowBuilder& rows);
  void RunPtpVersionRule();
  void RunTransmissionTypeRule();
  void RunClockTypeRule();
  void RunProfileRule();
  void RunProfileVersionRule();
  void RunLoadBalancingRule();
  void RunAlternateMasterRule();
  void RunSecurityRule();
  void WriteProfileDefaults(const ProfileDefaults& defaults);
  PtpVisibilityInput PtpVisibilityState() const;
  void ShowPtpVisibility();
  void ReadPtpForm(PtpForm& form) const;
  void LoadPtpPage(wxMouseEvent& event);
  void LoadPtpQualityPage(wxMouseEvent& event);
  void LoadPowerProfilePage(wxMouseEvent& event);
  void LoadSmptePage(wxMouseEvent& event);
  void ApplyClockType();
  void OnPtpVersionChoice(wxCommandEvent& event);
  void OnTransmissionTypeChoice(wxCommandEvent& event);
  void OnClockTypeChoice(wxCommandEvent& event);
  void OnProfileChoice(wxCommandEvent& event);
  void OnProfileVersionChoice(wxCommandEvent& event);
  void OnSubdomainChoice(wxCommandEvent& event);
  void OnDelayMechanismChoice(wxCommandEvent& event);
  void OnLoadBalancingCheck(wxCommandEvent& event);
  void OnAlternateMasterCheck(wxCommandEvent& event);
  void OnSecurityMechanismCheck(wxCommandEvent& event);
  void OnGmClockIdChoice(wxCommandEvent& event);
  void OnParentClockIdChoice(wxCommandEvent& event);
  void OnGmTimeSourceChoice(wxCommandEvent& event);
  void OnFrameRateChoice(wxCommandEvent& event);
  void OnAlternateTimeOffsetCheck(wxCommandEvent& event);

  // PTP ULB page.
  void CreateUlbPage(PageRowBuilder& rows);
  void ArrangeControllerButtons();
  void LoadUlbPage(wxMouseEvent& event);
  ControllerListEditor ControllerEditor();
  // The Main page's network protocol (1 IPv4, 2 IPv6, 3 IEEE 802.3; 0 none).
  int32_t CurrentProtocol() const;
  void RefreshControllerList();
  void UpdateControllerEditor();
  void ApplyControllerView(const ControllerListView& view);
  void OnAddController(wxMouseEvent& event);
  void OnEditController(wxMouseEvent& event);
  void OnDeleteController(wxMouseEvent& event);
  void OnDeleteAllControllers(wxMouseEvent& event);
  void OnMoveControllerUp(wxMouseEvent& event);
  void OnMoveControllerDown(wxMouseEvent& event);
  void OnControllerEditOk(wxCommandEvent& event);
  void OnControllerEditCancel(wxCommandEvent& event);
  void OnControllerSelected(wxCommandEvent& event);

  // PTP Security page.
  void CreateSecurityPage(PageRowBuilder& rows);
  void LoadPtpSecurityPage(wxMouseEvent& event);
  PtpSecurityForm ReadSecurityPage() const;
  void ReadUlbPage(UlbForm& form) const;
  void SetKeyText(size_t key, const std::string& text);
  void OnKeyFieldKey(wxKeyEvent& event);
  void OnGenerateKey(wxMouseEvent& event);
  void OnCopyKeyToClipboard(wxMouseEvent& event);
  void OnSaveKeyFile(wxMouseEvent& event);

  // The frame.
  wxBoxSizer* topSizer = nullptr;
  krtNotebook* notebook = nullptr;
  std::array<krtScrolledWindow*, kUnitGroupDialogPageCount> pagePanels{};
  std::array<wxBoxSizer*, kUnitGroupDialogPageCount> pageSizers{};
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;
  // The image buttons with the names of their images, dressed once every
  // page exists.
  std::vector<std::pair<krtModernButton*, const char*>> imageButtons;
  int loadDepth = 0;
  std::bitset<kUnitGroupDialogPageCount> pagesToLayOut;
  // While a LoadScope is open the pages move on this list; the notebook
  // follows it once at the scope's end.
  NotebookPages pendingPages;
  NotebookPages NotebookNow() const;
  void SyncNotebook();

  // Main page; rows 10 to 19 are shown and hidden as wholes.
  struct MainPage {
    wxChoice* simulationMode = nullptr;
    krtModernButton* reset = nullptr;
    wxTextCtrl* groupName = nullptr;
    wxTextCtrl* simulatedUnits = nullptr;
    wxChoice* networkInterface = nullptr;
    wxChoice* macCache = nullptr;
    wxTextCtrl* macCacheTimeout = nullptr;
    wxChoice* networkProtocol = nullptr;
    wxTextCtrl* firstMac = nullptr;
    wxTextCtrl* lastMac = nullptr;
    wxTextCtrl* firstIPv4 = nullptr;
    wxTextCtrl* firstIPv6 = nullptr;
    wxTextCtrl* lastIPv4 = nullptr;
    wxTextCtrl* lastIPv6 = nullptr;
    wxTextCtrl* subnetMask = nullptr;
    wxTextCtrl* networkPrefix = nullptr;
    wxTextCtrl* networkIPv4 = nullptr;
    wxTextCtrl* networkIPv6 = nullptr;
    wxTextCtrl* broadcast = nullptr;
    wxCheckBox* gateway = nullptr;
    wxStaticText* gatewayLabel = nullptr;
    wxTextCtrl* gatewayIPv4 = nullptr;
    wxTextCtrl* gatewayIPv6 = nullptr;
    wxChoice* dscp = nullptr;
    wxChoice* dscpAf = nullptr;
    wxChoice* dscpCs = nullptr;
    wxTextCtrl* dscpCustom = nullptr;
    wxTextCtrl* ttl = nullptr;
    wxTextCtrl* requestTimeout = nullptr;
    wxBoxSizer* firstIpRow = nullptr;
    wxBoxSizer* lastIpRow = nullptr;
    wxBoxSizer* subnetMaskRow = nullptr;
    wxBoxSizer* networkPrefixRow = nullptr;
    wxBoxSizer* networkIpRow = nullptr;
    wxBoxSizer* broadcastRow = nullptr;
    wxBoxSizer* gatewayRow = nullptr;
    wxBoxSizer* gatewayIpRow = nullptr;
    wxBoxSizer* dscpRow = nullptr;
    wxBoxSizer* ttlRow = nullptr;
  } mainPage;

  // Special page: three blocks, each enabled by its check box.
  struct SpecialPage {
    wxCheckBox* vlanTagging = nullptr;
    krtModernButton* reset = nullptr;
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
  } specialPage;

  // NTP page: the reference-ID and source-port columns show one input at a
  // time; the held rows are shown and hidden as wholes; the network
  // protocol shows one of the two server fields.
  struct NtpPage {
    wxChoice* stratum = nullptr;
    krtModernButton* reset = nullptr;
    wxChoice* precision = nullptr;
    wxTextCtrl* rootDelay = nullptr;
    wxTextCtrl* rootDispersion = nullptr;
    wxChoice* refIdType = nullptr;
    wxChoice* refIdClock = nullptr;
    wxTextCtrl* refIdText = nullptr;
    wxTextCtrl* refIdIPv4 = nullptr;
    wxTextCtrl* refIdHash = nullptr;
    wxChoice* sourcePort = nullptr;
    wxTextCtrl* customPort = nullptr;
    wxCheckBox* authentication = nullptr;
    wxTextCtrl* keys = nullptr;
    wxCheckBox* clientSimulation = nullptr;
    std::vector<wxWindow*> clientBlock;  // enabled by client simulation
    wxTextCtrl* serverIPv4 = nullptr;
    wxTextCtrl* serverIPv6 = nullptr;
    wxChoice* polling = nullptr;
    wxTextCtrl* fastSyncInterval = nullptr;
    wxTextCtrl* fastSyncDuration = nullptr;
    wxTextCtrl* fastSyncPercentage = nullptr;
    wxTextCtrl* fastSyncDefaultInterval = nullptr;
    wxTextCtrl* customInterval = nullptr;
    wxTextCtrl* keyId = nullptr;
    wxSizer* keyRow = nullptr;
    wxSizer* serverRow = nullptr;
    std::array<wxSizer*, 4> fastSyncRows{};
    wxSizer* customIntervalRow = nullptr;
    wxSizer* keyIdRow = nullptr;
  } ntpPage;

  // PTP page: the rows and controls that the rules show and hide are in
  // ptpRows and ptpWindows.
  struct PtpPage {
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
  } ptpPage;

  struct PtpQualityPage {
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
  } qualityPage;

  struct SmptePage {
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
  } smptePage;

  struct PowerPage {
    wxTextCtrl* grandmasterId = nullptr;
    wxTextCtrl* timeInaccuracy = nullptr;
    wxCheckBox* includeAtoi = nullptr;
    wxChoice* alternateOffsetSign = nullptr;
    wxTextCtrl* alternateOffset = nullptr;
    wxTextCtrl* alternateTimeScaleName = nullptr;
  } powerPage;

  // Each part of the PTP pages the rules show and hide: a row or block
  // (sizer) or a single control inside a row (window).
  std::array<wxSizer*, size_t(PtpShown::Count)> ptpRows{};
  std::array<wxWindow*, size_t(PtpShown::Count)> ptpWindows{};

  // PTP ULB page: the two limits, and the controlled-master editor with its
  // list.
  struct UlbPage {
    wxTextCtrl* maxRecommendations = nullptr;
    wxTextCtrl* maxUtilization = nullptr;
    std::vector<wxWindow*> limits;  // both fields with their labels, Reset
    wxStaticText* countLabel = nullptr;
    wxSpinCtrl* count = nullptr;
    // Address label and fields, group ID label and field, the editor's OK
    // and Cancel.
    std::vector<wxWindow*> entry;
    std::array<wxTextCtrl*, 3> address{};  // by list: IEEE 802.3, IPv4, IPv6
    wxSizer* addressColumn = nullptr;
    wxTextCtrl* groupId = nullptr;
    wxListBox* list = nullptr;
    // Add, Move up, Move down, Edit, Delete, Delete all.
    std::array<krtModernButton*, 6> buttons{};
    wxSizer* buttonColumn = nullptr;
  } ulbPage;

  // PTP Security page; keys by number less one.
  struct SecurityPage {
    wxTextCtrl* securityParameterPointer = nullptr;
    std::array<wxTextCtrl*, 4> keyIds{};
    std::array<wxTextCtrl*, 4> keys{};
    std::array<krtModernButton*, 4> generate{};
    std::array<krtModernButton*, 4> copy{};
    std::array<wxChoice*, 8> messageTypes{};
    wxCheckBox* allowCorrectionChange = nullptr;
    wxCheckBox* discardNonCompliant = nullptr;
    size_t keyDigitsPerLine = 64;  // measured once the fields exist
  } securityPage;

  bool edit = false;
  KRTRemoteConnection* connection = nullptr;
  KRTUnitGroup* workingGroup = nullptr;
  // The controlled masters being edited, per network protocol (IEEE 802.3,
  // IPv4, IPv6), one reference per entry.
  std::array<std::vector<KRTPTPUnicastControlledMaster*>, 3> controlledMasters;
  // Kept across switches of the PTP transmission type; -1 is none.
  int32_t rememberedClockType = -1;
  int32_t rememberedProfile = -1;
  // The controlled-master editor: open, adding (rather than editing one),
  // and whether the lists changed.
  uint8_t controllerEditorOpen = 0;
  uint8_t controllerAddMode = 0;
  uint8_t controllersChanged = 0;

  wxDECLARE_CLASS(KRTRCUnitGroupDialog);
  wxDECLARE_EVENT_TABLE();
};
