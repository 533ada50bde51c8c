/*
 * Builds, fills and reads the PTP Security page and runs its key buttons. Load and Read both start
 * from StoredSecurityForm, and Read falls back to it for the message-type choices. Key texts are
 * shown in lines of keyDigitsPerLine digits, a count measured in Build from the first key field.
 * Each key released in a key field filters the text to hex digits and lays out the lines again.
 * The generate, copy and save buttons react to a left mouse release, and copy and save use the key
 * as KeyOfLines gives it from the shown lines.
 */
#include "editor/pages/PtpSecurityPage.h"

#include <algorithm>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/FileChooser.h"
#include "common/FileWildcard.h"
#include "common/InputFilter.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/FormFailure.h"
#include "editor/PageRowBuilder.h"
#include "editor/PtpKeyFile.h"
#include "editor/PtpKeyLines.h"
#include "editor/PtpSecurityValues.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupFieldTable.h"
#include "model/AppFolders.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

constexpr const char* kSaveImage = "krtlib/graphics/buttons/button_save.xpm";
constexpr const char* kGenerateImage = "krtlib/graphics/buttons/button_refresh.xpm";
constexpr const char* kCopyImage = "krtlib/graphics/buttons/button_copy.xpm";

// The page as the group's stored values show it. The parameters are held by
// a reference of their own: the link may replace them while the page reads.
PtpSecurityForm StoredSecurityForm(const KRTUnitGroup& group) {
  KRTRef<KRTPTPParams> params;
  {
    // The lock is held only while the shared reference is taken. The inner braces release it
    // before the form is built.
    KRTLock hold(&group);
    params = KRTRef<KRTPTPParams>::Share(group.GetPTPParams());
  }
  // The form is built outside the lock, and the reference keeps the parameters alive even if the
  // group's pointer is replaced meanwhile.
  return PtpSecurityPageFrom(*params);
}

}  // namespace

void PtpSecurityPage::Build(PageRowBuilder& rows) {
  wxBoxSizer* row = rows.Row();
  rows.Label(row, kSecurityParameterPointerLabel);
  securityParameterPointer = rows.Text(row, kIdSecurityParameterPointer);
  BindReset(*rows.ResetButton(row));
  rows.Separator();
  // n counts from 1 for the ids and buttons, and i is the zero-based index into the arrays and
  // label tables.
  for (int n = 1; n <= kKRTPTPSecurityKeyCount; ++n) {
    const size_t i = size_t(n - 1);
    row = rows.Row();
    rows.Label(row, kSecurityKeyIdLabels[i]);
    keyIds[i] = rows.Text(row, KeyIdField(n));
    // There is a single save button, on the first key ID row, and it writes all the keys.
    if (n == 1) {
      rows.Gap(row);
      // The image button is bound to a left mouse release, not to a button event. The same holds
      // for generate and copy.
      rows.ImageButton(row, wxID_STATIC, kSaveImage, "Save Key File")
          ->Bind(wxEVT_LEFT_UP, &PtpSecurityPage::OnSaveKeyFile, this);
    }
    row = rows.Row();
    rows.Label(row, kSecurityKeyLabels[i], 165);
    generate[i] = rows.ImageButton(row, GenerateKeyButton(n), kGenerateImage, "Generate");
    generate[i]->Bind(wxEVT_LEFT_UP, &PtpSecurityPage::OnGenerateKey, this);
    keys[i] = rows.Text(row, KeyTextField(n), wxSize(197, 42), wxTE_MULTILINE);
    rows.Gap(row);
    copy[i] = rows.ImageButton(row, CopyKeyButton(n), kCopyImage, "Copy to Clipboard");
    copy[i]->Bind(wxEVT_LEFT_UP, &PtpSecurityPage::OnCopyKeyToClipboard, this);
  }
  // The widest of the 16 hex digits in the key field's font sets the digit width. Using the widest
  // keeps a line from overflowing.
  int digitWidth = 0;
  for (const char digit : std::string("0123456789abcdef"))
    digitWidth = std::max(digitWidth, keys[0]->GetTextExtent(wxString(digit)).x);
  // This needs the key fields to exist. Until it runs, keyDigitsPerLine keeps its default of 64.
  keyDigitsPerLine = KeyDigitsPerLine(keys[0]->GetSize().x, digitWidth);
  rows.Separator();
  row = rows.Row();
  rows.Label(row, "Key per Message Type:");
  // A spacer 0 wide and 28 tall sets the heading row's height.
  row->Add(0, 28, 0, wxALIGN_CENTER_VERTICAL, 0);
  // Each message type gets one choice, with ids counting up from kIdAnnounceKey. Item n selects
  // Key #n, and item 0 is None.
  for (int c = 0; c < kMessageTypeChoiceCount; ++c) {
    row = rows.Row(20);
    rows.Label(row, kMessageTypeChoices[size_t(c)].label, 185);
    messageTypes[size_t(c)] = rows.Choice(row, kIdAnnounceKey + c, {"None", "Key #1", "Key #2", "Key #3", "Key #4"});
  }
  rows.Separator();
  row = rows.Row();
  allowCorrectionChange = rows.CheckBox(row, kIdAllowCorrectionChange,
                                        "Allow alteration of correction field without ICV update (TC compatibility)");
  row = rows.Row();
  discardNonCompliant =
      rows.CheckBox(row, kIdDiscardNonCompliant,
                    "Discard all messages, which do not comply to these rules or fail the integrity check");
}

void PtpSecurityPage::Load() {
  const PtpSecurityForm form = StoredSecurityForm(host.WorkingGroup());
  SetStoredText(*securityParameterPointer, wxString::FromUTF8(form.securityParameterPointer));
  for (size_t i = 0; i < keys.size(); ++i) {
    SetStoredText(*keyIds[i], wxString::FromUTF8(form.keyIds[i]));
    // SetKeyText lays the stored key out in the measured lines.
    SetKeyText(i, form.keys[i]);
  }
  for (size_t c = 0; c < messageTypes.size(); ++c) SelectItem(*messageTypes[c], form.messageTypes[c]);
  allowCorrectionChange->SetValue(form.allowCorrectionChange);
  discardNonCompliant->SetValue(form.discardNonCompliant);
}

PtpSecurityForm PtpSecurityPage::Read() const {
  // The stored form is needed only for the message-type fallback.
  const PtpSecurityForm stored = StoredSecurityForm(host.WorkingGroup());
  PtpSecurityForm form;
  form.securityParameterPointer = FieldText(*securityParameterPointer);
  for (size_t i = 0; i < keys.size(); ++i) {
    form.keyIds[i] = FieldText(*keyIds[i]);
    // KeyOfLines takes the shown lines back to the key that goes into the form.
    form.keys[i] = KeyOfLines(FieldText(*keys[i]));
  }
  for (size_t c = 0; c < messageTypes.size(); ++c)
    form.messageTypes[c] = ReadChoice(*messageTypes[c], stored.messageTypes[c].storedText);
  form.allowCorrectionChange = allowCorrectionChange->GetValue();
  form.discardNonCompliant = discardNonCompliant->GetValue();
  return form;
}

std::function<void(wxKeyEvent&)> PtpSecurityPage::KeyUpHandler(int id) {
  const FilteredField* field = FindFilteredField(id);
  // Only fields that the filter table marks as KeyLines get a handler. Every other id gets an
  // empty function.
  if (!field || field->action != FieldKeyAction::KeyLines) return {};
  return [this](wxKeyEvent& event) { OnKeyFieldKey(event); };
}

void PtpSecurityPage::SetKeyText(size_t key, const std::string& text) {
  SetFieldText(*keys[key], wxString::FromUTF8(KeyLines(text, keyDigitsPerLine)));
}

// The hexadecimal filter, then the page's lines again, written once.
void PtpSecurityPage::OnKeyFieldKey(wxKeyEvent& event) {
  // Skip comes first, so the default key handling still runs.
  event.Skip();
  auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
  if (!field) return;
  // The selection, the caret and the text are taken together, so the filter and layout can put the
  // caret back in the right place.
  TextWithCaret before;
  field->GetSelection(&before.from, &before.to);
  before.insertion = field->GetInsertionPoint();
  before.text = field->GetValue().ToStdWstring();
  const TextWithCaret after = LayOutKeyLines(ApplyInputFilter(InputFilter::HexDigits, before), keyDigitsPerLine);
  // ChangeValue sets the text without sending a text-change event, and it is called only when the
  // text actually changed.
  if (after.text != before.text) field->ChangeValue(after.text);
  // An empty selection (from equal to to) restores just the caret. Otherwise the selection is
  // restored.
  if (after.from == after.to)
    field->SetInsertionPoint(after.insertion);
  else
    field->SetSelection(after.from, after.to);
}

void PtpSecurityPage::OnGenerateKey(wxMouseEvent& event) {
  // The sender is matched against the buttons, so only that button's key is replaced.
  for (size_t i = 0; i < generate.size(); ++i)
    if (event.GetEventObject() == generate[i]) SetKeyText(i, NewPtpKeyText());
  event.Skip();
}

void PtpSecurityPage::OnCopyKeyToClipboard(wxMouseEvent& event) {
  for (size_t i = 0; i < copy.size(); ++i) {
    // A button that is not the sender is skipped. So is the sender if the clipboard cannot be
    // opened, in which case nothing is copied.
    if (event.GetEventObject() != copy[i] || !wxTheClipboard->Open()) continue;
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(KeyOfLines(FieldText(*keys[i])))));
    wxTheClipboard->Close();
  }
  event.Skip();
}

void PtpSecurityPage::OnSaveKeyFile(wxMouseEvent& event) {
  // Read gives the fields as they stand now, not as they are stored.
  const PtpSecurityForm form = Read();
  // What OK would refuse is not written either.
  if (PtpKeyFileText text = FormatPtpKeyFile(form.securityParameterPointer, form.keyIds, form.keys); text.refusal) {
    // A refusal is shown through the host, and no file dialog opens.
    host.ShowFailure(*text.refusal);
    event.Skip();
    return;
  }
  FileChoice choice;
  choice.message = wxGetTranslation("Save Key File");
  // The dialog opens in the documents base folder and suggests the name "keys" with a .txt
  // extension.
  choice.folder = GetDocumentsBase();
  choice.name = "keys";
  choice.wildcard = FileDialogWildcard("Standard Text File (*.txt)", {"txt"});
  choice.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
  const std::optional<std::string> path =
      ChooseFileToSave(wxGetTopLevelParent(securityParameterPointer), choice, "txt");
  if (!path) return;
  // The file is written from the same form values that passed the check above.
  const PtpKeyFileSave save = WritePtpKeyFile(*path, form.securityParameterPointer, form.keyIds, form.keys);
  if (!save.error.empty()) ShowErrorBox(wxGetTopLevelParent(securityParameterPointer), ToDisplayText(save.error));
  event.Skip();
}
