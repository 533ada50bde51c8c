// Every label and check box of the editor's pages holds its whole text: none
// is cut off at the width the page gives it ("...fail the integrity" without
// "check").
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/KRTPTPParams.h"
#include "support/EditorFixture.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace editor_texts_fit_gui_test {
namespace {

// The widest line of a window's text in its own font.
int WidestLine(wxWindow& window, const wxString& text) {
  int widest = 0;
  wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (lines.HasMoreTokens()) widest = std::max(widest, window.GetTextExtent(lines.GetNextToken()).x);
  return widest;
}

// The shown labels and check boxes under `parent` narrower than their text.
void CollectCut(wxWindow* parent, std::vector<std::string>& cut) {
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShown()) continue;
    CollectCut(child, cut);
    if (auto* box = dynamic_cast<wxCheckBox*>(child)) {
      if (box->GetSize().x < box->GetBestSize().x)
        cut.push_back(box->GetLabelText().utf8_string() +
                      wxString::Format(" (%d < %d)", box->GetSize().x, box->GetBestSize().x).utf8_string());
    } else if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      const int needed = WidestLine(*label, label->GetLabelText());
      if (label->GetSize().x < needed)
        cut.push_back(label->GetLabelText().utf8_string() +
                      wxString::Format(" (%d < %d)", label->GetSize().x, needed).utf8_string());
    }
  }
}

class EditorTextsFitTest : public EditorTest {};

TEST_F(EditorTextsFitTest, NoLabelOrBoxIsCutOnAnyPage) {
  const std::vector<std::pair<const char*, std::function<KRTUnitGroup*()>>> groups = {
      {"NTP", [this] { return AddGroup(1); }},
      {"PTPv2.1 unicast Slave with security",
       [this] {
         KRTUnitGroup* g = AddGroup(2);
         g->SetKind(kKRTKindPTP);
         g->GetPTPParams()->SetVersion(0x12);
         g->GetPTPParams()->SetTransmissionType(0);
         g->GetPTPParams()->SetClockMode(1);
         g->GetPTPParams()->SetSecurityMechanism(true);
         return g;
       }},
  };
  for (const auto& [name, make] : groups) {
    SCOPED_TRACE(name);
    Open(make());
    ShowEveryPage([this](size_t i, wxWindow* page) {
      std::vector<std::string> cut;
      CollectCut(page, cut);
      EXPECT_EQ(cut, std::vector<std::string>()) << UnitGroupDialogTestAccess::Notebook(*dialog)->GetPageText(i);
    });
    dialog->Destroy();
    PumpEvents(20);
  }
}

}  // namespace
}  // namespace editor_texts_fit_gui_test
