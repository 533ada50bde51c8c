#pragma once
// The PTP ULB page: a unicast Controller's two load-balancing limits and its
// controlled masters, edited in the page's inline editor. The decisions are
// ControllerListEditor's; the handlers apply what it says to the controls.
#include <array>
#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

#include "editor/pages/EditorPage.h"

class ControllerListEditor;
class KRTPTPUnicastControlledMaster;
class wxCommandEvent;
class wxListBox;
class wxMouseEvent;
class wxSizer;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
struct ControllerListView;
struct UlbForm;

class PtpUlbPage : public EditorPage {
 public:
  explicit PtpUlbPage(PageHost& host) : EditorPage(host) {}
  ~PtpUlbPage() override;

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(UlbForm& form) const;

  // While the controlled-master editor is open the user stays on the page.
  bool IsEditorOpen() const { return editorOpen != 0; }
  // The list of the Main page's network protocol, shown again.
  void RefreshList();

 private:
  // The list's six images in their column, once they are dressed.
  void ArrangeListButtons();
  ControllerListEditor Editor();
  void ApplyView(const ControllerListView& view);
  void OnAdd(wxMouseEvent& event);
  void OnEdit(wxMouseEvent& event);
  void OnDelete(wxMouseEvent& event);
  void OnDeleteAll(wxMouseEvent& event);
  void OnMoveUp(wxMouseEvent& event);
  void OnMoveDown(wxMouseEvent& event);
  void OnEditOk(wxCommandEvent& event);
  void OnEditCancel(wxCommandEvent& event);
  void OnSelected(wxCommandEvent& event);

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
  // The list's room while empty, measured once: its room with rows follows
  // from it.
  wxSize emptyListRoom;
  // Add, Move up, Move down, Edit, Delete, Delete all.
  std::array<krtModernButton*, 6> buttons{};
  wxSizer* buttonColumn = nullptr;

  // The controlled masters being edited, per network protocol (IEEE 802.3,
  // IPv4, IPv6), one reference per entry.
  std::array<std::vector<KRTPTPUnicastControlledMaster*>, 3> controlledMasters;
  // The controlled-master editor: open, adding (rather than editing one),
  // and whether the lists changed.
  uint8_t editorOpen = 0;
  uint8_t addMode = 0;
  uint8_t changed = 0;
};
