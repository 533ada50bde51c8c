/*
 * The connect dialog for one service connection, which holds a reference to that connection for as
 * long as the dialog exists. It builds a form (anonymous box, port, user type, name, password)
 * whose inputs differ by origin: a hand-entered service gets an editable port, an editable
 * anonymous box and a typed name, while a discovered one offers its public users in a list. On OK
 * the port is checked, then PlanUserLogin decides on refusal, question or creating a user, and
 * LogIn connects. Success ends the modal dialog with wxID_OK; a failure shows a text from
 * ConnectFailureText.
 */
#include "app/KRTRCDaemonConnectDialog.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>

#include <cerrno>

#include "app/ConnectFailureText.h"
#include "app/DescriptorBudget.h"
#include "app/LoginPlan.h"
#include "common/DialogShell.h"
#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/NumberText.h"
#include "common/ScreenFit.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"

wxIMPLEMENT_CLASS(KRTRCDaemonConnectDialog, wxDialog);

// The name list and both name fields share OnUserChanged, which clears the password whenever the
// user changes.
wxBEGIN_EVENT_TABLE(KRTRCDaemonConnectDialog, wxDialog)
  EVT_CHECKBOX(KRTRCDaemonConnectDialog::kAnonymousId, KRTRCDaemonConnectDialog::OnAnonymousLogin)
  EVT_CHOICE(KRTRCDaemonConnectDialog::kTypeId, KRTRCDaemonConnectDialog::OnUserType)
  EVT_CHOICE(KRTRCDaemonConnectDialog::kNameChoiceId, KRTRCDaemonConnectDialog::OnUserChanged)
  EVT_TEXT(KRTRCDaemonConnectDialog::kPrivateNameId, KRTRCDaemonConnectDialog::OnUserChanged)
  EVT_TEXT(KRTRCDaemonConnectDialog::kPublicNameId, KRTRCDaemonConnectDialog::OnUserChanged)
  EVT_BUTTON(KRTRCDaemonConnectDialog::kOkId, KRTRCDaemonConnectDialog::OnOK)
wxEND_EVENT_TABLE()

namespace {

// The user with this name in the service model, with a reference of the
// caller's so that the link cannot take it away while the login uses it.
KRTRef<KRTRemoteUser> FindUser(KRTDaemon* daemon, const std::string& name) {
  if (!daemon) return KRTRef<KRTRemoteUser>();
  // The lock is held only across the lookup; the returned reference keeps the user alive after it
  // drops.
  KRTLock hold(daemon);
  return KRTRef<KRTRemoteUser>::Share(daemon->FindUserByName(name));
}

// The summary PlanUserLogin judges. For a null user the KnownUser comes back as built, with none
// of its fields set here.
KnownUser DescribeUser(const KRTRemoteUser* user, const std::string& password) {
  KnownUser known;
  if (!user) return known;
  known.found = true;
  known.passwordMatches = user->GetPassword() == password;
  known.inUse = user->GetInUse() != 0;
  known.isPrivate = user->GetPrivate() != 0;
  return known;
}

// Compares pointers under the lock and removes only the first match; it does nothing when the user
// is no longer in the list. Used to take back a user made for a login that failed.
void RemoveUser(KRTDaemon* daemon, const KRTRemoteUser* user) {
  KRTLock hold(daemon);
  for (size_t i = 0; i < daemon->GetUserCount(); ++i) {
    if (daemon->GetUser(i) == user) {
      daemon->RemoveUserAt(i);
      return;
    }
  }
}

}  // namespace

// The AddRef is paired with the Release in the destructor, and `connection` must not be null.
// enteredByHand is read once here and holds for the dialog's whole life.
KRTRCDaemonConnectDialog::KRTRCDaemonConnectDialog(wxWindow* parent, KRTRemoteConnection* connection,
                                                   uint16_t sourcePort)
    : connection(connection), sourcePort(sourcePort) {
  connection->AddRef();
  enteredByHand = IsEnteredByHand(connection);
  const wxString title = wxString::Format("Connect to: %s", ToDisplayText(GetAddressText(connection)));
  // An extra style, so it is set before Create; it keeps the dialog's command events from going on
  // to its parent.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  Create(parent, kDialogId, title, wxDefaultPosition, wxSize(400, 300),
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, "dialog");
  CreateControls();
  // Sized after the controls exist, so that the fit takes them into account.
  FitToScreen(this);
}

KRTRCDaemonConnectDialog::~KRTRCDaemonConnectDialog() { connection->Release(); }

void KRTRCDaemonConnectDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(dialogSizer);

  panel = new krtPanel(this, kPanelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(LookPageWhite());
  dialogSizer->Add(panel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
  panelSizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(panelSizer);
  // The 5-by-5 spacers pad the form column above, below and on both sides.
  panelSizer->Add(5, 5, 0, wxALL, 5);
  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  panelSizer->Add(middle, 1, wxEXPAND, 5);
  middle->Add(5, 5, 0, wxALL, 5);
  auto* column = new wxBoxSizer(wxVERTICAL);
  middle->Add(column, 1, wxEXPAND, 5);
  middle->Add(5, 5, 0, wxALL, 5);
  panelSizer->Add(5, 5, 0, wxALL, 5);
  AddFormLines(column);

  const CancelOkButtons buttons = AddCancelOkButtons(this, dialogSizer, kOkId, wxLEFT | wxRIGHT | wxBOTTOM);
  cancelButton = buttons.cancel;
  okButton = buttons.ok;
  // As the default button, OK is pressed by Enter, which runs OnOK.
  okButton->SetDefault();

  // Both EVT_TEXT handlers run on a name field: the bound OnRecordTextChanged first, then, since
  // it skips, the table's OnUserChanged.
  portField->Bind(wxEVT_KEY_UP, &KRTRCDaemonConnectDialog::OnPortKeyUp, this);
  for (krtTextCtrl* field : {privateNameField, publicNameField, passwordField})
    field->Bind(wxEVT_TEXT, &KRTRCDaemonConnectDialog::OnRecordTextChanged, this);

  // The daemon may be null; then the box stays unchecked and the port shows 0.
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  anonymousBox->SetValue(daemon && daemon->GetAnonymousLogin() != 0);
  EnableUserInputs();
  // The box keeps the service's setting for a discovered service but cannot be changed there.
  anonymousBox->Enable(enteredByHand);
  portField->SetValue(wxString::Format("%u", daemon ? daemon->GetTcpPort() : 0u));
  portLabel->Enable(enteredByHand);
  portField->Enable(enteredByHand);
  // Public is selected first, and ShowNameInput must follow the selection so that the matching
  // name input shows.
  typeChoice->SetSelection(kPublic);
  ShowNameInput();
  // Only a discovered service's public users fill the list, sorted under its lock. publicNames
  // holds their model text in the same order as the list's items, so that ReadLoginForm takes the
  // exact name by index instead of the display text.
  if (!enteredByHand && daemon) {
    KRTLock hold(daemon.get());
    daemon->SortUsers();
    for (size_t i = 0; i < daemon->GetUserCount(); ++i) {
      const KRTRemoteUser* user = daemon->GetUser(i);
      if (user->GetPrivate() != 0) continue;
      publicNames.push_back(user->GetName());
      nameChoice->Append(ToDisplayText(publicNames.back()));
    }
  }
}

// Five rows, one under another: anonymous box, port, type, name and password. The lambdas share
// `column` and `panel`.
void KRTRCDaemonConnectDialog::AddFormLines(wxBoxSizer* column) {
  auto newLine = [&](int flags) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    column->Add(line, 0, flags, 5);
    return line;
  };
  auto newLabel = [&](wxBoxSizer* line, const wxString& text) {
    auto* label = new krtStaticText(panel, wxID_STATIC, text, wxDefaultPosition, wxSize(150, -1), 0, "staticText");
    line->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return label;
  };
  auto newField = [&](wxWindowID id, long style, unsigned long maxLength) {
    auto* field = new krtTextCtrl(panel, id, wxEmptyString, wxDefaultPosition, wxSize(200, 27), style,
                                  wxDefaultValidator, "text");
    field->SetForegroundColour(LookFrameBlue());
    field->SetMaxLength(maxLength);
    return field;
  };
  const int sides = wxEXPAND | wxLEFT | wxRIGHT;

  wxBoxSizer* line = newLine(sides | wxTOP);
  anonymousBox = new krtCheckBox(panel, kAnonymousId, _("Anonymous Login"), wxDefaultPosition, wxSize(330, -1), 0,
                                 wxDefaultValidator, "check");
  line->Add(anonymousBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // A spacer that gives the checkbox row a height of at least 33 pixels.
  line->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 5);

  portRow = newLine(sides);
  portLabel = newLabel(portRow, _("Dest. Port (def.: 63624):"));
  // Five characters: the highest port, 65535, has five digits.
  portField = newField(kPortId, 0, 5);
  portRow->Add(portField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

  line = newLine(sides);
  typeLabel = newLabel(line, _("Type:"));
  // The selection index is compared with kPrivate and kPublic, so this order has to agree with
  // them.
  const wxString types[] = {_("Private"), _("Public")};
  typeChoice = new krtChoice(panel, kTypeId, wxDefaultPosition, wxSize(200, 27), 2, types, 0, wxDefaultValidator,
                             "choice");
  typeChoice->SetForegroundColour(LookFrameBlue());
  line->Add(typeChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

  line = newLine(sides);
  nameLabel = newLabel(line, _("Name:"));
  // The three name inputs share one slot, and ShowNameInput shows exactly one of them.
  auto* names = new wxBoxSizer(wxVERTICAL);
  line->Add(names, 0, wxALIGN_CENTER_VERTICAL, 0);
  nameChoice = new krtChoice(panel, kNameChoiceId, wxDefaultPosition, wxSize(200, 27), 0, nullptr, 0,
                             wxDefaultValidator, "choice");
  nameChoice->SetForegroundColour(LookFrameBlue());
  names->Add(nameChoice, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
  // The toolkit's length limit counts characters, so OnRecordTextChanged may still cut a field
  // that fits it.
  privateNameField = newField(kPrivateNameId, wxTE_PASSWORD, kRecordTextBytes);
  names->Add(privateNameField, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
  publicNameField = newField(kPublicNameId, 0, kRecordTextBytes);
  names->Add(publicNameField, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
  privateNameField->Hide();
  publicNameField->Hide();

  line = newLine(sides | wxBOTTOM);
  passwordLabel = newLabel(line, _("Password:"));
  passwordField = newField(kPasswordId, wxTE_PASSWORD, kRecordTextBytes);
  line->Add(passwordField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
}

void KRTRCDaemonConnectDialog::OnAnonymousLogin(wxCommandEvent& event) {
  EnableUserInputs();
  event.Skip();
}

// All user controls follow the anonymous box; disabling them leaves their contents as they are.
void KRTRCDaemonConnectDialog::EnableUserInputs() {
  const bool withUser = !anonymousBox->GetValue();
  for (wxWindow* control : std::initializer_list<wxWindow*>{typeLabel, typeChoice, nameLabel, nameChoice,
                                                            publicNameField, privateNameField, passwordLabel,
                                                            passwordField})
    control->Enable(withUser);
}

bool KRTRCDaemonConnectDialog::IsPrivateChosen() const { return typeChoice->GetSelection() == kPrivate; }

void KRTRCDaemonConnectDialog::OnUserType(wxCommandEvent& event) {
  ShowNameInput();
  event.Skip();
}

// Of the three cases (private; public and typed; public and chosen) exactly one is true. The
// layout pass lets the shown input take the slot.
void KRTRCDaemonConnectDialog::ShowNameInput() {
  const bool isPrivate = IsPrivateChosen();
  nameChoice->Show(!isPrivate && !enteredByHand);
  publicNameField->Show(!isPrivate && enteredByHand);
  privateNameField->Show(isPrivate);
  panelSizer->Layout();
}

void KRTRCDaemonConnectDialog::OnUserChanged(wxCommandEvent& event) {
  // This way, a password typed for one user is not sent with another.
  passwordField->Clear();
  event.Skip();
}

// Names and passwords fill 16-byte record fields: a field longer than that
// in UTF-8 is cut at a character boundary (the toolkit counts characters).
void KRTRCDaemonConnectDialog::OnRecordTextChanged(wxCommandEvent& event) {
  // For example, nine two-byte characters (18 bytes) are cut to eight (16 bytes). ChangeValue
  // sends no text event, so this handler does not run again, and the cursor moves to the end of
  // the cut text.
  auto* field = static_cast<krtTextCtrl*>(event.GetEventObject());
  const std::string fitted = ToModelText(field->GetValue(), kRecordTextBytes);
  const wxString text = wxString::FromUTF8(fitted);
  if (text != field->GetValue()) {
    field->ChangeValue(text);
    field->SetInsertionPointEnd();
  }
  event.Skip();
}

void KRTRCDaemonConnectDialog::OnPortKeyUp(wxKeyEvent& event) {
  // Runs after every key release. Only digits are kept, and the field is written back only when
  // the filter changed something.
  FilterField(*portField, InputFilter::Digits, FilterWrite::WhenChanged);
  event.Skip();
}

// The same byte cut as the record fields, so the name and password sent fit their fields.
std::string KRTRCDaemonConnectDialog::FieldText(krtTextCtrl* field) const {
  return ToModelText(field->GetValue(), kRecordTextBytes);
}

void KRTRCDaemonConnectDialog::OnOK(wxCommandEvent& event) {
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  // The typed port is checked together with the service's known port, or with 0 when there is no
  // service model. On an error the event is not passed on.
  const KRTPortCheck port = CheckPort(portField->GetValue().ToStdWstring(), daemon ? daemon->GetTcpPort() : 0);
  if (!port.ok) {
    ShowErrorBox(this, port.error);
    return;
  }
  // The event goes on to further handlers only when the chosen login path returns true.
  const bool passOn = anonymousBox->GetValue() ? LoginAnonymously(port.port) : LoginWithUser(port.port);
  if (passOn) event.Skip();
}

// Connect returning 1 counts as success. On failure the user is cleared again, so the connection
// carries no user after a failed attempt.
bool KRTRCDaemonConnectDialog::LogIn(KRTRemoteUser* user, uint16_t port) {
  connection->SetUser(user);
  if (connection->Connect(sourcePort, port) == 1) {
    EndModal(wxID_OK);
    return true;
  }
  connection->SetUser(nullptr);
  return false;
}

ConnectFailureCause KRTRCDaemonConnectDialog::FailureCause() const {
  ConnectFailureCause cause;
  const KRTRemoteConnection::ConnectFailure failure = connection->GetConnectFailure();
  // A kNoDescriptor failure counts as EMFILE at once; for any other failure a fresh socket probe
  // tells whether descriptors have run out since.
  cause.shortage = failure == KRTRemoteConnection::ConnectFailure::kNoDescriptor ? EMFILE : DescriptorShortage();
  cause.portHeld = failure == KRTRemoteConnection::ConnectFailure::kPortHeld;
  cause.sourcePort = sourcePort;
  cause.noCipher = failure == KRTRemoteConnection::ConnectFailure::kNoCipher;
  return cause;
}

bool KRTRCDaemonConnectDialog::LoginAnonymously(uint16_t port) {
  // A restored connection still carries its saved user: without clearing
  // it the login would not be anonymous.
  if (!LogIn(nullptr, port))
    ShowErrorBox(this, ConnectFailureText(AnonymousLoginFailureText(enteredByHand), FailureCause()));
  // Returns true whether the login succeeded or not.
  return true;
}

LoginForm KRTRCDaemonConnectDialog::ReadLoginForm() const {
  LoginForm form;
  form.enteredByHand = enteredByHand;
  form.privateChosen = IsPrivateChosen();
  // A discovered service offers its public users in the list; the plain
  // field is hidden there and gives an empty name.
  const int selected = nameChoice->GetSelection();
  // A selection of -1 or one past publicNames falls back to the plain public field.
  if (form.privateChosen)
    form.name = FieldText(privateNameField);
  else if (!enteredByHand && selected >= 0 && size_t(selected) < publicNames.size())
    form.name = publicNames[size_t(selected)];
  else
    form.name = FieldText(publicNameField);
  form.password = FieldText(passwordField);
  // Whether the record key is being ignored, as the current check finds it.
  form.recordKeyIgnored = RecordKeyIgnoredReason(CurrentRecordKeyCheck());
  return form;
}

bool KRTRCDaemonConnectDialog::LoginWithUser(uint16_t port) {
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon && enteredByHand) return true;
  LoginForm form = ReadLoginForm();
  form.usersGarbled = daemon && daemon->GetGarbledUsers() > 0;
  KRTRef<KRTRemoteUser> user = FindUser(daemon.get(), form.name);
  // The plan decides, from the form and what the model knows of the user, on a refusal, a question
  // and whether to create the user.
  const LoginPlan plan = PlanUserLogin(form, DescribeUser(user.get(), form.password));
  if (plan.refusal) {
    ShowErrorBox(this, plan.refusal->text, plan.refusal->title);
    return plan.passOnAfterRefusal;
  }
  // When the user declines, nothing is tried, but the event is still passed on.
  if (plan.question && !AskQuestion(this, plan.question->text, plan.question->title)) return true;
  if (plan.createUser) {
    // Adopt takes the new object's first reference, and the AddRef that follows is the one the
    // daemon's list keeps.
    user = KRTRef<KRTRemoteUser>::Adopt(
        new KRTRemoteUser(form.name, kKRTRoleAdministrator, form.privateChosen ? 1 : 0, form.password, 0));
    user->AddRef();  // the list's reference
    daemon->AddUser(user.get());
  }
  if (!LogIn(user.get(), port)) {
    // A user created for this attempt is removed again, so a failed login leaves the user list as
    // it was.
    if (plan.createUser) RemoveUser(daemon.get(), user.get());
    ShowErrorBox(this, ConnectFailureText(plan.failureText, FailureCause()));
  }
  return true;
}
