// The main window against test services on loopback: discovery, login
// through the connect dialog, the service page, silence, disconnect, close.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/KRTRCDaemonConnectDialog.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "fakesvc/FakeService.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/MainWindowFixture.h"
#include "support/ManualClock.h"
#include "support/MessageBoxHook.h"
#include "support/ModelFileSeams.h"
#include "support/PumpEvents.h"
#include "support/ServiceSession.h"

namespace {

using namespace std::chrono_literals;

// The count an ending's message gives on the line that holds `words`
// ("7 commands did not reach the service."); 0 for no such line.
unsigned long EndingCount(const wxString& message, const wxString& words) {
  for (const wxString& line : wxSplit(message, '\n')) {
    unsigned long count = 0;
    if (line.Contains(words) && line.BeforeFirst(' ').ToULong(&count)) return count;
  }
  return 0;
}

class ServiceSessionTest : public MainWindowTest {
 protected:
  void StartController(bool saveAndRestore) {
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, saveAndRestore);
    OpenMainWindow();
  }

  std::unique_ptr<FakeService> StartService(const char* bindAddress) {
    FakeServiceOptions options;
    options.bindAddress = bindAddress;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    auto service = std::make_unique<FakeService>(options);
    EXPECT_TRUE(service->Start());
    return service;
  }

  // Runs the event loop (and with it the 250 ms tick) until `done` or the
  // time is up.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  // The first row's connect action, answered with an anonymous login.
  void LogInThroughTheRow(MessageBoxHook& hook, FakeService& service) {
    LogInAnonymouslyWhenAsked(hook, service.TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    Row(0)->OnConnect(none);
  }

  void StartRunningGroup(KRTRemoteConnection* connection, uint32_t id) {
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.0.1", kKRTParseIPv4));
    auto* group = new KRTUnitGroup(id, "test", 1, mac.get(), ip.get());
    group->SetRunning(true);
    connection->GetDaemon()->AddUnitGroup(group);
  }

  KRTRemoteConnection* Connection(const std::string& address) const {
    KRTRef<KRTNetAddr> key = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address.c_str(), kKRTParseAny));
    // The list keeps it for as long as the window lives.
    return KRTRef<KRTRemoteConnection>::Adopt(window->GetRemoteControl()->FindConnection(key.get())).get();
  }

  // The row of the service at `address`; null while it has none. The list
  // is in the order the services became known, and a service that announces
  // itself after the listeners start but before the restore reads the file
  // is listed ahead of the restored ones.
  KRTRCDaemonOverviewPanel* RowOf(const std::string& address) const {
    for (KRTRCDaemonOverviewPanel* row : ListedRows(*window)) {
      KRTRemoteConnection* connection = row->GetConnection();
      KRTLock hold(connection);  // its address is read under its lock
      if (connection->GetAddress()->ToString(true) == address) return row;
    }
    return nullptr;
  }

  // Each row's address and state, to tell a failed wait's cause.
  std::string RowsText() const {
    std::string text;
    for (KRTRCDaemonOverviewPanel* row : ListedRows(*window)) {
      KRTRemoteConnection* connection = row->GetConnection();
      KRTLock hold(connection);
      text += connection->GetAddress()->ToString(true) + " state " + std::to_string(connection->GetState()) + "; ";
    }
    return text;
  }

  bool LoggedIn(const char* address) const {
    KRTRemoteConnection* connection = Connection(address);
    return connection && connection->GetState() == kKRTStateConnected;
  }

  // The service addresses of the saved-connections file, in file order.
  std::vector<std::string> SavedAddresses() const {
    std::vector<uint8_t> saved;
    std::vector<std::string> addresses;
    if (!ReadWholeFile(ControllerFile("rc_connec.krtc"), saved)) return addresses;
    uint32_t remaining = uint32_t(saved.size()), position = 0;
    while (auto record =
               DeserializeAs<KRTRemoteConnection>(saved.data(), remaining, position, kKRTClassRemoteConnection))
      addresses.push_back(record->GetAddress()->ToString(true));
    EXPECT_EQ(remaining, 0u) << "whole records only";
    return addresses;
  }

  // A controller without saving and a service on 127.0.0.1 that announces
  // itself, logged in through its row (its boxes go to `hook`); null when
  // its row did not come.
  std::unique_ptr<FakeService> LogInToAnAnnouncedService(MessageBoxHook& hook) {
    StartController(false);
    auto service = StartService("127.0.0.1");
    if (!PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    LogInThroughTheRow(hook, *service);
    return service;
  }

  // A controller without saving and a service that announces itself and
  // takes little at a time, logged in through its row, holding group 1,
  // running; null when that failed.
  std::unique_ptr<FakeService> LogInToATightService(MessageBoxHook& hook) {
    StartController(false);
    FakeServiceOptions options;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    options.receiveBufferBytes = 4096;
    auto service = std::make_unique<FakeService>(options);
    if (!service->Start() || !PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    LogInThroughTheRow(hook, *service);
    KRTRemoteConnection* connection = Row(0)->GetConnection();
    if (connection->GetState() != kKRTStateConnected) return nullptr;
    StartRunningGroup(connection, 1);
    return service;
  }
  // `count` stops of the first group of `service`, queued once it reads
  // nothing more (its polls from now on leave the data unread): the
  // connection they wait on.
  KRTRemoteConnection* QueueStopsUnread(FakeService& service, uint32_t count) {
    KRTRemoteConnection* connection = Row(0)->GetConnection();
    KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Share(connection->GetDaemon()->GetUnitGroup(0));
    service.SetReading(false);
    service.SendFrames({});
    for (uint32_t i = 0; i < count; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
    return connection;
  }

  uint16_t udpPort = 0;
};

TEST_F(ServiceSessionTest, AnnouncedServiceConnectsGetsAPageAndLosesItWhenSilent) {
  StartController(false);
  auto service = StartService("127.0.0.1");
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == 1; }));
  KRTRCDaemonOverviewPanel* row = Row(0);
  EXPECT_EQ(row->GetView().state, "Online");
  EXPECT_EQ(row->GetView().title, "localhost");

  MessageBoxHook hook;
  LogInThroughTheRow(hook, *service);
  ASSERT_EQ(row->GetConnection()->GetState(), kKRTStateConnected);
  ASSERT_TRUE(PumpUntil([&] { return row->GetConfigPanel() != nullptr; }));
  krtNotebook* notebook = window->GetNotebook();
  ASSERT_EQ(notebook->GetPageCount(), 3u);
  EXPECT_EQ(notebook->GetPage(1), row->GetConfigPanel());
  EXPECT_EQ(notebook->GetPageText(1), "localhost");

  // Silent for more than 3 s: the tick disconnects, the page goes, and the
  // service shows "Offline". Some 4 s; the limit allows for a sanitized
  // build on a loaded machine.
  service->SetSilent(true);
  EXPECT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgDisconnect) == 1; }, 10000ms));
  ASSERT_TRUE(PumpUntil([&] { return row->GetConfigPanel() == nullptr; }, 3000ms));
  EXPECT_EQ(notebook->GetPageCount(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return row->GetView().state == "Offline"; }, 5000ms));
}

// A logout that waits longer than a moment (the service takes no notice of
// the goodbye) shows on the service's page until the connection ends.
TEST_F(ServiceSessionTest, ALogoutThatWaitsShowsOnTheServicesPage) {
  MessageBoxHook hook;
  auto service = LogInToAnAnnouncedService(hook);
  ASSERT_TRUE(service);
  ASSERT_TRUE(PumpUntil([&] { return ShownPage(0) != nullptr; }));
  auto statusText = [&] { return FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0); };
  const wxString disconnecting = wxString::FromUTF8("Disconnecting from 'localhost'\xE2\x80\xA6");
  service->SetKeepAfterGoodbye(true);

  HeldStandingClock held;
  ASSERT_TRUE(Row(0)->Disconnect());
  Tick();
  EXPECT_NE(statusText(), disconnecting) << "not for a moment";
  StandingClockTestAccess::Advance(600'000);
  Tick();
  EXPECT_EQ(statusText(), disconnecting);
  service->CloseConnections();
  ASSERT_TRUE(PumpUntil([&] { return Row(0)->GetConfigPanel() == nullptr; }));
  EXPECT_NE(statusText(), disconnecting);
}

// The labs step the computer's clock: a step of it alone (the steady clock
// runs on) logs out no healthy service, and a hung one is still logged out.
TEST_F(ServiceSessionTest, AStepOfTheWallClockLogsOutNothingAndKeepsNoHungServiceAlive) {
  MessageBoxHook hook;
  auto service = LogInToAnAnnouncedService(hook);
  ASSERT_TRUE(service);
  KRTRemoteConnection* connection = Row(0)->GetConnection();
  ASSERT_EQ(connection->GetState(), kKRTStateConnected);
  struct SystemClockAfter {
    ~SystemClockAfter() { KRTClockTestAccess::UseSystem(); }
  } systemClockAfter;
  const int64_t wall = GetCurrentTimeOfDayMicros();
  for (const int64_t step : {5 * kMicrosPerSecond, 3600 * kMicrosPerSecond, -3600 * kMicrosPerSecond}) {
    SCOPED_TRACE(step);
    KRTClockTestAccess::UseManual(wall + step);
    PumpEvents(1000);  // four ticks
    EXPECT_EQ(connection->GetState(), kKRTStateConnected);
    EXPECT_EQ(service->CountFrames(kKRTMsgDisconnect), 0u);
  }
  // Stepped back an hour, and the service hangs: logged out all the same.
  service->SetSilent(true);
  EXPECT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgDisconnect) == 1; }, 6000ms));
}

TEST_F(ServiceSessionTest, CloseAsksForRunningGroupsAndSavesTheOpenConnections) {
  StartController(true);
  auto service = StartService("127.0.0.1");
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == 1; }));
  MessageBoxHook hook;
  LogInThroughTheRow(hook, *service);
  ASSERT_EQ(Row(0)->GetConnection()->GetState(), kKRTStateConnected);
  StartRunningGroup(Row(0)->GetConnection(), 1);
  PumpEvents(300);

  // No: the service stays logged in, the window stays open; its record is
  // saved all the same.
  wxWeakRef<wxWindow> alive(window);
  hook.Answer(wxID_NO);
  EXPECT_FALSE(window->Close());
  EXPECT_EQ(hook.Last().message, "1 Group (10 Devices) is still running.\nDo you really want to disconnect?");
  EXPECT_EQ(hook.Last().title, "localhost");
  wxTheApp->ProcessIdle();
  ASSERT_TRUE(alive);
  struct stat status = {};
  ASSERT_EQ(stat(ControllerFile("rc_connec.krtc").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600);
  // Exactly one whole connection record.
  std::vector<uint8_t> saved;
  ASSERT_TRUE(ReadWholeFile(ControllerFile("rc_connec.krtc"), saved));
  uint32_t remaining = uint32_t(saved.size()), position = 0;
  KRTRef<KRTRemoteConnection> record =
      DeserializeAs<KRTRemoteConnection>(saved.data(), remaining, position, kKRTClassRemoteConnection);
  ASSERT_TRUE(record);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(record->GetAddress()->ToString(true), "127.0.0.1");

  // Yes: the disconnect reaches the service and the window closes.
  hook.Answer(wxID_YES);
  EXPECT_TRUE(window->Close());
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgDisconnect, 2000ms).has_value());
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(alive);
}

// The save at close waits for the connections to let go of their sockets:
// a program at its last descriptor still has one for the file.
KRTRemoteConnection* savedWhileConnected = nullptr;
int threadsAtSave = -1;
void NoteThreadAtSave(SaveStep) {
  if (threadsAtSave < 0) threadsAtSave = savedWhileConnected->IsThreadRunning() ? 1 : 0;
}

TEST_F(ServiceSessionTest, CloseSavesOnceTheConnectionsLetGoOfTheirSockets) {
  StartController(true);
  auto service = StartService("127.0.0.1");
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == 1; }));
  MessageBoxHook hook;
  LogInThroughTheRow(hook, *service);
  savedWhileConnected = Row(0)->GetConnection();
  ASSERT_EQ(savedWhileConnected->GetState(), kKRTStateConnected);
  threadsAtSave = -1;
  ModelFileTestAccess::SetSaveStepHook(NoteThreadAtSave);
  EXPECT_TRUE(window->Close());
  ModelFileTestAccess::SetSaveStepHook(nullptr);
  EXPECT_EQ(threadsAtSave, 0) << "saved while the connection still held its socket";
  EXPECT_EQ(SavedAddresses(), (std::vector<std::string>{"127.0.0.1"}));
}

TEST_F(ServiceSessionTest, CloseWithSavingOffWritesNoFile) {
  MessageBoxHook hook;
  auto service = LogInToAnAnnouncedService(hook);
  ASSERT_TRUE(service);
  ASSERT_EQ(Row(0)->GetConnection()->GetState(), kKRTStateConnected);
  wxWeakRef<wxWindow> alive(window);
  EXPECT_TRUE(window->Close());
  EXPECT_EQ(hook.Count(), 1u) << "no question without running groups";
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(alive);
  EXPECT_NE(access(ControllerFile("rc_connec.krtc").c_str(), F_OK), 0);
}

TEST_F(ServiceSessionTest, TerminationSignalWithADialogOpenLogsOutAndSavesTheOpenConnection) {
  StartController(true);
  auto service = StartService("127.0.0.1");
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == 1; }));
  ASSERT_TRUE(window->WatchTerminationSignals());
  {
    MessageBoxHook hook;
    LogInThroughTheRow(hook, *service);
  }
  ASSERT_EQ(Row(0)->GetConnection()->GetState(), kKRTStateConnected);
  StartRunningGroup(Row(0)->GetConnection(), 1);

  // The disconnect question is up, for real, when the signal comes: it is
  // cancelled (nothing queued), then the window stops as its close box
  // does, without asking.
  wxWeakRef<wxWindow> alive(window);
  window->CallAfter([] { raise(SIGTERM); });
  wxCommandEvent disconnect(wxEVT_NULL, 0);
  Row(0)->OnDisconnect(disconnect);
  EXPECT_TRUE(alive);
  EXPECT_EQ(service->CountFrames(kKRTMsgDisconnect), 0u);
  ASSERT_TRUE(PumpUntil([&] { return !alive; }, 5000ms));
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgDisconnect, 2000ms).has_value());
  EXPECT_EQ(SavedAddresses(), (std::vector<std::string>{"127.0.0.1"}));
}

// A desktop logout sends SIGTERM: the open connections are saved as the close
// box saves them; the start keeps the file, so that a crash loses nothing,
// until a close replaces it (or removes it, with saving off).
TEST_F(ServiceSessionTest, StopBySignalSavesBothServicesAndTheStartKeepsThemUntilAClose) {
  StartController(true);
  auto first = StartService("127.0.0.1");
  auto second = StartService("127.0.0.2");
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == 2; }));
  for (FakeService* service : {first.get(), second.get()})
    ASSERT_EQ(Connection(service->BindAddress())->Connect(0, service->TcpPort()), 1);
  ASSERT_TRUE(window->WatchTerminationSignals());
  wxWeakRef<wxWindow> alive(window);
  raise(SIGTERM);
  ASSERT_TRUE(PumpUntil([&] { return !alive; }, 10000ms));
  EXPECT_TRUE(first->WaitForFrame(kKRTMsgDisconnect, 2000ms).has_value());
  EXPECT_TRUE(second->WaitForFrame(kKRTMsgDisconnect, 2000ms).has_value());
  const std::vector<std::string> both = SavedAddresses();
  EXPECT_EQ(std::set<std::string>(both.begin(), both.end()), (std::set<std::string>{"127.0.0.1", "127.0.0.2"}));

  // A start restores both and leaves the file; a crash (no close) keeps it.
  // A restore that fails opens the connect dialog: the hook cancels it, so
  // that the wait below fails instead of the dialog waiting for good.
  MessageBoxHook hook;
  for (int start = 0; start < 2; ++start) {
    OpenMainWindow();
    ASSERT_TRUE(PumpUntil([&] { return LoggedIn("127.0.0.1") && LoggedIn("127.0.0.2"); }, 8000ms)) << start;
    EXPECT_EQ(SavedAddresses(), both);
    if (start == 1) break;
    window->Destroy();  // gone without a close, as after a crash
    wxTheApp->ProcessIdle();
    EXPECT_EQ(SavedAddresses(), both);
  }

  // A close with saving off leaves no file: closed connections are not restored.
  window->GetRemoteControl()->SetSaveAndRestore(0);
  EXPECT_TRUE(window->Close());
  wxTheApp->ProcessIdle();
  EXPECT_NE(access(ControllerFile("rc_connec.krtc").c_str(), F_OK), 0);
}

// The window shows before the restored services have answered, each logging
// in on its own thread: the rows show "Connecting"; the service that gets in
// gets its page, the one whose login is given up its connect dialog then.
TEST_F(ServiceSessionTest, RestoredServicesLogInWhileTheWindowShows) {
  udpPort = FreeUdpPort();
  WriteControllerSettings(udpPort, true);
  FakeServiceOptions silentOptions, answeringOptions;
  silentOptions.bindAddress = "127.0.0.2";
  silentOptions.loginAnswer = FakeLoginAnswer::kNever;
  answeringOptions.bindAddress = "127.0.0.3";
  answeringOptions.announcePort = udpPort;  // heard from, so not silent once logged in
  answeringOptions.announceIntervalMs = 200;
  FakeService silent(silentOptions), answering(answeringOptions);
  ASSERT_TRUE(silent.Start());
  ASSERT_TRUE(answering.Start());
  std::vector<uint8_t> saved(kRecordLimit);
  uint32_t position = 0;
  for (FakeService* service : {&silent, &answering}) {
    KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, service->TcpPort(), 4, 0, 0, 0, 0, ""));
    KRTRef<KRTNetAddr> address =
        KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(service->BindAddress().c_str(), kKRTParseAny));
    KRTRef<KRTRemoteConnection> connection =
        KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 1));
    ASSERT_EQ(SerializeObject(saved.data(), kRecordLimit, position, connection.get()), kKRTStatusSuccess);
  }
  saved.resize(position);
  std::ofstream(ControllerFile("rc_connec.krtc"), std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));

  MessageBoxHook hook;
  int connectDialogs = 0;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    if (dynamic_cast<KRTRCDaemonConnectDialog*>(dialog)) ++connectDialogs;
    return int(wxID_CANCEL);
  });
  OpenMainWindow();
  Tick();
  ASSERT_EQ(ListedRows(*window).size(), 2u);
  // Limits for a sanitized build on a busy two-core machine, where the logins
  // took more than 8 s; the waits end as soon as each thing has happened.
  // Rows are looked up anew after each wait: the list may be rebuilt.
  ASSERT_TRUE(RowOf(silent.BindAddress()) && RowOf(answering.BindAddress()));
  ASSERT_TRUE(PumpUntil(
      [&] {
        KRTRCDaemonOverviewPanel* row = RowOf(answering.BindAddress());
        return row && row->GetConfigPanel() != nullptr;
      },
      20000ms))
      << RowsText() << connectDialogs << " connect dialogs";
  ASSERT_TRUE(PumpUntil([&] { return connectDialogs == 1; }, 20000ms)) << RowsText();
  ASSERT_TRUE(RowOf(silent.BindAddress()) && RowOf(answering.BindAddress()));
  EXPECT_EQ(RowOf(silent.BindAddress())->GetView().state, "Unknown");
  PumpEvents(600);
  EXPECT_EQ(connectDialogs, 1) << "offered once";
  EXPECT_EQ(RowOf(answering.BindAddress())->GetConnection()->GetState(), kKRTStateConnected);
}

// A service, still announcing, that reads nothing while the user's stops
// wait: its login stays, and after 30 s the status bar names it with the
// count; when its connection then breaks, the user is told once how many
// commands did not reach the service.
TEST_F(ServiceSessionTest, AServiceThatReadsNothingIsNamedAndItsUnsentCommandsAreTold) {
  MessageBoxHook hook;
  std::unique_ptr<FakeService> tight = LogInToATightService(hook);
  ASSERT_TRUE(tight);
  FakeService& service = *tight;
  HeldStandingClock held;
  KRTRemoteConnection* connection = QueueStopsUnread(service, 20000);
  ASSERT_TRUE(PumpUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }));
  auto statusText = [&] { return FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0); };
  // The sockets' buffers may take a last few bytes a second on.
  PumpEvents(1500);
  EXPECT_EQ(statusText().Find("answered nothing"), wxNOT_FOUND) << "not yet: a service at work";
  // Half a minute on; the announcements go on meanwhile (no tick between
  // the two steps ages the service).
  StandingClockTestAccess::Advance(31'000'000);
  StandingClockTestAccess::HeardAgo(*connection, 0);
  PumpEvents(600);
  EXPECT_TRUE(statusText().StartsWith("Service 'localhost' has answered nothing for 31 s while your commands waited: ")) << statusText();
  EXPECT_TRUE(statusText().Contains(" commands are waiting ")) << statusText();
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);

  const size_t boxesBefore = hook.Count();
  service.CloseConnections();
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() > boxesBefore; }));
  PumpEvents(1000);
  ASSERT_EQ(hook.Count(), boxesBefore + 1) << "told once";
  EXPECT_TRUE(
      hook.Last().message.StartsWith("The connection to\n'localhost'\nended before everything reached the service:\n"))
      << hook.Last().message;
  EXPECT_GT(EndingCount(hook.Last().message, " did not reach the service."), 0u) << hook.Last().message;
  EXPECT_EQ(hook.Last().parent, window);
  EXPECT_EQ(statusText().Find("answered nothing"), wxNOT_FOUND) << "gone with its connection";
}

// A logout of a service that reads nothing while the user's stops wait: its
// page says it is disconnecting, in place of the notice that names the
// service, and the logout ends within its limit, telling once what did not
// reach the service.
TEST_F(ServiceSessionTest, ALogoutOfAServiceThatReadsNothingSaysSoAndEndsInTime) {
  MessageBoxHook hook;
  std::unique_ptr<FakeService> tight = LogInToATightService(hook);
  ASSERT_TRUE(tight);
  ASSERT_TRUE(PumpUntil([&] { return ShownPage(0) != nullptr; }));
  auto statusText = [&] { return FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0); };
  const wxString disconnecting = wxString::FromUTF8("Disconnecting from 'localhost'\xE2\x80\xA6");
  HeldStandingClock held;
  KRTRemoteConnection* connection = QueueStopsUnread(*tight, 20000);
  ASSERT_TRUE(PumpUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }));
  StandingClockTestAccess::Advance(31'000'000);
  StandingClockTestAccess::HeardAgo(*connection, 0);
  PumpEvents(600);
  ASSERT_TRUE(statusText().StartsWith("Service 'localhost' has answered nothing")) << statusText();

  connection->GetDaemon()->GetUnitGroup(0)->SetRunning(false);  // no question at the logout
  const size_t boxesBefore = hook.Count();
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(Row(0)->Disconnect());
  Tick();
  StandingClockTestAccess::Advance(600'000);
  StandingClockTestAccess::HeardAgo(*connection, 0);
  Tick();
  EXPECT_EQ(statusText(), disconnecting) << "the logout, not the notice";
  ASSERT_TRUE(PumpUntil([&] { return !connection->IsThreadRunning(); }, 8000ms));
  EXPECT_LE(std::chrono::steady_clock::now() - asked, flow::kLogoutLimit + 1s);
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() > boxesBefore; }));
  EXPECT_GT(EndingCount(hook.Last().message, " did not reach the service."), 0u) << hook.Last().message;
}

// The program's close with a service that reads nothing while 20,000 stops
// wait: the close ends in time, says the exact count once while the window
// is still on the screen behind the box, and nothing opens after it.
TEST_F(ServiceSessionTest, ACloseWithCommandsUnreadSaysTheirCountWhileTheWindowShows) {
  MessageBoxHook hook;
  std::unique_ptr<FakeService> tight = LogInToATightService(hook);
  ASSERT_TRUE(tight);
  FakeService& service = *tight;
  constexpr uint32_t kStops = 20000;
  KRTRemoteConnection* connection = QueueStopsUnread(service, kStops);
  connection->GetDaemon()->GetUnitGroup(0)->SetRunning(false);  // no question at the close
  PumpEvents(500);

  wxWeakRef<wxWindow> alive(window);
  const size_t boxesBefore = hook.Count();
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_TRUE(window->Close());
  EXPECT_LE(std::chrono::steady_clock::now() - asked, 5s);
  ASSERT_EQ(hook.Count(), boxesBefore + 1);
  const MessageBoxHook::Box told = hook.Last();
  EXPECT_EQ(told.parent, window);
  EXPECT_TRUE(told.parentShown) << "said over the window, not after it went";
  ASSERT_TRUE(told.message.StartsWith("The connection to\n'localhost'\nended before everything reached the service:\n"))
      << told.message;
  const unsigned long unsent = EndingCount(told.message, " did not reach the service.");
  const unsigned long unread = EndingCount(told.message, " reached the service");
  PumpEvents(1000);
  EXPECT_EQ(hook.Count(), boxesBefore + 1) << "told once, and nothing after the window went";
  EXPECT_FALSE(alive);
  service.SetReading(true);
  EXPECT_TRUE(service.WaitForOpenConnections(0, 5000ms));
  // What its system took it reads; the rest never reaches it.
  EXPECT_EQ(service.CountFrames(kKRTMsgStopUnitGroup) + unsent, kStops) << "exact";
  EXPECT_EQ(unread, service.CountFrames(kKRTMsgStopUnitGroup)) << "none of them shown read";
}

// A signal that comes after a tick took a connection's ending, before the
// box the tick collected: the box does not come, and the stop tells the
// ending on stderr, once.
TEST_F(ServiceSessionTest, AnEndingTheTickTookIsToldOnceWhenASignalStopsTheProgram) {
  MessageBoxHook hook;
  std::unique_ptr<FakeService> tight = LogInToATightService(hook);
  ASSERT_TRUE(tight);
  FakeService& service = *tight;
  KRTRemoteConnection* connection = QueueStopsUnread(service, 20000);
  PumpEvents(500);
  // No tick runs until the connection has ended: the signal's tick takes it.
  service.CloseConnections();
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (connection->IsThreadRunning() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
  ASSERT_FALSE(connection->IsThreadRunning());

  const size_t boxesBefore = hook.Count();
  MainWindowTestAccess::RequestTermination(*window);
  wxWeakRef<wxWindow> alive(window);
  testing::internal::CaptureStderr();
  Tick();
  PumpUntil([&] { return !alive; });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(alive);
  EXPECT_EQ(hook.Count(), boxesBefore) << "no box after the signal";
  const std::string told = "krtrc: The connection to\n'localhost'\nended before everything reached the service:\n";
  const size_t at = said.find(told);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(told, at + 1), std::string::npos) << "told once: " << said;
}

TEST_F(ServiceSessionTest, ManualEntryOfAServiceThatIsNotRunningFailsInTheDialog) {
  StartController(false);
  MessageBoxHook hook;
  hook.OnOtherDialog([](wxDialog* dialog) {
    auto* connect = dynamic_cast<KRTRCDaemonConnectDialog*>(dialog);
    if (!connect) return int(wxID_CANCEL);
    AnonymousBoxOf(connect)->SetValue(true);
    PortFieldOf(connect)->ChangeValue("1");  // nothing listens there
    wxCommandEvent ok(wxEVT_BUTTON, KRTRCDaemonConnectDialog::kOkId);
    connect->ProcessWindowEvent(ok);
    return int(wxID_CANCEL);
  });
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue("127.0.0.3");
  wxMouseEvent click(wxEVT_LEFT_UP);
  window->OnManualConnect(click);
  Tick();
  ASSERT_EQ(ListedRows(*window).size(), 1u);
  ASSERT_GE(hook.Count(), 2u);
  EXPECT_EQ(hook.Boxes()[1].message, "Could not connect.\nPossible reasons:\n  - Daemon not running\n"
                                     "  - Network is unreachable\n  - Wrong destination port\n"
                                     "  - Anonymous login deactivated\n");
  EXPECT_EQ(Row(0)->GetView().state, "Unknown");
}

}  // namespace
