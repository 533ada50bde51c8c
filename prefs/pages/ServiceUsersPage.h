#pragma once
// The User Database page of the service preferences: the working copy's
// users in a list, a user added, edited or deleted in the fields above it,
// and the list exported to or imported from a user database file.
#include <cstddef>
#include <string>

#include "prefs/ShownListRows.h"
#include "prefs/UserPage.h"
#include "prefs/pages/ServicePage.h"

class krtButton;
class krtCheckBox;
class krtChoice;
class krtListCtrl;
class krtModernButton;
class krtStaticText;
class krtTextCtrl;
class wxCommandEvent;
class wxListEvent;
class wxMouseEvent;

class ServiceUsersPage : public ServicePage {
 public:
  explicit ServiceUsersPage(ServicePageHost& host) : ServicePage(host) {}

  void Build(ServicePageRows& rows) override;
  void Load() override { Show(true); }

 private:
  // The list refilled from the copy (`refill`) and the enables of the mode.
  void Show(bool refill);
  long SelectedRow() const;
  void ShowUser(long row);
  void ShowEnables();
  UserForm ReadForm() const;
  // How many users the service's settings message carries.
  size_t UserRoom() const;
  // The named actions behind the file buttons, once a file is chosen.
  void ExportUsersTo(const std::string& path);
  void ImportUsersFrom(const std::string& path);

  void OnSelected(wxListEvent& event);
  void OnAddUser(wxMouseEvent& event);
  void OnEditUser(wxMouseEvent& event);
  void OnDeleteUser(wxMouseEvent& event);
  void OnSaveUser(wxCommandEvent& event);
  void OnCancelUser(wxCommandEvent& event);
  void OnImportUsers(wxMouseEvent& event);
  void OnExportUsers(wxMouseEvent& event);

  krtStaticText* nameLabel = nullptr;
  krtTextCtrl* nameField = nullptr;
  krtStaticText* typeLabel = nullptr;
  krtChoice* typeChoice = nullptr;
  krtCheckBox* privateBox = nullptr;
  krtStaticText* passwordLabel = nullptr;
  krtTextCtrl* passwordField = nullptr;
  krtStaticText* confirmationLabel = nullptr;
  krtTextCtrl* confirmationField = nullptr;
  krtButton* saveButton = nullptr;
  krtButton* cancelButton = nullptr;
  krtListCtrl* list = nullptr;
  krtModernButton* addButton = nullptr;
  krtModernButton* editButton = nullptr;
  krtModernButton* deleteButton = nullptr;
  krtModernButton* importButton = nullptr;
  krtModernButton* exportButton = nullptr;

  UserPageMode mode = UserPageMode::View;
  ShownListRows shown;
};
