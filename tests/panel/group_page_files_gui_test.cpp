// The page's files: the configuration (save, open, legacy files) and the
// statistics report, through the file dialogs.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filedlg.h>

#include <fstream>

#include "link/CommandBuilder.h"
#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "model/AppFolders.h"
#include "model/KRTStats.h"
#include "model/RecordCodec.h"
#include "model/UnitCountLimit.h"
#include "panel/GroupFileActions.h"
#include "panel/StatisticsReport.h"
#include "panel/SummarizedStatistics.h"
#include "support/FileChooserTyping.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PanelTestKit.h"

namespace {

using Commands = std::vector<std::pair<int32_t, KRTUnitGroup*>>;

// Which of `names` the dialog's current filter lists, asked of GTK itself:
// the toolkit's own matching is what the user sees. GTK is loaded with wx,
// its functions are found at run time.
std::vector<std::string> ListedByFilter(wxFileDialog* dialog, const std::vector<std::string>& names) {
  struct FilterInfo {  // GtkFileFilterInfo
    int contains;
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
  };
  constexpr int kFileName = 1, kDisplayName = 4;
  using GetFilter = void* (*)(void*);
  using Filter = int (*)(void*, const FilterInfo*);
  auto getFilter = reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
  auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
  std::vector<std::string> listed;
  if (!getFilter || !filter) return {"no GTK"};
  void* current = getFilter(dialog->GetHandle());
  for (const std::string& name : names) {
    const FilterInfo info{kFileName | kDisplayName, name.c_str(), nullptr, name.c_str(), nullptr};
    if (current && filter(current, &info)) listed.push_back(name);
  }
  return listed;
}

const std::vector<std::string> kSomeNames = {"lab.krt", "GROUPS.KRT", "old.Ntp",   "u.PTPU",
                                             "m.ptpm",  "Stats.TXT",  "notes.dat", "krt"};

class GroupPageFilesTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    connection = AddLoggedIn("10.0.0.1", 3);
    Tick();
    page = Page(0);
    daemon = connection->GetDaemon();
    TakeCommands(connection);
  }

  // Answers the file dialog by typing `path` into the real chooser (none:
  // Cancel), and message boxes with the scripted answers. A save dialog may
  // be answered without being shown, for a path the chooser would refuse.
  void ChooseFile(const std::string& path, bool shown = true) {
    hook.OnOtherDialog([this, path, shown](wxDialog* dialog) {
      auto* files = dynamic_cast<wxFileDialog*>(dialog);
      if (!files || path.empty()) return int(wxID_CANCEL);
      fileDialogs.push_back({files->GetMessage().utf8_string(), files->GetWildcard().utf8_string(),
                             files->GetFilename().utf8_string(), files->GetWindowStyle(),
                             ListedByFilter(files, kSomeNames)});
      return shown ? typing.TypeAndAccept(files, path) : FileChooserTyping::TypeWithoutShowing(files, path);
    });
  }

  // The queued commands but the statistics requests, which the page's tick
  // goes on sending while a chooser is up; those the service read first.
  Commands TakeChanges() {
    Commands commands = std::move(read);
    read.clear();
    for (const auto& command : TakeCommands(connection)) commands.push_back(command);
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [](const auto& command) { return command.first == kKRTMsgRequestStatistics; }),
                   commands.end());
    return commands;
  }

  std::string Home(const std::string& name) { return std::string(getenv("HOME")) + "/" + name; }

  // The service reads what was queued and answers each delete with its
  // echo, as a service does; what it read is kept for TakeChanges.
  void ServiceReads() {
    while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*connection)) {
      auto* group = static_cast<KRTUnitGroup*>(command->GetPayload());
      read.push_back({command->GetType(), group});
      if (command->GetType() == kKRTMsgDeleteUnitGroup) Answer(kKRTMsgDeleteUnitGroup, group);
      command->Release();
    }
  }

  // What the service sends about `group`, built as the program builds it.
  void Answer(int32_t type, KRTUnitGroup* group) {
    std::vector<uint8_t> frame(kKRTFrameBufferSize);
    frame.resize(BuildCommandFrame(frame.data(), type, group));
    ASSERT_FALSE(frame.empty());
    DispatchFrame(frame.data(), frame.size(), connection, kKRTTransportTCP);
  }

  // An opened file's groups join the model on the tick after the service
  // has answered the deletes of the groups they replace.
  bool OpenedGroupsArrive(size_t count) {
    const bool arrived = PumpUntil([&] {
      ServiceReads();
      Tick();
      return daemon->GetUnitGroupCount() == count;
    });
    Tick();
    return arrived;
  }

  // The service may hold `units` units (its MAC range) and holds `groups`
  // groups of one unit each, ids 1, 2, ...
  void OneUnitGroups(uint32_t groups, uint32_t units) {
    KRTRef<KRTNetAddr> high = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(daemon->GetMinMacAddress()));
    high->Add(units - 1);
    daemon->GetMaxMacAddress()->Assign(high.get());
    daemon->ClearUnitGroups();
    for (uint32_t id = 1; id <= groups; ++id) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + id, 0x024B));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
      auto* group = new KRTUnitGroup(id, "tester", 3, mac.get(), ip.get());
      while (group->GetUnitCount() > 1) group->RemoveUnitAt(group->GetUnitCount() - 1);
      daemon->AddUnitGroup(group);
    }
    Tick();
    TakeCommands(connection);
  }

  std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> data;
    ReadWholeFile(path, data);
    return data;
  }

  struct FileDialogSeen {
    std::string title, wildcard, name;
    long style;
    std::vector<std::string> listed;  // of kSomeNames
  };

  MessageBoxHook hook;
  FileChooserTyping typing;
  std::vector<FileDialogSeen> fileDialogs;
  Commands read;  // by the service, oldest first
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  KRTDaemon* daemon = nullptr;
};

TEST_F(GroupPageFilesTest, SaveAndOpenRoundTrip) {
  daemon->GetUnitGroup(1)->SetRunning(true);
  const std::string path = Home("lab.krt");
  ChooseFile(path);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(fileDialogs.size(), 1u);
  EXPECT_EQ(fileDialogs[0].title, "Save current unit group configuration");
  // Endings without regard to case; the plain one first, which GTK gives a
  // typed name without ending.
  EXPECT_EQ(fileDialogs[0].wildcard, "KRT configuration file (*.krt)|*.krt;*.[kK][rR][tT]");
  EXPECT_EQ(fileDialogs[0].listed, (std::vector<std::string>{"lab.krt", "GROUPS.KRT"}));
  EXPECT_EQ(fileDialogs[0].name, "config");
  EXPECT_TRUE(fileDialogs[0].style & wxFD_OVERWRITE_PROMPT);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < 3; ++i) {
    std::vector<uint8_t> record(kRecordLimit);
    uint32_t position = 0;
    ASSERT_EQ(SerializeObject(record.data(), kRecordLimit, position, daemon->GetUnitGroup(i)), kKRTStatusSuccess);
    expected.insert(expected.end(), record.begin(), record.begin() + position);
  }
  EXPECT_EQ(Bytes(path), expected);

  std::vector<KRTRef<KRTUnitGroup>> old = ShareUnitGroups(*daemon);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnOpenConfiguration);
  EXPECT_TRUE(OpenedGroupsArrive(3));
  EXPECT_EQ(fileDialogs[1].title, "Open saved unit group configuration");
  EXPECT_EQ(fileDialogs[1].wildcard,
            "KRT configuration file (*.krt;*.ntp;*.ptpu;*.ptpm)|*.krt;*.[kK][rR][tT];*.ntp;*.[nN][tT][pP];"
            "*.ptpu;*.[pP][tT][pP][uU];*.ptpm;*.[pP][tT][pP][mM]");
  EXPECT_EQ(fileDialogs[1].listed, (std::vector<std::string>{"lab.krt", "GROUPS.KRT", "old.Ntp", "u.PTPU", "m.ptpm"}));
  ASSERT_EQ(hook.Count(), 3u);  // two file dialogs, one question
  EXPECT_EQ(hook.Boxes()[2].message,
            "The current simulation(s) will be stopped\nand the simulation group(s) will be deleted.\n\n"
            "Do you want to continue?");
  ASSERT_EQ(daemon->GetUnitGroupCount(), 3u);
  std::vector<KRTUnitGroup*> loaded;
  for (size_t i = 0; i < 3; ++i) {
    loaded.push_back(daemon->GetUnitGroup(i));
    EXPECT_NE(loaded[i], old[i].get());
    EXPECT_EQ(loaded[i]->GetId(), old[i]->GetId());
    EXPECT_FALSE(loaded[i]->IsRunning());
  }
  EXPECT_EQ(TakeChanges(), (Commands{{kKRTMsgDeleteUnitGroup, old[0].get()},
                                                {kKRTMsgStopUnitGroup, old[1].get()},
                                                {kKRTMsgDeleteUnitGroup, old[1].get()},
                                                {kKRTMsgDeleteUnitGroup, old[2].get()},
                                                {kKRTMsgUnitGroup, loaded[0]},
                                                {kKRTMsgUnitGroup, loaded[1]},
                                                {kKRTMsgUnitGroup, loaded[2]}}));
  EXPECT_EQ(GridOf(page)->GetNumberRows(), 3);
}

// The opened file's groups take the old ones' place once the service has
// answered every delete, however long it takes: what it says of an old
// group before (the echo of an edit, its statistics) acts on no loaded
// group, and the deletes' answers take none of them out.
TEST_F(GroupPageFilesTest, OpenedGroupsWaitForTheAnswersToTheDeletes) {
  ChooseFile(Home("lab.krt"));
  ClickTool(page, kBtnSaveConfiguration);
  std::vector<KRTRef<KRTUnitGroup>> old = ShareUnitGroups(*daemon);
  old[0]->SetName("renamed");  // an edit, its echo on its way
  old[1]->GetNTPStats()->SetRequestsSent(77);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 3u);  // two file dialogs, the question
  for (int tick = 0; tick < 12; ++tick) Tick();
  PumpEvents(300);
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
  EXPECT_EQ(NoticeOf(page), "Waiting for the service to delete 3 unit groups; then the 3 opened take their place.");
  Answer(kKRTMsgUnitGroup, old[0].get());
  Answer(kKRTMsgStatistics, old[1].get());
  Answer(kKRTMsgDeleteUnitGroup, old[0].get());
  Answer(kKRTMsgDeleteUnitGroup, old[1].get());
  Tick();
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
  EXPECT_EQ(GridOf(page)->GetNumberRows(), 0);
  EXPECT_EQ(NoticeOf(page), "Waiting for the service to delete 1 unit group; then the 3 opened take their place.");
  Answer(kKRTMsgDeleteUnitGroup, old[2].get());
  Tick();
  ASSERT_EQ(daemon->GetUnitGroupCount(), 3u);
  EXPECT_EQ(GridOf(page)->GetNumberRows(), 3);
  EXPECT_EQ(NoticeOf(page), "");
  std::vector<KRTUnitGroup*> loaded;
  for (size_t i = 0; i < 3; ++i) {
    loaded.push_back(daemon->GetUnitGroup(i));
    EXPECT_NE(loaded[i], old[i].get());
    EXPECT_EQ(loaded[i]->GetId(), old[i]->GetId());
  }
  EXPECT_EQ(loaded[0]->GetName(), "Group 1");
  EXPECT_EQ(loaded[1]->GetNTPStats()->GetRequestsSent(), 0u);
  EXPECT_EQ(TakeChanges(), (Commands{{kKRTMsgDeleteUnitGroup, old[0].get()},
                                     {kKRTMsgDeleteUnitGroup, old[1].get()},
                                     {kKRTMsgDeleteUnitGroup, old[2].get()},
                                     {kKRTMsgUnitGroup, loaded[0]},
                                     {kKRTMsgUnitGroup, loaded[1]},
                                     {kKRTMsgUnitGroup, loaded[2]}}));
  // Answered, the ids are the loaded groups'.
  Answer(kKRTMsgStartUnitGroup, loaded[1]);
  EXPECT_TRUE(loaded[1]->IsRunning());
}

// A service that drops before it has answered the deletes leaves the opened
// file's groups unsent, and the user hears of it.
TEST_F(GroupPageFilesTest, GroupsLeftWaitingWhenTheServiceGoesAreTold) {
  ChooseFile(Home("lab.krt"));
  ClickTool(page, kBtnSaveConfiguration);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 3u);
  Tick();
  connection->SetState(kKRTStateOnline);
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() == 4u; }));
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message,
            "The connection to\n'10.0.0.1'\nended before the service had deleted its unit groups:\n"
            "the 3 unit groups of the opened file were not sent.");
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
}

// The user logs out once the service has answered every delete, before a
// tick has put the file's groups in place: the box says it was the logout,
// not the service's deletes, that kept them from going.
TEST_F(GroupPageFilesTest, GroupsLeftWaitingAtALogoutAfterTheDeletesAreTold) {
  ChooseFile(Home("lab.krt"));
  ClickTool(page, kBtnSaveConfiguration);
  const std::vector<KRTRef<KRTUnitGroup>> old = ShareUnitGroups(*daemon);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 3u);
  for (const KRTRef<KRTUnitGroup>& group : old) Answer(kKRTMsgDeleteUnitGroup, group.get());
  ASSERT_TRUE(Row(0)->Disconnect());
  connection->SetState(kKRTStateOnline);
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() == 4u; }));
  EXPECT_EQ(hook.Last().message,
            "The logout from\n'10.0.0.1'\ncame after the service had deleted its unit groups,\n"
            "before the opened file's were sent:\nthe 3 unit groups of the opened file were not sent.");
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
}

// As with the real chooser: a path typed into another folder than the one
// shown is the file written and read, also when the folder shown holds a
// file of the same name.
TEST_F(GroupPageFilesTest, APathTypedIntoAnotherFolderIsTheFileWrittenAndRead) {
  const std::string shown = window->GetRemoteControl()->GetDefaultConfigurationLocation();
  const std::string lab = Home("lab");
  ASSERT_EQ(mkdir(lab.c_str(), 0700), 0);
  ChooseFile(lab + "/groups.krt");
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 1u);  // no error
  EXPECT_EQ(Bytes(lab + "/groups.krt").empty(), false);
  struct stat info;
  EXPECT_NE(stat((shown + "groups.krt").c_str(), &info), 0);

  std::ofstream(shown + "groups.krt") << "a decoy of the same name";
  daemon->RemoveUnitGroupAt(2);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 3u);  // two file dialogs, the question; no error
  EXPECT_TRUE(OpenedGroupsArrive(3));

  ChooseFile(lab + "/stats.txt");
  ClickButton(SaveStatisticsButtonOf(page));
  EXPECT_EQ(hook.Count(), 4u);
  EXPECT_EQ(Bytes(lab + "/stats.txt").empty(), false);
}

// A path typed into the real chooser's name field without ".krt" (the
// toolkit gives it back so): the program adds the ending, and the file opens
// again with all its groups. Saved again under that name, the file the
// completed name names is replaced only after a Yes; the report's name gets
// ".txt" the same way.
TEST_F(GroupPageFilesTest, ANameTypedWithoutItsEndingIsSavedWithIt) {
  const std::string folder = Home("x");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string typed = folder + "/many200", written = typed + ".krt";
  ChooseFile(typed);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 1u);  // the chooser; no question, no error
  struct stat info;
  EXPECT_NE(stat(typed.c_str(), &info), 0);
  ASSERT_EQ(stat(written.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::vector<KRTRef<KRTUnitGroup>> old = ShareUnitGroups(*daemon);
  hook.Answer(wxID_YES);
  ChooseFile(written);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 3u);  // the chooser, the question; no error
  ASSERT_TRUE(OpenedGroupsArrive(old.size()));
  for (size_t i = 0; i < old.size(); ++i) {
    EXPECT_NE(daemon->GetUnitGroup(i), old[i].get());
    EXPECT_EQ(daemon->GetUnitGroup(i)->GetId(), old[i]->GetId());
    EXPECT_EQ(daemon->GetUnitGroup(i)->GetName(), old[i]->GetName());
  }

  const std::vector<uint8_t> before = Bytes(written);
  daemon->RemoveUnitGroupAt(2);
  const std::string question = "'" + written + "'\nalready exists.\nDo you want to replace it?";
  hook.Answer(wxID_NO);
  ChooseFile(typed);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 5u);
  EXPECT_EQ(hook.Last().title, "Attention");
  EXPECT_EQ(hook.Last().message, question);
  EXPECT_EQ(Bytes(written), before);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 7u);
  EXPECT_EQ(hook.Last().message, question);
  EXPECT_LT(Bytes(written).size(), before.size());

  ChooseFile(folder + "/report");
  ClickButton(SaveStatisticsButtonOf(page));
  ASSERT_EQ(hook.Count(), 8u);
  EXPECT_FALSE(Bytes(folder + "/report.txt").empty());
}

TEST_F(GroupPageFilesTest, AnsweringNoOrCancellingChangesNothing) {
  const std::string path = Home("lab.krt");
  ChooseFile(path);
  ClickTool(page, kBtnSaveConfiguration);
  hook.Answer(wxID_NO);
  ClickTool(page, kBtnOpenConfiguration);
  ChooseFile("");
  ClickTool(page, kBtnOpenConfiguration);
  EXPECT_TRUE(TakeChanges().empty());
  EXPECT_EQ(daemon->GetUnitGroupCount(), 3u);
}

// A file that gives no group, one far larger than a service's groups could
// fill (a sparse file of 2 GiB, refused before it is read) or one with more
// groups than the service may hold asks nothing and keeps the groups.
TEST_F(GroupPageFilesTest, AFileThatGivesNothingKeepsTheGroups) {
  const std::string broken = Home("broken.krt"), huge = Home("huge.krt"), many = Home("many.ntp");
  std::ofstream(broken) << "no records in here";
  std::ofstream(huge) << "";
  ASSERT_EQ(truncate(huge.c_str(), off_t(2) << 30), 0);
  KRTRef<KRTNetAddr> high = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(daemon->GetMinMacAddress()));
  high->Add(999);
  daemon->GetMaxMacAddress()->Assign(high.get());  // a service of 1,000 units
  const uint32_t most = GroupCountLimit(UnitCountLimit(*daemon));
  ASSERT_EQ(most, 1000u);
  {
    std::ofstream text(many);
    text << "<ntp>";
    for (uint32_t id = 1; id <= most + 1; ++id)
      text << "<id=\"" << id << "\" cntUnits=\"1\" isIPv4=\"1\" firstMACAddress=\"02:4B:52:FF:00:01\""
           << " firstIPAddress=\"10.0.0.1\" serverIPAddress=\"10.9.9.9\" />";
    text << "</ntp>";
  }
  const struct {
    std::string path, said;
  } cases[] = {
      {broken, "holds no unit group that could be loaded."},
      {huge, "is too large for a unit group configuration\nof this service (more than " +
                 std::to_string(GroupFileLimit(UnitCountLimit(*daemon))) + " bytes)."},
      {many,
       "holds 1001 unit groups.\n\nA unit group configuration of this service holds\nat most 1000 "
       "groups: the service holds no more\nthan 1000 units, and each group has one at least."},
  };
  KRTUnitGroup* first = daemon->GetUnitGroup(0);
  for (const auto& c : cases) {
    ChooseFile(c.path);
    const size_t boxes = hook.Count();
    ClickTool(page, kBtnOpenConfiguration);
    ASSERT_EQ(hook.Count(), boxes + 2) << c.path;  // the dialog, then the message; no question
    EXPECT_EQ(hook.Last().title, "Error");
    EXPECT_EQ(hook.Last().message, "'" + c.path + "'\n" + c.said + "\n\nThe current unit groups have been kept.");
    EXPECT_EQ(daemon->GetUnitGroup(0), first);
    EXPECT_TRUE(TakeChanges().empty());
  }
}

// What the page saves for a service it opens again for that service, whole
// and in order, however many one-unit groups the service may hold.
TEST_F(GroupPageFilesTest, WhatIsSavedForAServiceOpensForItWhole) {
  for (uint32_t count : {1001u, 5000u}) {
    SCOPED_TRACE(count);
    OneUnitGroups(count, count);
    const std::string path = Home("many" + std::to_string(count) + ".krt");
    ChooseFile(path, false);
    const size_t boxes = hook.Count();
    ClickTool(page, kBtnSaveConfiguration);
    ASSERT_EQ(hook.Count(), boxes + 1);  // the chooser; no error
    hook.Answer(wxID_YES);
    ChooseFile(path);
    ClickTool(page, kBtnOpenConfiguration);
    ASSERT_EQ(hook.Count(), boxes + 3) << hook.Last().message;  // the chooser, the question
    ASSERT_TRUE(OpenedGroupsArrive(count));
    const Commands sent = TakeChanges();
    ASSERT_EQ(sent.size(), 2 * size_t(count));
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(sent[i].first, kKRTMsgDeleteUnitGroup);
      ASSERT_EQ(sent[count + i], (std::make_pair(int32_t(kKRTMsgUnitGroup), daemon->GetUnitGroup(i))));
      ASSERT_EQ(daemon->GetUnitGroup(i)->GetId(), i + 1);
    }
  }
}

// Past what the service may hold, the save writes nothing and the open
// sends nothing, and both name the same limit.
TEST_F(GroupPageFilesTest, SaveAndOpenNameTheSameLimit) {
  OneUnitGroups(1001, 1000);
  const std::string path = Home("over.krt");
  ChooseFile(path, false);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Error");
  const wxString limit =
      "A unit group configuration of this service holds\nat most 1000 groups: the service holds no more\nthan "
      "1000 units, and each group has one at least.";
  EXPECT_EQ(hook.Last().message,
            "The service holds 1001 unit groups.\n\n" + limit + "\n\nThe file has not been written.");
  struct stat info;
  EXPECT_NE(stat(path.c_str(), &info), 0);

  ASSERT_TRUE(SaveGroupConfiguration(path, ShareUnitGroups(*daemon), kMaxUnitsPerGroup).ok);
  ChooseFile(path);
  ClickTool(page, kBtnOpenConfiguration);
  ASSERT_EQ(hook.Count(), 4u);  // the chooser, the refusal; no question
  EXPECT_EQ(hook.Last().message,
            "'" + path + "'\nholds 1001 unit groups.\n\n" + limit + "\n\nThe current unit groups have been kept.");
  EXPECT_TRUE(TakeChanges().empty());
  EXPECT_EQ(daemon->GetUnitGroupCount(), 1001u);
}

TEST_F(GroupPageFilesTest, LegacyFileOnAServiceWithoutGroupsAsksNothing) {
  daemon->ClearUnitGroups();
  Tick();
  TakeCommands(connection);
  const std::string path = Home("LAB.NTP");  // endings in any case
  std::vector<uint8_t> fixture = ReadFixture("legacy_basic.ntp");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(fixture.data()), fixture.size());
  ChooseFile(path);
  ClickTool(page, kBtnOpenConfiguration);
  EXPECT_EQ(hook.Count(), 1u) << hook.Last().message;
  ASSERT_EQ(daemon->GetUnitGroupCount(), 1u);
  KRTUnitGroup* group = daemon->GetUnitGroup(0);
  EXPECT_EQ(group->GetName(), "Lab");
  EXPECT_EQ(group->GetInterfaceIndex(), 3u);
  EXPECT_EQ(group->GetOwner(), "Anonymous");
  EXPECT_EQ(TakeChanges(), (Commands{{kKRTMsgUnitGroup, group}}));
}

TEST_F(GroupPageFilesTest, SavingIntoAFolderThatCannotBeWritten) {
  const std::string plain = Home("plain");
  std::ofstream(plain) << "x";
  ChooseFile(plain + "/lab.krt", false);
  ClickTool(page, kBtnSaveConfiguration);
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_TRUE(hook.Last().message.StartsWith("Could not write\n'" + plain + "/lab.krt':\n"));
  ChooseFile(plain + "/stats.txt", false);
  ClickButton(SaveStatisticsButtonOf(page));
  EXPECT_EQ(hook.Count(), 4u);
  EXPECT_EQ(hook.Last().title, "Error");
}

TEST_F(GroupPageFilesTest, StatisticsReportOfTheSelectionOrOfAll) {
  for (size_t i = 0; i < 3; ++i) {
    daemon->GetUnitGroup(i)->GetStats()->SetRequestsSent(10 * (i + 1));
    daemon->GetUnitGroup(i)->GetStats()->SetElapsed(1000000 * (i + 1));
  }
  const std::string path = Home("stats.txt");
  ChooseFile(path);
  ClickButton(SaveStatisticsButtonOf(page));
  EXPECT_EQ(fileDialogs[0].title, "Save current statistics");
  EXPECT_EQ(fileDialogs[0].wildcard, "Standard Text File (*.txt)|*.txt;*.[tT][xX][tT]");
  EXPECT_EQ(fileDialogs[0].listed, (std::vector<std::string>{"Stats.TXT"}));
  EXPECT_EQ(fileDialogs[0].name, "stats");
  StatisticsSummer all;
  for (size_t i = 0; i < 3; ++i) all.AddGroup(*daemon->GetUnitGroup(i));
  std::vector<uint8_t> written = Bytes(path);
  EXPECT_EQ(std::string(written.begin(), written.end()), FormatStatisticsReport(all));
  EXPECT_NE(std::string(written.begin(), written.end()).find("Requests sent:                          60\n"),
            std::string::npos);

  Select(page, {2, 0});
  ClickButton(SaveStatisticsButtonOf(page));
  written = Bytes(path);
  const std::string text(written.begin(), written.end());
  EXPECT_NE(text.find("Requests sent:                          40\n"), std::string::npos);
  EXPECT_NE(text.find("Simulation Runtime: 00:00:03\n"), std::string::npos);

  // The Overview page sums every logged-in service.
  AddLoggedIn("10.0.0.2", 1);
  Tick();
  ClickButton(SaveStatisticsButtonOf(Overview()));
  written = Bytes(path);
  EXPECT_NE(std::string(written.begin(), written.end()).find("Requests sent:                          60\n"),
            std::string::npos);
}

}  // namespace
