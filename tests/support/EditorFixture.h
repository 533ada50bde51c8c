#pragma once
// Fixture of the unit-group editor's window tests: a service with two
// interfaces behind an anonymous connection, editors opened on its groups,
// and the user's actions as the toolkit delivers them (a choice picked, a box
// clicked, a key released in a field, an image button clicked).
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/KRTRCUnitGroupDialog.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "support/GuiTest.h"
#include "support/PanelTestKit.h"
#include "support/UnitGroupDialogTestAccess.h"

class EditorTest : public GuiTest {
 protected:
  void SetUp() override {
    address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000005u));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    connection->SetState(kKRTStateConnected);  // the editor opens for a service logged in to
  }

  // A group of the service, in its list; the editor edits it in place.
  KRTUnitGroup* AddGroup(uint32_t id) { return AddGroups(*daemon, {id}).front(); }

  // A PTP group of the service: its version, transmission (0 unicast, 1
  // multicast), role and profile.
  KRTUnitGroup* AddPtpGroup(uint32_t id, uint8_t version, int32_t transmission, uint8_t clockMode,
                            uint8_t profile = 0) {
    KRTUnitGroup* group = AddGroup(id);
    group->SetKind(kKRTKindPTP);
    KRTPTPParams* params = group->GetPTPParams();
    params->SetVersion(version);
    params->SetTransmissionType(transmission);
    params->SetClockMode(clockMode);
    params->SetProfile(profile);
    return group;
  }

  // The open editor on the screen, each of its pages brought to the front
  // in turn and laid out, as a user clicking through them sees it.
  void ShowEveryPage(const std::function<void(size_t, wxWindow*)>& onPage = {}) {
    dialog->Show();
    ASSERT_TRUE(PumpUntil([this] { return dialog->IsShownOnScreen(); }));
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
      notebook->ChangeSelection(i);
      wxWindow* page = notebook->GetPage(i);
      ASSERT_TRUE(PumpUntil([page] { return page->IsShownOnScreen() && page->GetClientSize().y > 0; }));
      PumpEvents(50);
      if (onPage) onPage(i, page);
    }
  }

  KRTRCUnitGroupDialog* Open(KRTUnitGroup* group, bool edit = true) {
    dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), group, edit);
    return dialog;
  }

  template <typename T>
  T& Control(int id) const {
    T* control = wxDynamicCast(dialog->FindWindow(id), T);
    EXPECT_NE(control, nullptr) << "control " << id;
    return *control;
  }
  wxChoice& Choice(int id) const { return Control<wxChoice>(id); }
  wxTextCtrl& Text(int id) const { return Control<wxTextCtrl>(id); }
  wxCheckBox& Box(int id) const { return Control<wxCheckBox>(id); }
  std::string Value(int id) const { return Text(id).GetValue().ToStdString(); }
  bool Shown(int id) const { return dialog->FindWindow(id)->IsShown(); }
  bool Enabled(int id) const { return dialog->FindWindow(id)->IsEnabled(); }

  // The user picks an item: the selection, then the event.
  void Pick(int id, int item) {
    wxChoice& choice = Choice(id);
    choice.SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(&choice);
    event.SetInt(item);
    choice.GetEventHandler()->ProcessEvent(event);
  }

  void Click(int id, bool checked) {
    wxCheckBox& box = Box(id);
    box.SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(&box);
    event.SetInt(checked);
    box.GetEventHandler()->ProcessEvent(event);
  }

  // The field's text as typed, the caret at its end, then a key released.
  void Type(int id, const wxString& text) {
    wxTextCtrl& field = Text(id);
    field.ChangeValue(text);
    field.SetInsertionPointEnd();
    wxKeyEvent event(wxEVT_KEY_UP);
    event.SetEventObject(&field);
    event.SetId(id);
    field.GetEventHandler()->ProcessEvent(event);
  }

  // A left click on the Reset image of a page, which the user sees: a page
  // gets its size only once the dialog shows it.
  void Reset(UnitGroupDialogPage page) {
    krtModernButton* reset = nullptr;
    for (wxWindow* child : UnitGroupDialogTestAccess::PagePanel(*dialog, page)->GetChildren())
      if (auto* button = dynamic_cast<krtModernButton*>(child)) reset = button;
    ASSERT_NE(reset, nullptr);
    dialog->Show();
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    notebook->ChangeSelection(size_t(notebook->FindPage(UnitGroupDialogTestAccess::PagePanel(*dialog, page))));
    ASSERT_TRUE(PumpUntil([reset] { return reset->IsShownOnScreen() && reset->GetClientSize().x > 0; }));
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(reset);
    reset->GetEventHandler()->ProcessEvent(click);
  }

  // A left click on the image of a page with that tooltip, wherever it
  // stands on the page.
  void ClickImage(UnitGroupDialogPage page, const char* tooltip) {
    std::vector<wxWindow*> open = {UnitGroupDialogTestAccess::PagePanel(*dialog, page)};
    while (!open.empty()) {
      wxWindow* window = open.back();
      open.pop_back();
      if (window->GetToolTipText() == tooltip) {
        wxMouseEvent click(wxEVT_LEFT_UP);
        click.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(click);
        return;
      }
      for (wxWindow* child : window->GetChildren()) open.push_back(child);
    }
    ADD_FAILURE() << "no image " << tooltip;
  }

  // OK pressed while the dialog runs modally, as the user meets it; Cancel
  // when OK leaves it open (stayedOpen). A message-box hook of the test must
  // let the editor itself run (wxID_NONE).
  int PressOk() {
    dialog->CallAfter([this] {
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
      ok.SetEventObject(dialog->FindWindow(KRTRCUnitGroupDialog::kOkId));
      dialog->ProcessWindowEvent(ok);
      if (dialog->IsModal()) {
        stayedOpen = true;
        dialog->EndModal(wxID_CANCEL);
      }
    });
    return dialog->ShowModal();
  }

  // A button pressed (OK, Cancel, the inline editor's OK and Cancel).
  void Press(int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }

  std::vector<std::string> Tabs() const {
    std::vector<std::string> tabs;
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
      wxString text = notebook->GetPageText(i);
      tabs.push_back(text.Trim().ToStdString());
    }
    return tabs;
  }

  // A group's record: equal records, equal groups.
  static std::vector<uint8_t> Record(const KRTUnitGroup* group) {
    std::vector<uint8_t> bytes(65536);
    uint32_t length = 0;
    EXPECT_EQ(SerializeObject(bytes.data(), uint32_t(bytes.size()), length, group), kKRTStatusSuccess);
    bytes.resize(length);
    return bytes;
  }

  KRTRef<KRTDaemon> daemon = NewDaemon(2);
  KRTRef<KRTNetAddr> address;
  KRTRef<KRTRemoteConnection> connection;
  KRTRCUnitGroupDialog* dialog = nullptr;  // destroyed with the test's windows
  bool stayedOpen = false;                 // the last PressOk left the dialog open
};
