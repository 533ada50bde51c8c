#pragma once
// The Interfaces page of the service preferences: the service's network
// interfaces, read-only but for each one's alias.
#include "prefs/InterfacePage.h"
#include "prefs/ShownListRows.h"
#include "prefs/pages/ServicePage.h"

class krtButton;
class krtListCtrl;
class krtModernButton;
class krtStaticText;
class krtTextCtrl;
class wxCommandEvent;
class wxListEvent;
class wxMouseEvent;

class ServiceInterfacesPage : public ServicePage {
 public:
  explicit ServiceInterfacesPage(ServicePageHost& host) : ServicePage(host) {}

  void Build(ServicePageRows& rows) override;
  void Load() override { Show(true); }

 private:
  // The list refilled from the copy (`refill`) and the enables of the mode.
  void Show(bool refill);
  long SelectedRow() const;
  void ShowInterface(long row);
  void ShowEnables();

  void OnSelected(wxListEvent& event);
  void OnEditAlias(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnApplyAlias(wxCommandEvent& event);
  void OnCancelAlias(wxCommandEvent& event);

  krtStaticText* nameLabel = nullptr;
  krtTextCtrl* nameField = nullptr;
  krtStaticText* macLabel = nullptr;
  krtTextCtrl* macField = nullptr;
  krtStaticText* addressesLabel = nullptr;
  krtTextCtrl* addressesField = nullptr;
  krtStaticText* aliasLabel = nullptr;
  krtTextCtrl* aliasField = nullptr;
  krtButton* applyAliasButton = nullptr;
  krtButton* cancelAliasButton = nullptr;
  krtListCtrl* list = nullptr;
  krtModernButton* editAliasButton = nullptr;

  InterfacePageMode mode = InterfacePageMode::View;
  ShownListRows shown;
};
