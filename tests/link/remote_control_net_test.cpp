// The link as a whole over loopback: settings file, saved connections,
// discovery and shutdown of the remote control.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/ListenFailure.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCodec.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/LoopbackPorts.h"
#include "support/RemoteControlTestAccess.h"

namespace remote_control_net_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

// The remote control of one test, shut down however the test ends.
class Controller {
 public:
  // Adopt takes over the reference that new creates, so this wrapper holds the only outside count;
  // the destructor shuts the link down even when an ASSERT leaves the test early, and tests that
  // call Shutdown themselves get a second call here.
  Controller() : link(KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl())) {}
  ~Controller() { link->Shutdown(); }
  KRTRemoteControl* operator->() const { return link.get(); }
  KRTRemoteControl* get() const { return link.get(); }

 private:
  KRTRef<KRTRemoteControl> link;
};

// The same parse with kKRTParseAny takes the dotted IPv4, IPv6 and six-group colon forms the tests
// pass in.
KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Adopt takes over the reference FindConnection returns without adding one; when nothing matches,
// the empty reference tests false, which the ASSERT_TRUE and EXPECT_FALSE checks rely on.
ConnectionRef Find(const Controller& controller, const char* address) {
  return ConnectionRef::Adopt(controller->FindConnection(Addr(address).get()));
}

// The addresses come in the order GetConnections lists them, so the tests compare whole vectors,
// and sort first where the order of arrival is not fixed.
std::vector<std::string> ListedAddresses(const Controller& controller) {
  std::vector<std::string> list;
  for (const ConnectionRef& connection : controller->GetConnections()) {
    list.push_back(connection->GetAddress()->ToString(true));
  }
  return list;
}

// The record of a connection as the close of the main window saves it.
Bytes ConnectionRecord(const char* address, uint16_t tcpPort, const char* userName) {
  KRTRef<KRTRemoteUser> user;
  // A null userName leaves the user empty, which gives the record of an anonymous connection that
  // restores with no user.
  if (userName) user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(userName, 1, 0, "secret", 0));
  ConnectionRef connection =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(tcpPort).get(), Addr(address).get(), user.get(), 0));
  // SerializeObject writes into a buffer of kRecordLimit bytes and advances position past what it
  // wrote; the resize keeps only those bytes, so records can be laid end to end as in the
  // saved-connections file.
  Bytes record(kRecordLimit);
  uint32_t position = 0;
  EXPECT_EQ(SerializeObject(record.data(), uint32_t(record.size()), position, connection.get()), kKRTStatusSuccess);
  record.resize(position);
  return record;
}

// Joins the parts in the order given, which is how the tests build files of several records with
// damaged bytes around and between them.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Only asks whether stat succeeds, so a folder counts as well as a file.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(RemoteControlConfig, ReadAtStartAndSavedWhole) {
  ControllerHome home;
  Controller controller;
  // A fresh home has no settings file, so these are the defaults the controller starts with.
  EXPECT_EQ(controller->GetUdpListeningPort(), home.UdpPort());
  EXPECT_EQ(controller->GetTcpSourcePort(), 0);
  EXPECT_EQ(controller->GetDefaultConfigurationLocation(), home.Path() + "/configurations/");
  EXPECT_EQ(controller->GetIncludeIPv6(), 0);

  controller->SetIncludeIPv6(1);
  controller->SetDefaultStatisticsLocation(std::string(64, 's'));
  // The save writes the whole settings image, not only the fields changed above.
  ASSERT_TRUE(controller->SaveConfig());
  Bytes image;
  ASSERT_TRUE(ReadWholeFile(home.File("rc_config.krtc"), image));
  // The file is exactly 160 bytes; byte 1 holds the IPv6 flag and bytes 4 and 5 hold the UDP port,
  // high byte first.
  ASSERT_EQ(image.size(), 160u);
  EXPECT_EQ(image[1], 1);
  EXPECT_EQ(image[4] << 8 | image[5], home.UdpPort());

  controller->Shutdown();
  // The second controller reads the file at its start, so the values set above come back without
  // any further call.
  Controller again;
  EXPECT_EQ(again->GetIncludeIPv6(), 1);
  EXPECT_EQ(again->GetDefaultStatisticsLocation(), std::string(64, 's'));
}

TEST(RemoteControlConfig, UnwritableFolderFailsAndKeepsTheSettings) {
  ControllerHome home;
  Controller controller;
  // A file where the controller's folder was: nobody, root included, writes there.
  const std::string folder = GetAppFolder(kFolderControllerData);
  std::filesystem::remove_all(folder);
  std::ofstream(folder.substr(0, folder.size() - 1)) << "x";
  controller->SetIncludeIPv6(1);
  // Cleared first, so the ENOTDIR checked below can only come from SaveConfig.
  errno = 0;
  EXPECT_FALSE(controller->SaveConfig());
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(controller->GetIncludeIPv6(), 1);  // holds for this run
}

TEST(SavedConnections, RestoreTable) {
  // A closed port makes every restored connect fail, so each connection settles back in Online
  // rather than logging in.
  const uint16_t nobody = ClosedTcpPort();
  const Bytes ann = ConnectionRecord("127.0.0.2", nobody, "ann");
  const Bytes bob = ConnectionRecord("127.0.0.3", nobody, "bob");
  const Bytes annAgainAsBob = ConnectionRecord("127.0.0.2", nobody, "bob");
  const Bytes anonymous = ConnectionRecord("127.0.0.4", nobody, nullptr);
  // Junk bytes that are not a readable record, used to check that the reader resynchronises on the
  // next good one.
  const Bytes junk = {0x7F, 23, 0, 0, 0x7F, 0x7F, 0x00};
  const struct {
    const char* name;
    bool saveAndRestore;
    Bytes file;
    std::vector<std::string> addresses;
    std::vector<std::string> users;  // "" for none
  } cases[] = {
      {"saving off", false, ann, {}, {}},
      {"damaged bytes around and between", true, Join({junk, ann, Bytes(3, 0xEE), bob, junk}),
       {"127.0.0.2", "127.0.0.3"}, {"ann", "bob"}},
      {"cut short", true, Join({ann, Bytes(bob.begin(), bob.end() - 9)}), {"127.0.0.2"}, {"ann"}},
      {"the same service twice", true, Join({ann, annAgainAsBob}), {"127.0.0.2"}, {"bob"}},
      {"anonymous", true, anonymous, {"127.0.0.4"}, {""}},
      {"nothing readable", true, Bytes(500, 0x7F), {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag given to the home decides whether the saved connections are read at start, which is
    // the only difference in the "saving off" case.
    ControllerHome home(c.saveAndRestore);
    std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
    Controller controller;
    EXPECT_TRUE(Exists(home.File("rc_connec.krtc")));  // kept until a stop replaces it
    EXPECT_EQ(ListedAddresses(controller), c.addresses);
    std::vector<ConnectionRef> list = controller->GetConnections();
    // The loop is bounded by both sizes, so a wrong number of connections is reported by the check
    // above instead of indexing past either vector.
    for (size_t i = 0; i < list.size() && i < c.users.size(); ++i) {
      // The start's connect runs on the connection's thread; nobody answers it.
      EXPECT_TRUE(WaitUntil([&] { return list[i]->GetState() != kKRTStateConnecting; }, 5s));
      KRTRemoteUser* user = list[i]->GetUser();
      EXPECT_EQ(user ? user->GetName() : "", c.users[i]);
      // A connection with no user counts as in use here, so the anonymous case passes this check.
      EXPECT_EQ(user ? user->GetInUse() : 1, 1);
      // Restored connections are marked not discovered, because they come from the file and not
      // from an announcement.
      EXPECT_EQ(list[i]->GetNotDiscovered(), 1);
      // The failed connect hands the connection back to Online, the state it had before the start
      // tried it.
      EXPECT_EQ(list[i]->GetState(), kKRTStateOnline);
      EXPECT_EQ(list[i]->GetDaemon()->GetTcpPort(), nobody);
    }
  }
}

TEST(SavedConnections, RestoredServiceLogsInAtStartWithItsUser) {
  // The service knows "ann", so the restored record's user can log in with the password the record
  // carries.
  FakeService service;
  service.Model()->AddUser(new KRTRemoteUser("ann", 1, 0, "secret", 0));
  ASSERT_TRUE(service.Start());
  ControllerHome home(true);
  const Bytes saved = ConnectionRecord("127.0.0.1", service.TcpPort(), "ann");
  std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
  // The constructor only starts the connect; the wait below is what sees the login succeed.
  Controller controller;  // starts the connect and returns
  ConnectionRef restored = Find(controller, "127.0.0.1");
  ASSERT_TRUE(restored);
  EXPECT_TRUE(WaitUntil([&] { return restored->GetState() == kKRTStateConnected; }, 5s));
  auto login = service.WaitForFrame(kKRTMsgLogin, 1s);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->payload[0], 0);  // with its user
  EXPECT_EQ(login->payload[1], 1);  // restored: not discovered
}

// The start does not wait for the services: each restored login runs on its
// connection's thread, and one that gets no answer is given up there after
// the login limit, as the connect dialog's login is; a shutdown meanwhile
// gives the logins up at once.
TEST(SavedConnections, RestoredLoginsRunOnTheirOwnThreads) {
  // The two services are bound to different loopback addresses, so each saved record reaches its
  // own service, and the silent one never answers a login.
  FakeServiceOptions silentOptions, answeringOptions;
  silentOptions.bindAddress = "127.0.0.2";
  silentOptions.loginAnswer = FakeLoginAnswer::kNever;
  answeringOptions.bindAddress = "127.0.0.3";
  FakeService silent(silentOptions), answering(answeringOptions);
  ASSERT_TRUE(silent.Start());
  ASSERT_TRUE(answering.Start());
  const uint16_t nobody = ClosedTcpPort();
  // Three records: one service that never answers, one that does, and a closed port that refuses
  // the TCP connection and carries a user.
  const Bytes saved = Join({ConnectionRecord("127.0.0.2", silent.TcpPort(), nullptr),
                            ConnectionRecord("127.0.0.3", answering.TcpPort(), nullptr),
                            ConnectionRecord("127.0.0.4", nobody, "ann")});
  // Each round gets a fresh home with the same saved bytes, so both runs start from identical
  // connections.
  for (bool shutDownAtOnce : {false, true}) {
    SCOPED_TRACE(shutDownAtOnce ? "shut down at once" : "left to run");
    ControllerHome home(true);
    std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
    Controller controller;
    ConnectionRef silentLink = Find(controller, "127.0.0.2"), answeringLink = Find(controller, "127.0.0.3"),
                  refusedLink = Find(controller, "127.0.0.4");
    ASSERT_TRUE(silentLink && answeringLink && refusedLink);
    EXPECT_EQ(silentLink->GetState(), kKRTStateConnecting);  // well within its login limit
    if (shutDownAtOnce) {
      // Shutdown must not wait out the silent login's limit: the state leaves Connecting as soon
      // as it returns and the thread ends right after; the continue skips the checks that need the
      // logins left to run.
      controller->Shutdown();
      EXPECT_NE(silentLink->GetState(), kKRTStateConnecting);
      EXPECT_TRUE(silentLink->WaitForThreadEnd());
      continue;
    }
    EXPECT_TRUE(WaitUntil([&] { return answeringLink->GetState() == kKRTStateConnected; }, 5s));
    // No TCP connection: the state it had, and the saved user kept for a connect by hand.
    EXPECT_TRUE(WaitUntil([&] { return refusedLink->GetState() == kKRTStateOnline; }, 5s));
    ASSERT_TRUE(refusedLink->GetUser());
    EXPECT_EQ(refusedLink->GetUser()->GetName(), "ann");
    // No answer: given up by the connection's thread after the login limit.
    EXPECT_TRUE(WaitUntil([&] { return silentLink->GetState() == kKRTStateOnline; }, 5s));
    EXPECT_TRUE(silentLink->WaitForThreadEnd());
    // The silent service got exactly one login and answered none; the count is cleared so a later
    // round starts from zero.
    EXPECT_EQ(silent.CountFrames(kKRTMsgLogin), 1u);
    silent.ClearFrames();
  }
}

TEST(SavedConnections, WrittenWholeForTheOwnerOnly) {
  ControllerHome home(true);
  Controller controller;
  const Bytes records = ConnectionRecord("127.0.0.2", 1, "ann");
  // The bytes are written as given, with no parsing, so the file reads back identical to the
  // record.
  ASSERT_TRUE(controller->WriteSavedConnections(records.data(), records.size()));
  struct stat st{};
  ASSERT_EQ(stat(home.File("rc_connec.krtc").c_str(), &st), 0);
  // Only the owner may read or write it, because the records carry users' passwords.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Bytes back;
  ASSERT_TRUE(ReadWholeFile(home.File("rc_connec.krtc"), back));
  EXPECT_EQ(back, records);
}

// A service heard before its saved connection is read stays one connection.
TEST(SavedConnections, RestoredServiceMergesWithTheDiscoveredOne) {
  ControllerHome home(true);
  Controller controller;
  ASSERT_TRUE(SendDatagram("127.0.0.2", home.UdpPort(), RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4000).get())));
  ASSERT_TRUE(WaitUntil([&] { return controller->GetConnectionCount() == 1; }, 2s));

  const Bytes saved = ConnectionRecord("127.0.0.2", 4000, "ann");
  // The saved record has the same address and port, so it is merged into the existing connection,
  // which takes the saved user, instead of being added beside it.
  controller->RestoreConnections(saved.data(), saved.size());
  ASSERT_EQ(controller->GetConnectionCount(), 1u);
  ConnectionRef connection = Find(controller, "127.0.0.2");
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->GetUser());
  EXPECT_EQ(connection->GetUser()->GetName(), "ann");
  EXPECT_EQ(connection->GetUser()->GetInUse(), 1);
  // The merge keeps the discovered flag; a restored record on its own would set it to 1.
  EXPECT_EQ(connection->GetNotDiscovered(), 0);  // still a discovered service
}

TEST(Discovery, EachServiceAddressMakesOneConnection) {
  ControllerHome home;
  Controller controller;
  const Bytes first = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4001).get());
  const Bytes second = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4002).get());
  // Each service announces three times, so repeats from one address must not add connections.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(SendDatagram("127.0.0.1", home.UdpPort(), first));
    ASSERT_TRUE(SendDatagram("127.0.0.2", home.UdpPort(), second));
  }
  ASSERT_TRUE(WaitUntil([&] { return controller->GetConnectionCount() >= 2; }, 2s));
  // The pause lets any late repeat arrive, so a third entry would show up in the list.
  std::this_thread::sleep_for(100ms);  // the repeats have been handled by now
  std::vector<std::string> addresses = ListedAddresses(controller);
  std::sort(addresses.begin(), addresses.end());
  EXPECT_EQ(addresses, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
  ConnectionRef two = Find(controller, "127.0.0.2");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->GetDaemon()->GetTcpPort(), 4002);
  // A connection found by discovery has no user until one logs in, and stays Online.
  EXPECT_EQ(two->GetNotDiscovered(), 0);
  EXPECT_EQ(two->GetUser(), nullptr);
  EXPECT_EQ(two->GetState(), kKRTStateOnline);
}

// Found by type and bytes: addresses that share bytes or differ in type
// only are told apart, the first listed of an address is the one found, and
// nothing is found once the list has been let go.
TEST(Discovery, ConnectionsAreFoundByTheirWholeAddress) {
  ControllerHome home;
  Controller controller;
  const char* listed[] = {"10.0.0.1", "10.0.0.2", "a00:1::", "fe80::1", "02:00:0a:00:00:01"};
  std::vector<ConnectionRef> made;
  for (const char* address : listed) {
    made.push_back(
        ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(4000).get(), Addr(address).get(), nullptr, 0)));
    ASSERT_TRUE(controller->AppendConnection(made.back().get()));
  }
  const ConnectionRef again =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(4001).get(), Addr("10.0.0.2").get(), nullptr, 0));
  ASSERT_TRUE(controller->AppendConnection(again.get()));
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Find(controller, listed[i]).get(), made[i].get()) << listed[i];
  for (const char* unlisted : {"10.0.0.3", "a00:2::", "0.0.0.0", "fe80::2"})
    EXPECT_FALSE(Find(controller, unlisted)) << unlisted;
  // A null address finds nothing instead of matching an entry.
  EXPECT_EQ(controller->FindConnection(nullptr), nullptr);
  controller->Shutdown();
  // Shutdown empties the list, so even an address that was listed is no longer found.
  EXPECT_FALSE(Find(controller, "10.0.0.1"));
}

TEST(Discovery, MalformedDatagramsMakeNoConnection) {
  ControllerHome home;
  Controller controller;
  const Bytes good = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4003).get());
  // Each copy changes one part of a good frame: bytes 8 and 9 carry the length high byte first, so
  // 0xFF there claims more than was sent and 0 and 4 give less than a header; byte 11 carries the
  // low byte of the type.
  Bytes badMagic = good;
  badMagic[4] = 'X';
  Bytes longerThanSent = good;
  longerThanSent[8] = 0xFF;
  Bytes belowHeader = good;
  belowHeader[8] = 0, belowHeader[9] = 4;
  Bytes otherType = good;
  otherType[11] = uint8_t(kKRTMsgConfiguration & 0xFF);
  // The header is rewritten to the cut size, so the frame itself is well formed and only the
  // record inside is short.
  Bytes cutRecord(good.begin(), good.begin() + 20);
  WriteFrameHeader(cutRecord.data(), kKRTMsgDaemonRecord, uint16_t(cutRecord.size()));
  // A well-formed record of an address, not of a daemon.
  Bytes notADaemon = RecordFrame(kKRTMsgDaemonRecord, Addr("10.1.1.1").get());
  // A valid header on 5000 zero bytes, where no record can be read.
  Bytes tooLarge(5000, 0);
  WriteFrameHeader(tooLarge.data(), kKRTMsgDaemonRecord, uint16_t(tooLarge.size()));
  const Bytes bad[] = {Bytes(5, 0xFF), badMagic, longerThanSent, belowHeader, otherType, cutRecord, notADaemon, tooLarge};
  for (const Bytes& datagram : bad) ASSERT_TRUE(SendDatagram("127.0.0.3", home.UdpPort(), datagram));
  // One listener takes all of them in order: once the good one is in, the
  // bad ones have been handled.
  ASSERT_TRUE(SendDatagram("127.0.0.4", home.UdpPort(), good));
  ASSERT_TRUE(WaitUntil([&] { return controller->GetConnectionCount() >= 1; }, 2s));
  EXPECT_EQ(ListedAddresses(controller), std::vector<std::string>{"127.0.0.4"});
}

TEST(Discovery, AnnouncementsUpToTheLargestDatagramAreFound) {
  ControllerHome home;
  Controller controller;
  // Each user adds a record to the announcement: as many users as one
  // datagram can carry make it far larger than 4 KiB.
  KRTRef<KRTDaemon> crowded = AnnouncedDaemon(4010);
  Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, crowded.get());
  size_t users = 0;
  // Users are added until the frame would pass 65507 bytes; announcement keeps the last size that
  // fit, and users counts the users in it.
  for (;;) {
    crowded->AddUser(new KRTRemoteUser("user" + std::to_string(users), 1, 0, "secret", 0));  // the daemon's
    Bytes larger = RecordFrame(kKRTMsgDaemonRecord, crowded.get());
    if (larger.size() > 65507) break;  // the UDP maximum over IPv4
    announcement.swap(larger);
    ++users;
  }
  // Checks that the loop ran far enough to test a near-maximum datagram.
  ASSERT_GT(users, 700u);
  ASSERT_GT(announcement.size(), 65000u);
  ASSERT_TRUE(SendDatagram("127.0.0.8", home.UdpPort(), announcement));
  ASSERT_TRUE(WaitUntil([&] { return controller->GetConnectionCount() == 1; }, 2s));
  ConnectionRef found = Find(controller, "127.0.0.8");
  ASSERT_TRUE(found);
  // Every user arrives, so the whole datagram was read, not just its first 4 KiB.
  EXPECT_EQ(found->GetDaemon()->GetUserCount(), users);
}

TEST(Discovery, OwnAddressesAreKnownByLoopbackOnly) {
  ControllerHome home;
  Controller controller;
  std::string own;
  // Takes the first IPv4 address of the controller's own interfaces.
  for (const KRTRef<KRTNetIf>& netIf : RemoteControlTestAccess::LocalInterfaces(*controller.get())) {
    for (size_t i = 0; KRTNetAddr* address = netIf->GetAddress(i); ++i) {
      if (address->GetType() == kKRTAddrIPv4 && own.empty()) own = address->ToString(true);
    }
  }
  if (own.empty()) GTEST_SKIP() << "no IPv4 interface";
  const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4004).get());
  // Both datagrams carry the same announcement, but only the one sent from loopback may add a
  // connection; one from an own non-loopback address is dropped.
  ASSERT_TRUE(SendDatagram(own.c_str(), home.UdpPort(), announcement));
  ASSERT_TRUE(SendDatagram("127.0.0.1", home.UdpPort(), announcement));
  ASSERT_TRUE(WaitUntil([&] { return controller->GetConnectionCount() >= 1; }, 2s));
  EXPECT_EQ(ListedAddresses(controller), std::vector<std::string>{"127.0.0.1"});
}

// A datagram from the address of a service entered by hand is dispatched
// (it is heard, no longer "Unknown"), but it stays entered by hand: anyone on
// the LAN can send one from that address.
TEST(Discovery, KnownServiceDatagramsAreDispatchedAndKeepItEnteredByHand) {
  ControllerHome home;
  Controller controller;
  // Entered by hand: known, not yet heard.
  ConnectionRef byHand =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(4005).get(), Addr("127.0.0.5").get(), nullptr, 1));
  ASSERT_TRUE(controller->AppendConnection(byHand.get()));
  // Set Offline first, so the Online checked after the datagram shows that the daemon record
  // raised it.
  byHand->SetState(kKRTStateOffline);
  EXPECT_TRUE(IsUnheardByHand(byHand.get()));
  KRTRef<KRTDaemon> announced = AnnouncedDaemon(4005);
  announced->SetCpuLoad(42);
  ASSERT_TRUE(SendDatagram("127.0.0.5", home.UdpPort(), RecordFrame(kKRTMsgDaemonRecord, announced.get())));
  ASSERT_TRUE(WaitUntil([&] { return byHand->WasHeard(); }, 2s));
  EXPECT_EQ(controller->GetConnectionCount(), 1u);
  // The announced daemon's CPU load is copied into the known connection, which shows the datagram
  // was dispatched to it.
  EXPECT_EQ(byHand->GetDaemon()->GetCpuLoad(), 42);
  EXPECT_EQ(byHand->GetState(), kKRTStateOnline);  // a daemon record raises Offline
  EXPECT_EQ(byHand->GetNotDiscovered(), 1);
  EXPECT_TRUE(IsEnteredByHand(byHand.get()));
  EXPECT_FALSE(IsUnheardByHand(byHand.get()));
  // Any datagram, not only an announcement.
  ASSERT_TRUE(SendDatagram("127.0.0.5", home.UdpPort(), Bytes(kKRTFrameHeaderSize + 4, 0xFF)));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(byHand->GetNotDiscovered(), 1);
}

TEST(Discovery, LinkLocalScopeIsKeptBesideTheAddress) {
  ControllerHome home;
  Controller controller;
  ConnectionRef restored =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(4006).get(), Addr("fe80::1").get(), nullptr, 1));
  ASSERT_TRUE(controller->AppendConnection(restored.get()));
  EXPECT_EQ(ConnectionTestAccess::ScopeId(*restored), 0u);
  const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4006).get());
  // Calls the handler directly with scope id 7, standing in for the interface a link-local
  // datagram came in on.
  controller->HandleDatagram(announcement.data(), announcement.size(), Addr("fe80::1").get(), 7);
  EXPECT_EQ(ConnectionTestAccess::ScopeId(*restored), 7u);
  // The scope is kept beside the address, so the address text does not gain a scope suffix.
  EXPECT_EQ(restored->GetAddress()->ToString(true), "fe80::1");
  // A service first heard on a link-local address gets its scope at once.
  controller->HandleDatagram(announcement.data(), announcement.size(), Addr("fe80::2").get(), 3);
  ConnectionRef discovered = Find(controller, "fe80::2");
  ASSERT_TRUE(discovered);
  EXPECT_EQ(ConnectionTestAccess::ScopeId(*discovered), 3u);
}

TEST(Discovery, ListenersRebindWhenThePortChanges) {
  ControllerHome home;
  Controller controller;
  // FreeUdpPort gives a port nothing else is bound to, so only a rebound listener can receive on
  // it.
  const uint16_t newPort = FreeUdpPort();
  controller->SetUdpListeningPort(newPort);
  const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4007).get());
  // Sent again until a listener has rebound (within about 100 ms plus the old
  // socket's close pause).
  EXPECT_TRUE(WaitUntil(
      [&] {
        // The datagram is sent on every try, because one sent before the rebind finishes is lost.
        SendDatagram("127.0.0.6", newPort, announcement);
        std::this_thread::sleep_for(20ms);
        return controller->GetConnectionCount() == 1;
      },
      3s));
  // The old port must now be closed to the controller, so this announcement adds nothing; the
  // pause lets it arrive if it were heard.
  SendDatagram("127.0.0.7", home.UdpPort(), announcement);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(ListedAddresses(controller), std::vector<std::string>{"127.0.0.6"});
}

bool HasIPv4Interface(const Controller& controller) {
  // True as soon as any interface has an IPv4 address.
  for (const KRTRef<KRTNetIf>& netIf : RemoteControlTestAccess::LocalInterfaces(*controller.get()))
    for (size_t i = 0; KRTNetAddr* address = netIf->GetAddress(i); ++i)
      if (address->GetType() == kKRTAddrIPv4) return true;
  return false;
}

// A socket on the IPv4 wildcard at `port` that shares it with nobody.
int HoldUdpPort(uint16_t port) {
  // No address-reuse option is set, so the controller's bind to the same port fails with
  // EADDRINUSE; on a failed bind the socket is closed and -1 returned.
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One datagram from 127.0.0.9 to the loopback network's broadcast address.
bool BroadcastOnLoopback(uint16_t port, const Bytes& bytes) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  int on = 1;
  // SO_BROADCAST is needed before sending to a broadcast address.
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.9", &from.sin_addr);
  inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);
  to.sin_port = htons(port);
  const bool sent =
      bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
      sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == ssize_t(bytes.size());
  close(fd);
  return sent;
}

TEST(Discovery, AHeldPortIsReportedWithItsReason) {
  ControllerHome home;
  const int held = HoldUdpPort(home.UdpPort());
  ASSERT_GE(held, 0);
  // The controller reports the listen failure while it is being built, so stderr is captured
  // around the construction only.
  testing::internal::CaptureStderr();
  // Held in an optional so it can be destroyed at the end, before the held socket is closed.
  std::optional<Controller> controller;
  controller.emplace();
  const std::string said = testing::internal::GetCapturedStderr();
  const ListenFailure failure = (*controller)->GetListenFailure();
  EXPECT_EQ(failure.error, EADDRINUSE);
  EXPECT_EQ(failure.port, home.UdpPort());
  const std::string text = FormatListenFailure(failure);
  EXPECT_NE(text.find("UDP port " + std::to_string(home.UdpPort())), std::string::npos) << text;
  EXPECT_NE(text.find(std::strerror(EADDRINUSE)), std::string::npos) << text;
  // The text printed at start is the same text FormatListenFailure builds.
  EXPECT_NE(said.find(text), std::string::npos) << said;

  // Listening on a free port clears it.
  (*controller)->SetUdpListeningPort(FreeUdpPort());
  EXPECT_TRUE(WaitUntil([&] { return (*controller)->GetListenFailure().error == 0; }, 3s));
  controller.reset();
  close(held);
}

TEST(Discovery, TwoControllersOnOneMachineBothHearBroadcasts) {
  ControllerHome home;
  Controller first;
  Controller second;
  // Without an IPv4 interface there is no wildcard listener to receive broadcasts, so the test
  // cannot run.
  if (!HasIPv4Interface(first)) GTEST_SKIP() << "no IPv4 interface: no wildcard listener";
  EXPECT_EQ(first->GetListenFailure().error, 0);
  EXPECT_EQ(second->GetListenFailure().error, 0);
  const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4012).get());
  // Broadcasts are repeated until both controllers have heard one, because both share the port and
  // each must receive its own copy.
  EXPECT_TRUE(WaitUntil(
      [&] {
        BroadcastOnLoopback(home.UdpPort(), announcement);
        std::this_thread::sleep_for(20ms);
        return first->GetConnectionCount() == 1 && second->GetConnectionCount() == 1;
      },
      3s));
  EXPECT_EQ(ListedAddresses(first), std::vector<std::string>{"127.0.0.9"});
  EXPECT_EQ(ListedAddresses(second), std::vector<std::string>{"127.0.0.9"});
}

// How often the process's listener threads have given up the processor to wait.
long ListenerWaits() {
  // Reads each thread's name from /proc/self/task and sums the voluntary context switches of the
  // threads named krt-listen.
  long waits = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "krt-listen") continue;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) waits += std::stol(line.substr(24));
  }
  return waits;
}

TEST(Discovery, ListenersSleepUntilADatagramComes) {
  ControllerHome home;
  Controller controller;
  // Up and waiting: a datagram is handled, and then nothing wakes them.
  const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4007).get());
  ASSERT_TRUE(WaitUntil(
      [&] {
        SendDatagram("127.0.0.6", home.UdpPort(), announcement);
        std::this_thread::sleep_for(20ms);
        return controller->GetConnectionCount() == 1;
      },
      3s));
  // The pause lets the wakes from handling the datagrams settle before counting starts.
  std::this_thread::sleep_for(100ms);
  const long before = ListenerWaits();
  std::this_thread::sleep_for(1s);
  // A listener that polled on a timer would switch many times a second; at most one wake is
  // allowed in this idle second.
  EXPECT_LE(ListenerWaits() - before, 1) << "a listener woke without a datagram";
}

TEST(Shutdown, WithoutConnectionsEndsTheListeners) {
  ControllerHome home;
  auto link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
  // The listener threads hold references of their own, so the count is at least 2 while they run.
  EXPECT_GE(link->GetRefCount(), 2);  // the listeners hold it
  const auto start = std::chrono::steady_clock::now();
  link->Shutdown();
  // Shutdown must end the listeners within kListenerEndLimit, not wait for a datagram or a
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, KRTRemoteControl::kListenerEndLimit);
  // The listeners dropped their references, leaving only this test's.
  EXPECT_EQ(link->GetRefCount(), 1);
  EXPECT_FALSE(link->IsRunning());
  // Nothing is added once the list has been emptied.
  ConnectionRef late =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(1).get(), Addr("127.0.0.9").get(), nullptr, 0));
  // AppendConnection refuses once the link is shut down, so a late connection cannot land in the
  // emptied list.
  EXPECT_FALSE(link->AppendConnection(late.get()));
  EXPECT_EQ(link->GetConnectionCount(), 0u);
}

}  // namespace
}  // namespace remote_control_net_test
