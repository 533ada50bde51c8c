// The service preferences with a large service: 500 users and 64
// interfaces. Opening the window, the user page's refill after Save and
// after Delete, an import of a 500-user file with its refill, and how long
// OK holds the service model's lock. Runs under Xvfb (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/krtWx.h>

#include <cstdlib>
#include <string>

#include "GuiBenchMain.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "prefs/ApplyServicePreferences.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/UserDatabaseFile.h"
#include "support/MessageBoxHook.h"
#include "support/ServicePreferencesControls.h"
#include "support/ServicePreferencesTestAccess.h"

namespace {

constexpr int kUsers = 500;
constexpr int kInterfaces = 64;
constexpr long kMiddleRow = kUsers / 2;

std::string Name(const char* stem, int i) {
  char name[17];
  std::snprintf(name, sizeof name, "%s%03d", stem, i);
  return name;
}

// Ten public users (the page's limit), the rest private, all roles.
void AddUsers(KRTDaemon* model, const char* stem) {
  for (int i = 0; i < kUsers; ++i)
    model->AddUser(new KRTRemoteUser(Name(stem, i), i % 4, i < 10 ? 0 : 1, "password" + std::to_string(i), 0));
}

KRTRef<KRTDaemon> NewService() {
  auto model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 63624, 8, 0, 0, 0, 0, ""));
  model->GetMinMacAddress()->Parse("02:00:00:00:00:00", kKRTParseMAC);
  model->GetDefaultMacAddress()->Parse("02:00:00:00:00:01", kKRTParseMAC);
  model->GetMaxMacAddress()->Parse("02:00:00:FF:FF:FF", kKRTParseMAC);
  AddUsers(model.get(), "user");
  for (int i = 0; i < kInterfaces; ++i) {
    auto* netIf = new KRTNetIf(Name("eth", i), i + 2, "alias " + std::to_string(i));
    netIf->AddAddress(new KRTNetAddr(uint32_t(i), uint16_t(0x0200)));
    netIf->AddAddress(new KRTNetAddr(0x0A000001u + (uint32_t(i) << 8)));
    netIf->AddAddress(new KRTNetAddr(KRTInterfaceId{uint64_t(i) + 1}));
    model->InsertInterfaceSorted(netIf);
  }
  return model;
}

// A service of 500 users and 64 interfaces behind a connection, and a frame
// for the window's owner; message boxes are answered Yes.
class Scene {
 public:
  Scene() : model(NewService()) {
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(model.get(), address.get(), nullptr, 0));
    connection->SetState(kKRTStateConnected);
    owner = new wxFrame(nullptr, wxID_ANY, "bench");
    owner->Show();
  }
  ~Scene() {
    if (dialog) dialog->Destroy();
    owner->Destroy();
    wxTheApp->ProcessIdle();
  }

  KRTRCDaemonPreferencesDialog* Open() {
    dialog = new KRTRCDaemonPreferencesDialog(owner, connection.get());
    dialog->Show();
    return dialog;
  }
  void Close() {
    dialog->Destroy();
    dialog = nullptr;
    wxTheApp->ProcessIdle();
  }
  ServicePreferencesControls Ui() const { return ServicePreferencesControls(dialog); }
  void SelectUser(long row) { Ui().Select(KRTRCDaemonPreferencesDialog::kUserListId, row); }
  void Click(PrefsImage which) { Ui().Click(which); }
  void Press(int id) { Ui().Press(id); }
  void Type(int id, const wxString& text) { Ui().Type(id, text); }
  // The import button with a file chooser that answers `path`.
  void ImportUsersFrom(const std::string& path) {
    ServicePreferencesTestAccess::SetFileChooser(
        *dialog, [path](wxWindow*, const FileChoice&) { return std::optional<std::string>(path); });
    Click(PrefsImage::kImportUsers);
  }
  // Answers every question Yes.
  void AnswerYes(int count) {
    for (int i = 0; i < count; ++i) hook.Answer(wxID_YES);
  }

  KRTRef<KRTDaemon> model;
  KRTRef<KRTRemoteConnection> connection;
  wxFrame* owner = nullptr;
  KRTRCDaemonPreferencesDialog* dialog = nullptr;
  MessageBoxHook hook;
};

// Construction: the copies, the layout, the five fillers and both lists.
void BM_OpenPreferences(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Open();
    state.PauseTiming();
    scene.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPreferences)->Unit(benchmark::kMillisecond);

// Save of an edited user in the middle of the list, with the refill.
void BM_UserSaveWithRefill(benchmark::State& state) {
  Scene scene;
  scene.Open();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.SelectUser(kMiddleRow);
    scene.Click(PrefsImage::kEditUser);
    const wxString password = "changed" + std::to_string(++round);
    scene.Type(KRTRCDaemonPreferencesDialog::kUserPasswordId, password);
    scene.Type(KRTRCDaemonPreferencesDialog::kUserConfirmationId, password);
    state.ResumeTiming();
    scene.Press(KRTRCDaemonPreferencesDialog::kSaveUserId);
  }
}
BENCHMARK(BM_UserSaveWithRefill)->Unit(benchmark::kMillisecond);

// Delete of a user in the middle: every row below it moves up one.
void BM_UserDeleteWithRefill(benchmark::State& state) {
  Scene scene;
  scene.Open();
  for (auto _ : state) {
    state.PauseTiming();
    scene.dialog->Reload();
    scene.SelectUser(kMiddleRow);
    scene.AnswerYes(1);
    state.ResumeTiming();
    scene.Click(PrefsImage::kDeleteUser);
  }
}
BENCHMARK(BM_UserDeleteWithRefill)->Unit(benchmark::kMillisecond);

// Import of a 500-user file over the service's 500 other users, with the
// refill of every row.
void BM_ImportUsersWithRefill(benchmark::State& state) {
  Scene scene;
  auto other = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 0, 8, 0, 0, 0, 0, ""));
  AddUsers(other.get(), "import");
  const std::string path = std::string(std::getenv("HOME")) + "/users.krtu";
  WriteUserDatabase(path, GatherUserRecords(*other));
  scene.Open();
  for (auto _ : state) {
    state.PauseTiming();
    scene.dialog->Reload();
    scene.AnswerYes(1);
    state.ResumeTiming();
    scene.ImportUsersFrom(path);
  }
  if (scene.Ui().List(KRTRCDaemonPreferencesDialog::kUserListId)->GetItemCount() != kUsers)
    state.SkipWithError("import incomplete");
}
BENCHMARK(BM_ImportUsersWithRefill)->Unit(benchmark::kMillisecond);

// OK's hold of the model's lock: every user merged (one changed), aliases
// written, users sorted. The second case replaces every user by a new one.
void BM_OkModelLockHold(benchmark::State& state) {
  const bool replaceAll = state.range(0) != 0;
  KRTRef<KRTDaemon> model = NewService();
  ServiceWorkingCopy copy;
  LoadWorkingCopy(*model, copy);
  ServiceWorkingCopy fresh;
  if (replaceAll) {
    auto other = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 0, 8, 0, 0, 0, 0, ""));
    AddUsers(other.get(), "other");
    LoadWorkingCopy(*other, fresh);
  }
  copy.users[kMiddleRow]->SetPassword("changed");
  for (auto _ : state) {
    if (replaceAll) {
      state.PauseTiming();
      model->ClearUsers();
      AddUsers(model.get(), "user");
      state.ResumeTiming();
    }
    WriteServicePreferences(*model, replaceAll ? fresh : copy);
  }
}
BENCHMARK(BM_OkModelLockHold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
