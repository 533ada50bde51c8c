// The PTP Security page: the security parameter pointer, four keys with
// their IDs, which key protects each message type, two processing flags, and
// the buttons that make a key, copy one and save all four to a key file.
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

#include "common/FileWildcard.h"
#include "common/InputFilter.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PageRowBuilder.h"
#include "editor/PtpKeyFile.h"
#include "editor/PtpKeyLines.h"
#include "editor/PtpSecurityValues.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/AppFolders.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

// Builds and runs the PTP Security page. CreateSecurityPage makes the controls, stores their
// pointers in securityPage and measures keyDigitsPerLine, so it must run before any loader or
// handler here. LoadPtpSecurityPage turns the working group's PTP parameters into a
// PtpSecurityForm and fills the controls. ReadSecurityPage gathers the controls back into a form,
// with each key passed through KeyOfLines so it loses the line layout the fields show. Key fields
// are kept in that layout by SetKeyText when filled and by OnKeyFieldKey while typing.
constexpr const char* kSaveImage = "krtlib/graphics/buttons/button_save.xpm";
constexpr const char* kGenerateImage = "krtlib/graphics/buttons/button_refresh.xpm";
constexpr const char* kCopyImage = "krtlib/graphics/buttons/button_copy.xpm";

// Indexed by key number minus one, for keys 1 to kKRTPTPSecurityKeyCount, so each array needs at
// least that many entries.
constexpr const char* kKeyIdLabels[] = {"Key #1 ID:", "Key #2 ID:", "Key #3 ID:", "Key #4 ID:"};
constexpr const char* kKeyLabels[] = {"Key #1:", "Key #2:", "Key #3:", "Key #4:"};

}  // namespace

void KRTRCUnitGroupDialog::CreateSecurityPage(PageRowBuilder& rows) {
  SecurityPage& page = securityPage;
  wxBoxSizer* row = rows.Row();
  rows.Label(row, "Security Parameter Pointer (SSP):");
  page.securityParameterPointer = rows.Text(row, kIdSecurityParameterPointer);
  // Reset reloads every control on the page from the working group, dropping unsaved edits.
  rows.ResetButton(row)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadPtpSecurityPage, this);
  rows.Separator();
  for (int n = 1; n <= kKRTPTPSecurityKeyCount; ++n) {
    // n is the 1-based key number the id helpers take; i indexes the page's arrays.
    const size_t i = size_t(n - 1);
    row = rows.Row();
    rows.Label(row, kKeyIdLabels[i]);
    page.keyIds[i] = rows.Text(row, KeyIdField(n));
    // There is one save button, placed on the first key-ID row, and it writes all keys at once.
    if (n == 1) {
      rows.Gap(row);
      rows.ImageButton(row, wxID_STATIC, kSaveImage, "Save Key File")
          ->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::OnSaveKeyFile, this);
    }
    row = rows.Row();
    rows.Label(row, kKeyLabels[i], 165);
    page.generate[i] = rows.ImageButton(row, GenerateKeyButton(n), kGenerateImage, "Generate");
    page.generate[i]->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::OnGenerateKey, this);
    page.keys[i] = rows.Text(row, KeyTextField(n), wxSize(197, 42), wxTE_MULTILINE);
    rows.Gap(row);
    page.copy[i] = rows.ImageButton(row, CopyKeyButton(n), kCopyImage, "Copy to Clipboard");
    page.copy[i]->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::OnCopyKeyToClipboard, this);
  }
  // Takes the widest of the sixteen hex digits in the key field's font, so the line length fits
  // even a line made of the widest digit.
  int digitWidth = 0;
  for (const char digit : std::string("0123456789abcdef"))
    digitWidth = std::max(digitWidth, page.keys[0]->GetTextExtent(wxString(digit)).x);
  // Measured on key 1 only; all four key fields are built at the same 197-pixel width, so the
  // value holds for each of them.
  page.keyDigitsPerLine = KeyDigitsPerLine(page.keys[0]->GetSize().x, digitWidth);
  rows.Separator();
  row = rows.Row();
  rows.Label(row, "Key per Message Type:");
  // A zero-width spacer 28 pixels high gives the heading row its height without adding a control.
  row->Add(0, 28, 0, wxALIGN_CENTER_VERTICAL, 0);
  for (int c = 0; c < kMessageTypeChoiceCount; ++c) {
    row = rows.Row(20);
    rows.Label(row, kMessageTypeChoices[size_t(c)].label, 185);
    page.messageTypes[size_t(c)] =
        rows.Choice(row, kIdAnnounceKey + c, {"None", "Key #1", "Key #2", "Key #3", "Key #4"});
  }
  rows.Separator();
  row = rows.Row();
  page.allowCorrectionChange = rows.CheckBox(
      row, kIdAllowCorrectionChange, "Allow alteration of correction field without ICV update (TC compatibility)");
  row = rows.Row();
  page.discardNonCompliant =
      rows.CheckBox(row, kIdDiscardNonCompliant,
                    "Discard all messages, which do not comply to these rules or fail the integrity check");
}

void KRTRCUnitGroupDialog::LoadPtpSecurityPage(wxMouseEvent& event) {
  SecurityPage& page = securityPage;
  // The reference is shared under the group's lock and keeps the parameters alive after the lock
  // is released, so the form is built without holding the lock.
  KRTRef<KRTPTPParams> params;
  {
    KRTLock hold(workingGroup);
    params = KRTRef<KRTPTPParams>::Share(workingGroup->GetPTPParams());
  }
  const PtpSecurityForm form = PtpSecurityPageFrom(*params);
  SetStoredText(*page.securityParameterPointer, wxString::FromUTF8(form.securityParameterPointer));
  for (size_t i = 0; i < page.keys.size(); ++i) {
    SetStoredText(*page.keyIds[i], wxString::FromUTF8(form.keyIds[i]));
    SetKeyText(i, form.keys[i]);
  }
  for (size_t c = 0; c < page.messageTypes.size(); ++c) SelectItem(*page.messageTypes[c], form.messageTypes[c]);
  page.allowCorrectionChange->SetValue(form.allowCorrectionChange);
  page.discardNonCompliant->SetValue(form.discardNonCompliant);
  // Skip lets other handlers of the same mouse-up event still run.
  event.Skip();
}

PtpSecurityForm KRTRCUnitGroupDialog::ReadSecurityPage() const {
  const SecurityPage& page = securityPage;
  PtpSecurityForm form;
  form.securityParameterPointer = FieldText(*page.securityParameterPointer);
  for (size_t i = 0; i < page.keys.size(); ++i) {
    form.keyIds[i] = FieldText(*page.keyIds[i]);
    // The field shows the key split into lines; KeyOfLines joins it back into the key text the
    // form carries.
    form.keys[i] = KeyOfLines(FieldText(*page.keys[i]));
  }
  // This gives wxNOT_FOUND when no item is selected.
  for (size_t c = 0; c < page.messageTypes.size(); ++c) form.messageTypes[c] = page.messageTypes[c]->GetSelection();
  form.allowCorrectionChange = page.allowCorrectionChange->GetValue();
  form.discardNonCompliant = page.discardNonCompliant->GetValue();
  return form;
}

void KRTRCUnitGroupDialog::SetKeyText(size_t key, const std::string& text) {
  // All key text reaches a field through this call, laid out at the keyDigitsPerLine measured when
  // the page was built.
  SetFieldText(*securityPage.keys[key], wxString::FromUTF8(KeyLines(text, securityPage.keyDigitsPerLine)));
}

// The hexadecimal filter, then the page's lines again, written once.
void KRTRCUnitGroupDialog::OnKeyFieldKey(wxKeyEvent& event) {
  // Skipping first passes the key on to the text control's own handling once this handler returns.
  event.Skip();
  auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
  if (!field) return;
  // The filter's field state; the editor's FieldText() read hides its name.
  struct FieldText before;
  field->GetSelection(&before.from, &before.to);
  before.insertion = field->GetInsertionPoint();
  before.text = field->GetValue().ToStdWstring();
  // The field state is first filtered to hex digits and then laid out again in lines, giving new
  // text plus the caret or selection moved to match.
  const struct FieldText after =
      LayOutKeyLines(ApplyInputFilter(InputFilter::HexDigits, before), securityPage.keyDigitsPerLine);
  // ChangeValue replaces the text without sending a text-changed event, and it only runs when the
  // text differs.
  if (after.text != before.text) field->ChangeValue(after.text);
  // If from equals to, there is no selection and only the caret is placed.
  if (after.from == after.to)
    field->SetInsertionPoint(after.insertion);
  else
    field->SetSelection(after.from, after.to);
}

void KRTRCUnitGroupDialog::OnGenerateKey(wxMouseEvent& event) {
  SecurityPage& page = securityPage;
  // The event's source tells which of the four Generate buttons was clicked, and only that key's
  // field gets a new key.
  for (size_t i = 0; i < page.generate.size(); ++i)
    if (event.GetEventObject() == page.generate[i]) SetKeyText(i, NewPtpKeyText());
  event.Skip();
}

void KRTRCUnitGroupDialog::OnCopyKeyToClipboard(wxMouseEvent& event) {
  SecurityPage& page = securityPage;
  for (size_t i = 0; i < page.copy.size(); ++i) {
    // Buttons other than the one clicked are passed over. If the clipboard cannot be opened,
    // nothing is copied and no message is shown.
    if (event.GetEventObject() != page.copy[i] || !wxTheClipboard->Open()) continue;
    // The key is copied without the field's line breaks. The clipboard takes ownership of the data
    // object.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(KeyOfLines(FieldText(*page.keys[i])))));
    wxTheClipboard->Close();
  }
  event.Skip();
}

void KRTRCUnitGroupDialog::OnSaveKeyFile(wxMouseEvent& event) {
  const PtpSecurityForm form = ReadSecurityPage();
  // What OK would refuse is not written either.
  if (PtpKeyFileText text = FormatPtpKeyFile(form.securityParameterPointer, form.keyIds, form.keys); text.refusal) {
    ShowFailure(*text.refusal);
    event.Skip();
    return;
  }
  wxFileDialog dialog(this, wxGetTranslation("Save Key File"), ToDisplayText(GetDocumentsBase()), "keys",
                      FileDialogWildcard("Standard Text File (*.txt)", {"txt"}), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // Cancelling the chooser writes nothing.
  if (dialog.ShowModal() != wxID_OK) return;
  // The path the user chose: a typed path may name another folder than the
  // one the chooser shows.
  const std::string path(dialog.GetPath().fn_str());
  // The form was read before the chooser opened, so the file holds the values as they stood when
  // Save was clicked.
  const PtpKeyFileSave save = WritePtpKeyFile(path, form.securityParameterPointer, form.keyIds, form.keys);
  // An empty error string means the file was written.
  if (!save.error.empty()) ShowErrorBox(this, ToDisplayText(save.error));
  event.Skip();
}
