// The unit-group editor's frame: the working group it is given or makes,
// its pages, and how it ends.
#include <gtest/gtest.h>

#include <wx/krtWx.h>

#include <functional>

#include "editor/KRTRCUnitGroupDialog.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "support/GuiTest.h"
#include "support/PanelTestKit.h"

namespace {

// Fixture shared by every test here: a daemon from NewDaemon(2) and a remote connection to a fixed
// address, with no template group until a test adds one.
class UnitGroupDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    // The connection receives the daemon and address as raw pointers, so the fixture's refs must
    // keep both alive for the whole test.
    address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000005u));
    connection =
        KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
  }

  // Runs the dialog modally and answers it with `event` once it runs.
  int RunWith(KRTRCUnitGroupDialog& dialog, std::function<void()> answer) {
    // CallAfter queues the answer until the modal loop is running, so it acts on the shown dialog
    // and lets ShowModal return instead of blocking.
    dialog.CallAfter(std::move(answer));
    // The value returned is the code the dialog's answer ended it with.
    return dialog.ShowModal();
  }

  // Reads the captions in notebook order; callers compare them exactly, trailing spaces included.
  std::vector<wxString> Tabs(KRTRCUnitGroupDialog& dialog) {
    std::vector<wxString> tabs;
    for (size_t i = 0; i < dialog.GetNotebook()->GetPageCount(); ++i)
      tabs.push_back(dialog.GetNotebook()->GetPageText(i));
    return tabs;
  }

  // Initialised when the fixture is constructed, before SetUp runs, which is why SetUp can already
  // pass daemon.get().
  KRTRef<KRTDaemon> daemon = NewDaemon(2);
  KRTRef<KRTNetAddr> address;
  KRTRef<KRTRemoteConnection> connection;
};

// In add mode with no template the dialog makes a fresh group: id 0, the name id + 1, ten units,
// and a first unit on the daemon's default MAC and IPv4 addresses.
TEST_F(UnitGroupDialogTest, AddWithoutGroupsMakesTheServiceDefaultGroup) {
  auto* dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), nullptr, false);
  EXPECT_EQ(dialog->GetTitle(), "Add Unit Group");
  EXPECT_EQ(dialog->GetId(), 22000);
  KRTUnitGroup* g = dialog->GetUnitGroup();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetId(), 0u);
  EXPECT_EQ(g->GetName(), "Unit Group 1");
  EXPECT_EQ(g->GetOwner(), "Anonymous");
  EXPECT_EQ(g->GetInterfaceIndex(), 10u);
  EXPECT_EQ(g->GetUnitCount(), 10u);
  EXPECT_TRUE(g->GetUnit(0)->GetMacAddress()->Equals(daemon->GetDefaultMacAddress()));
  EXPECT_TRUE(g->GetUnit(0)->GetIPAddress()->Equals(daemon->GetDefaultIPv4Address()));
  EXPECT_EQ(g->GetRefCount(), 1);  // the dialog's alone
  dialog->Destroy();
}

// The list {1, 0} is read below as two groups with ids 1 and 0, so groups[1] is the template with
// id 0.
TEST_F(UnitGroupDialogTest, AddWithATemplateTakesTheNextFreeId) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("alice", 1, 0, "pw", 0));
  connection->SetUser(user.get());
  std::vector<KRTUnitGroup*> groups = AddGroups(*daemon, {1, 0});
  auto* dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), groups[1], false);
  KRTUnitGroup* g = dialog->GetUnitGroup();
  EXPECT_NE(g, groups[1]);
  EXPECT_EQ(g->GetId(), 2u);  // the template's 0 + 1 is taken
  // The name follows the id as id + 1: id 2 gives "Unit Group 3", as id 0 gave "Unit Group 1".
  EXPECT_EQ(g->GetName(), "Unit Group 3");
  EXPECT_EQ(g->GetUnitCount(), 10u);
  KRTUnit* last = groups[1]->GetUnit(9);
  // The new group's first address continues one past the template's tenth unit, unit 9.
  auto next = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(last->GetIPAddress()));
  next->Add(1);
  EXPECT_TRUE(g->GetUnit(0)->GetIPAddress()->Equals(next.get()));
  dialog->Destroy();

  // With the id-1 group as template, 1 + 1 = 2 is free, so the result matches the first dialog.
  auto* free = new KRTRCUnitGroupDialog(nullptr, connection.get(), groups[0], false);
  EXPECT_EQ(free->GetUnitGroup()->GetId(), 2u);
  EXPECT_EQ(free->GetUnitGroup()->GetName(), "Unit Group 3");
  free->Destroy();
}

// In edit mode the dialog keeps the caller's group rather than a new one, and holds one reference
// on it and one on the connection.
TEST_F(UnitGroupDialogTest, EditWorksOnTheModelsOwnGroup) {
  std::vector<KRTUnitGroup*> groups = AddGroups(*daemon, {4});
  auto* dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), groups[0], true);
  EXPECT_EQ(dialog->GetTitle(), "Edit Unit Group");
  EXPECT_EQ(dialog->GetUnitGroup(), groups[0]);
  EXPECT_EQ(groups[0]->GetRefCount(), 2);
  EXPECT_EQ(connection->GetRefCount(), 2);
  // A plain delete releases the references at once, so the counts can be checked on the next line.
  delete dialog;
  EXPECT_EQ(groups[0]->GetRefCount(), 1);
  EXPECT_EQ(connection->GetRefCount(), 1);
}

TEST_F(UnitGroupDialogTest, OkCancelAndTheCloseBox) {
  auto* dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), nullptr, false);
  // For a button id, this builds a closure that sends that button a click event as if the user
  // pressed it.
  auto click = [dialog](int id) {
    return [dialog, id] {
      wxCommandEvent event(wxEVT_BUTTON, id);
      event.SetEventObject(dialog->FindWindow(id));
      dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    };
  };
  EXPECT_EQ(RunWith(*dialog, click(KRTRCUnitGroupDialog::kOkId)), wxID_OK);
  EXPECT_EQ(RunWith(*dialog, click(KRTRCUnitGroupDialog::kCancelId)), wxID_CANCEL);
  // The close box ends the run with the same code as Cancel.
  EXPECT_EQ(RunWith(*dialog, [dialog] { dialog->Close(); }), wxID_CANCEL);
  delete dialog;
}

TEST_F(UnitGroupDialogTest, PagesAreInsertedAtTheirPositions) {
  auto* dialog = new KRTRCUnitGroupDialog(nullptr, connection.get(), nullptr, false);
  // The captions carry their trailing padding.
  EXPECT_EQ(Tabs(*dialog), (std::vector<wxString>{"Main             ", "Special          "}));
  const wxSize opened = dialog->GetClientSize();
  dialog->ShowPage(kPagePTPULB);  // position 7 on a notebook of two: appended
  dialog->ShowPage(kPagePTP);
  dialog->ShowPage(kPagePTP);  // already there
  // An unknown page number adds no tab.
  dialog->ShowPage(99);
  EXPECT_EQ(Tabs(*dialog),
            (std::vector<wxString>{"Main             ", "Special          ", "PTP              ", "PTP ULB         "}));
  // Inserting pages leaves the first page selected.
  EXPECT_EQ(dialog->GetNotebook()->GetSelection(), 0);
  // A page's panel can be fetched without ever being shown; its id is expected to be 22900.
  EXPECT_EQ(dialog->GetPagePanel(kPagePTPSecurity)->GetId(), 22900);
  // Adding pages must not resize the dialog.
  EXPECT_EQ(dialog->GetClientSize(), opened);
  dialog->Destroy();
}

}  // namespace
