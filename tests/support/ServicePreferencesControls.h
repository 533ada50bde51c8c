#pragma once
// What a user types, clicks and reads in the service preferences, found by
// the window ids of its table (ServicePreferencesIds): each event goes to
// the control as the toolkit sends it, and the pages' handlers stay their
// own.
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include <string>
#include <vector>

#include "prefs/ServicePreferencesIds.h"

// The image buttons beside the user list and the alias's edit button. They
// carry no id of the table: the tests find them as a user does.
enum class PrefsImage { kAddUser, kEditUser, kDeleteUser, kImportUsers, kExportUsers, kEditAlias };

class ServicePreferencesControls : public ServicePreferencesIds {
 public:
  explicit ServicePreferencesControls(wxWindow* dialog) : dialog(dialog) {}

  // The control of `id` that is a `Control`: the alias's OK and Cancel
  // carry the ids of two fields, and the type tells them apart.
  template <typename Control>
  Control* Find(wxWindowID id) const {
    return FindIn<Control>(dialog, id);
  }
  wxTextCtrl* Field(wxWindowID id) const { return Find<wxTextCtrl>(id); }
  wxListCtrl* List(wxWindowID id) const { return Find<wxListCtrl>(id); }
  // By its tooltip; the alias's edit button, which has none, as the one
  // image button of the Interfaces page.
  krtModernButton* ImageButton(PrefsImage which) const {
    static const char* const kTips[] = {"Add User", "Edit User", "Delete User", "Import User Database",
                                        "Export User Database"};
    if (which == PrefsImage::kEditAlias) return FindFirst<krtModernButton>(dialog->FindWindow(kInterfacePageId), "");
    return FindFirst<krtModernButton>(dialog->FindWindow(kUserPageId), kTips[int(which)]);
  }
  wxBookCtrlBase* Notebook() const {
    return dynamic_cast<wxBookCtrlBase*>(dialog->FindWindow(kGeneralPageId)->GetParent());
  }

  // Typed: the field's change event follows.
  void Type(wxWindowID id, const wxString& text) const { Field(id)->SetValue(text); }
  void Check(wxWindowID id, bool on) const {
    auto* box = Find<wxCheckBox>(id);
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
  }
  // A button's click, sent to the button; from there it reaches the dialog.
  void Press(wxWindowID id) const {
    auto* button = Find<wxButton>(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }
  // An image button's release over it; false when the button dropped it
  // (a disabled one does).
  bool Click(PrefsImage which) const {
    krtModernButton* button = ImageButton(which);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(4, 4));
    up.SetEventObject(button);
    return button->GetEventHandler()->ProcessEvent(up);
  }
  void Select(wxWindowID listId, long row) const {
    List(listId)->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  long Selected(wxWindowID listId) const {
    return List(listId)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  }
  std::vector<std::string> Column(wxWindowID listId, int column) const {
    wxListCtrl* list = List(listId);
    std::vector<std::string> texts;
    for (long row = 0; row < list->GetItemCount(); ++row) texts.push_back(list->GetItemText(row, column).utf8_string());
    return texts;
  }

 private:
  template <typename Control>
  static Control* FindFirst(wxWindow* window, const wxString& tip) {
    for (wxWindow* child : window->GetChildren()) {
      auto* control = dynamic_cast<Control*>(child);
      if (control && control->GetToolTipText() == tip) return control;
      if (Control* found = FindFirst<Control>(child, tip)) return found;
    }
    return nullptr;
  }
  template <typename Control>
  static Control* FindIn(wxWindow* window, wxWindowID id) {
    for (wxWindow* child : window->GetChildren()) {
      if (child->GetId() == id)
        if (auto* control = dynamic_cast<Control*>(child)) return control;
      if (Control* found = FindIn<Control>(child, id)) return found;
    }
    return nullptr;
  }

  wxWindow* const dialog;
};
