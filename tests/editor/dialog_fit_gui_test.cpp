// The editor on the screen it is opened on: it fits the work area with its
// frame, Cancel and OK in sight, every
// control of every page can be scrolled into view, and none is drawn over
// another. A screen that holds the whole dialog sees it as ever. Runs on
// the suite's screen and, by tests/CMakeLists.txt, on a laptop's 1366 x 768
// and a 1920 x 1080 screen under a window manager (KRT_FIT_SCREEN names the
// one expected).
#include <gtest/gtest.h>

#include <wx/display.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTVLANSimParams.h"
#include "support/EditorFixture.h"
#include "support/ScreenFitCheck.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

// What the pages need with every row: the dialog's client size as it has
// always been on a screen that holds it.
const wxSize kNaturalClientSize(573, 924);

struct Placed {
  wxString what;  // class and id, for readable failures
  wxRect rect;    // in the page's scrolled (virtual) area
};

class EditorFit : public EditorTest {
 protected:
  static wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

  KRTUnitGroup* PtpGroup(uint8_t version, int32_t transmission, uint8_t clockMode, uint8_t profile) {
    return AddPtpGroup(next++, version, transmission, clockMode, profile);
  }

  // Shown, framed and settled, inside the work area with Cancel and OK.
  void ShowEditor(KRTUnitGroup* group) {
    Open(group);
    ExpectFramedInWorkArea(dialog, {KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::kCancelId});
  }

  // The shown windows of a page without shown windows of their own, where
  // the page lays them out.
  static void Collect(wxWindow* page, wxWindow* parent, std::vector<Placed>& out) {
    for (wxWindow* child : parent->GetChildren()) {
      if (!child->IsShown() || child->IsTopLevel()) continue;
      const size_t before = out.size();
      Collect(page, child, out);
      if (out.size() > before) continue;
      auto* scrolled = static_cast<krtScrolledWindow*>(page);
      const wxPoint at = scrolled->CalcUnscrolledPosition(page->ScreenToClient(child->GetScreenPosition()));
      out.push_back({child->GetClassInfo()->GetClassName() + wxString::Format(" %d", child->GetId()),
                     wxRect(at, child->GetSize())});
    }
  }

  // The selected page: each control inside the page's width and scrolled
  // area and no higher than the page's view, none over another, and the
  // last one in view once the page is scrolled to its end.
  void CheckPage(krtScrolledWindow* page, const std::string& tab) {
    SCOPED_TRACE(tab);
    std::vector<Placed> controls;
    Collect(page, page, controls);
    ASSERT_FALSE(controls.empty());
    const wxSize view = page->GetClientSize();
    const wxSize area = page->GetVirtualSize();
    for (const Placed& c : controls) {
      if (c.rect.IsEmpty()) continue;
      EXPECT_GE(c.rect.x, 0) << c.what;
      EXPECT_GE(c.rect.y, 0) << c.what;
      EXPECT_LE(c.rect.GetRight(), view.x - 1) << c.what << " beyond the page's width " << view.x;
      EXPECT_LE(c.rect.GetBottom(), area.y - 1) << c.what << " beyond the page's end " << area.y;
      EXPECT_LE(c.rect.height, view.y) << c.what;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(controls[i].rect.Intersects(controls[j].rect))
            << controls[i].what << " " << controls[i].rect.x << "," << controls[i].rect.y << " over "
            << controls[j].what << " " << controls[j].rect.x << "," << controls[j].rect.y;
      }
    }
    if (WorkArea().height >= kNaturalClientSize.y + OuterFrame(dialog).height - dialog->GetClientSize().y) {
      EXPECT_LE(area.y, view.y) << "a page that scrolls on a screen that holds the dialog";
    }

    // Scrolled to its end, the page shows its last control.
    const Placed* last = &controls.front();
    for (const Placed& c : controls)
      if (c.rect.GetBottom() > last->rect.GetBottom()) last = &c;
    page->Scroll(0, area.y);
    PumpEvents(20);
    const wxPoint origin = page->CalcScrolledPosition(wxPoint(0, 0));
    EXPECT_GE(last->rect.y + origin.y, 0) << last->what;
    EXPECT_LE(last->rect.GetBottom() + origin.y, view.y - 1) << last->what;
    page->Scroll(0, 0);
  }

  void CheckEveryPage() {
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
      notebook->ChangeSelection(i);
      auto* page = static_cast<krtScrolledWindow*>(notebook->GetPage(i));
      ASSERT_TRUE(PumpUntil([page] { return page->IsShownOnScreen() && page->GetClientSize().y > 0; }));
      PumpEvents(20);
      CheckPage(page, notebook->GetPageText(i).Trim().utf8_string());
    }
  }

  uint32_t next = 0;
};

}  // namespace

TEST_F(EditorFit, TheScreenIsTheOneExpected) {
  const char* expected = std::getenv("KRT_FIT_SCREEN");
  if (!expected) GTEST_SKIP() << "the suite's own screen";
  const wxSize screen = wxDisplay(0u).GetGeometry().GetSize();
  EXPECT_EQ(wxString::Format("%dx%d", screen.x, screen.y), expected);
}

TEST_F(EditorFit, TheDialogFitsTheWorkArea) {
  Open(AddGroup(next++));
  ExpectFramedInWorkArea(dialog, {KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::kCancelId});
  const wxRect outer = OuterFrame(dialog);
  const wxSize frame = outer.GetSize() - dialog->GetClientSize();
  const wxRect work = WorkArea();
  // Fitted for a frame the toolkit had to guess, it may keep a few pixels
  // more (a large screen) or less (a low one) than the best size.
  const int kGuessSlack = 20;
  if (work.height >= kNaturalClientSize.y + frame.y) {
    EXPECT_GE(dialog->GetClientSize().x, kNaturalClientSize.x);  // as ever
    EXPECT_GE(dialog->GetClientSize().y, kNaturalClientSize.y);
    EXPECT_LE(dialog->GetClientSize().y, kNaturalClientSize.y + kGuessSlack);
  } else {
    EXPECT_GE(outer.height, work.height - kGuessSlack);          // all the height there is
    EXPECT_GT(dialog->GetClientSize().x, kNaturalClientSize.x);  // room for a scroll bar
  }
  // Fixed once: showing other pages changes nothing.
  dialog->ShowPage(kPagePTP);
  dialog->ShowPage(kPagePTPSecurity);
  PumpEvents(50);
  EXPECT_EQ(OuterFrame(dialog), outer);
}

// Groups that together show every page with its most rows.
TEST_F(EditorFit, EveryControlOfEveryPageIsReachableAndClear) {
  const std::vector<std::pair<const char*, std::function<KRTUnitGroup*()>>> groups = {
      {"NTP client with fast sync, keys, gateway and custom DSCP",
       [this] {
         KRTUnitGroup* g = AddGroup(next++);
         g->GetGateway()->SetIPv4(0x0A00FFFE);
         g->SetDSCPClass(5);
         g->GetVLANSimParams()->SetActive(true);
         KRTNTPParams* ntp = g->GetNTPParams();
         ntp->GetServerAddress()->SetIPv4(0x0A000001);
         ntp->SetPollMode(kKRTNTPPollFastSync);
         ntp->SetAuthentication(true);
         ntp->SetRefIdType(kKRTNTPRefIdClock);
         ntp->SetRefIdClock(19);
         return g;
       }},
      {"PTPv2.1 unicast Slave with load balancing, alternate master and security",
       [this] {
         KRTUnitGroup* g = PtpGroup(0x12, 0, 1, 0);
         g->GetPTPParams()->SetSecurityMechanism(true);
         KRTPTPUnicastParams* unicast = g->GetPTPUnicastParams();
         unicast->SetUseLoadBalancing(true);
         unicast->GetPrimaryMasterAddress()->SetIPv4(0x0A000001);
         unicast->GetAlternateMasterAddress()->SetIPv4(0x0A000002);
         return g;
       }},
      {"PTPv2 multicast Master, C37.238-2017 with a custom GM",
       [this] {
         KRTUnitGroup* g = PtpGroup(2, 1, 0, 1);
         g->GetPTPProfileParams()->SetPowerProfileVersion(1);
         g->GetPTPParams()->SetGrandmasterIdentity(0x0011223344556677ull);
         g->GetPTPParams()->SetTimeSourceChoice(8);
         return g;
       }},
      {"PTPv2 unicast Master, SMPTE at a custom rate",
       [this] {
         KRTUnitGroup* g = PtpGroup(2, 0, 0, 3);
         g->GetPTPProfileParams()->SetSystemFrameRate(6);
         return g;
       }},
      {"PTPv2 unicast Controller", [this] { return PtpGroup(2, 0, 2, 0); }},
      {"PTPv1 multicast Master with custom GM and parent",
       [this] {
         KRTUnitGroup* g = PtpGroup(1, 1, 0, 0);
         g->GetPTPParams()->SetGrandmasterIdentity(0x0011223344556677ull);
         g->GetPTPParams()->SetParentClockIdentity(0x0011223344556688ull);
         return g;
       }},
  };
  for (const auto& [name, make] : groups) {
    SCOPED_TRACE(name);
    ShowEditor(make());
    CheckEveryPage();
    dialog->Destroy();
  }
}
