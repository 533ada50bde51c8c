#include <gtest/gtest.h>
#include <wx/hyperlink.h>

#include "app/KRTRCVersionHintDialog.h"
#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace {

class VersionHintDialogTest : public GuiTest {};

TEST_F(VersionHintDialogTest, NamesTheServiceAndLinksDownloadAndSupport) {
  for (const char* service : {"localhost", "192.168.7.20"}) {
    auto* dialog = new KRTRCVersionHintDialog(nullptr, service);
    EXPECT_EQ(dialog->GetTitle(), "Outdated");
    EXPECT_EQ(dialog->GetTitleText()->GetLabel(),
              wxString::Format("KRT service version at %s is outdated.", service));
    std::vector<wxString> urls;
    for (wxWindow* child : dialog->GetChildren()[0]->GetChildren())
      if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child)) urls.push_back(link->GetURL());
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://downloads.example.com/krt/");
    EXPECT_EQ(urls[1], "mailto:support@example.com");
    EXPECT_GE(dialog->GetClientSize().GetWidth(), 580);
    dialog->Destroy();
  }
}

TEST_F(VersionHintDialogTest, OkEndsTheModalLoopWithOk) {
  auto* dialog = new KRTRCVersionHintDialog(nullptr, "localhost");
  dialog->CallAfter([dialog] {
    wxCommandEvent click(wxEVT_BUTTON, KRTRCVersionHintDialog::kOkId);
    dialog->ProcessWindowEvent(click);
  });
  EXPECT_EQ(dialog->ShowModal(), wxID_OK);
  dialog->Destroy();
}

}  // namespace
