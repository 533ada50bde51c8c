// The user database file: the exact bytes of an export, reading back, and
// the hostile files an import meets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "model/KRTDaemon.h"
#include "model/RecordCipher.h"
#include "prefs/UserDatabaseFile.h"
#include "support/GoldenFrames.h"
#include "support/ModelFileSeams.h"
#include "support/TempHome.h"
#include "support/UserRecords.h"

namespace user_database_file_test {
namespace {

using UserRef = KRTRef<KRTRemoteUser>;

// Wraps the new user in a UserRef through Adopt. inUse defaults to 0, so only the round-trip test
// builds a user that is in use.
UserRef User(const char* name, int32_t role, uint8_t isPrivate, const char* password, uint8_t inUse = 0) {
  return UserRef::Adopt(new KRTRemoteUser(name, role, isPrivate, password, inUse));
}

// Appends each record's bytes through the Bytes call operator, in the order given, and flattens
// them. The expected export bytes and the import inputs are built this way, so the same encoding
// is used on both sides.
std::vector<uint8_t> Records(std::initializer_list<Bytes> users) {
  Bytes all;
  for (const Bytes& user : users) all(user);
  return all.Vector();
}

// Keeps list order, so a comparison with an expected vector checks both which users are present
// and where they sit.
std::vector<std::string> Names(const UserList& users) {
  std::vector<std::string> names;
  for (const UserRef& user : users) names.push_back(user->GetName());
  return names;
}

// A room well above every list here, so the settings-message limit never cuts an import except in
// the test that passes 5 instead.
constexpr size_t kRoom = 777;

class UserDatabaseFileTest : public ::testing::Test {
 protected:
  // Runs before every test, so each test encodes with the key as this fixture's fresh home leaves
  // it.
  void SetUp() override { ModelFileTestAccess::ReloadRecordKey(); }  // no key file here: the built-in key
  std::string Path(const char* name) const { return home.Path() + "/" + name; }
  // Reads the file as raw bytes; the failed-export test uses it to show the earlier file is
  // untouched.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Every path from Path lies inside this per-test folder.
  TempHome home;
};

TEST_F(UserDatabaseFileTest, ExportWritesTheModelsUsersSortedBackToBack) {
  KRTRef<KRTDaemon> model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  // A model without users exports zero bytes, not an empty header.
  EXPECT_TRUE(GatherUserRecords(*model).empty());
  model->AddUser(new KRTRemoteUser("zoe", 2, 1, "zpw", 0));
  model->AddUser(new KRTRemoteUser("amy", 0, 0, "apw", 0));
  model->AddUser(new KRTRemoteUser("bob", 2, 0, "bpw", 0));

  // The users are added as zoe, amy, bob but come out as amy, bob, zoe. A model user's fields
  // (name, role, private, password, inUse) appear in golden::User as name, role, private, inUse,
  // password.
  const std::vector<uint8_t> records = GatherUserRecords(*model);
  EXPECT_EQ(records, Records({golden::User("amy", 0, 0, 0, "apw"), golden::User("bob", 2, 0, 0, "bpw"),
                              golden::User("zoe", 2, 1, 0, "zpw")}));
  EXPECT_EQ(model->GetUser(0)->GetName(), "amy");  // the model's list is sorted too

  const std::string path = Path("users.krtu");
  ASSERT_TRUE(WriteUserDatabase(path, records));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Three records of 84 bytes each, back to back, with nothing before or between them: 252 bytes.
  EXPECT_EQ(st.st_size, 3 * 84);
}

TEST_F(UserDatabaseFileTest, RoundTripKeepsEveryFieldAndTheFileOrder) {
  UserList exported;
  exported.push_back(User("b-admin", 0, 0, "p1"));
  exported.push_back(User("a-guest", 3, 1, "p2", 1));  // in use: comes back so
  std::vector<uint8_t> bytes = EncodeUserRecords(exported);
  // Two 84-byte records make 168 bytes.
  ASSERT_EQ(bytes.size(), 168u);

  UserList before;
  before.push_back(User("old", 1, 0, "x"));
  // With no login user, nothing of `before` survives: "old" is gone. The result keeps the file's
  // order (b-admin before a-guest) and is not sorted.
  const UserImport imported = ImportUserRecords(bytes, nullptr, before, kRoom);
  EXPECT_EQ(imported.skipped, 0u);
  EXPECT_EQ(imported.read, 2u);
  const UserList& page = imported.users;
  ASSERT_EQ(Names(page), (std::vector<std::string>{"b-admin", "a-guest"}));
  EXPECT_EQ(page[1]->GetRole(), 3);
  EXPECT_EQ(page[1]->GetPrivate(), 1);
  EXPECT_EQ(page[1]->GetPassword(), "p2");
  EXPECT_EQ(page[1]->GetInUse(), 1);
}

TEST_F(UserDatabaseFileTest, TheLoginUserStaysAndWinsOverTheFile) {
  UserList before;
  before.push_back(User("bob", 2, 0, "mine"));
  before.push_back(User("amy", 0, 0, "old"));
  const std::vector<uint8_t> bytes =
      Records({golden::User("amy", 0, 0, 0, "apw"), golden::User("bob", 2, 0, 0, "file"),
               golden::User("amy", 1, 0, 0, "again"), golden::User("cy", 1, 1, 0, "cpw")});
  const std::string login = "bob";
  // The login user bob is taken from `before` with its own password, and the file's bob is
  // dropped. Every other user comes from the file only, so amy's "old" password is replaced by
  // "apw", and the second amy is ignored.
  const UserImport imported = ImportUserRecords(bytes, &login, before, kRoom);
  EXPECT_EQ(imported.skipped, 0u);  // doubles are dropped, not counted
  const UserList& page = imported.users;
  ASSERT_EQ(Names(page), (std::vector<std::string>{"bob", "amy", "cy"}));
  EXPECT_EQ(page[0]->GetPassword(), "mine");
  EXPECT_EQ(page[1]->GetPassword(), "apw");  // the first of a name wins
}

TEST_F(UserDatabaseFileTest, StrayAndCutBytesAreSkipped) {
  const Bytes a = golden::User("amy", 0, 0, 0, "apw"), b = golden::User("bob", 1, 0, 0, "bpw");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"one stray byte in front", Bytes{0x00}(a)(b).Vector(), {"amy", "bob"}},
      {"three stray bytes behind", Bytes(a)(b)({0x7F, 0x16, 0x00}).Vector(), {"amy", "bob"}},
      {"a foreign record between", Bytes(a)(golden::IPv4(10, 0, 0, 1))(b).Vector(), {"amy", "bob"}},
      {"the last record cut", Bytes(a)(golden::Header(22).Zeros(40)).Vector(), {"amy"}},
      {"a lone header", golden::Header(22).Vector(), {}},
      {"nothing", {}, {}},
  };
  // Each case starts from a list holding "old"; the expected names show that none of it carries
  // into the result.
  for (const Case& c : cases) {
    UserList before;
    before.push_back(User("old", 1, 0, "x"));
    const UserImport imported = ImportUserRecords(c.bytes, nullptr, before, kRoom);
    // Stray bytes, foreign records and a record cut short (a header followed by 40 zeros, short of
    // 84 bytes) are passed over silently. They are never counted as skipped users.
    EXPECT_EQ(imported.skipped, 0u) << c.what;
    EXPECT_EQ(imported.read, c.names.size()) << c.what;  // none read: the page keeps its list
    EXPECT_EQ(Names(imported.users), c.names) << c.what;
  }
}

TEST_F(UserDatabaseFileTest, UnusableUsersAreSkippedAndCounted) {
  Bytes file;
  file(golden::User("", 1, 1, 0, "pw"));       // no name
  file(golden::User("nopass", 1, 1, 0, ""));   // no password
  file(golden::User("role4", 4, 1, 0, "pw"));  // no such type
  for (int i = 0; i < 11; ++i) file(golden::User(("pub" + std::to_string(i)).c_str(), 2, 0, 0, "pw"));
  file(golden::User("private", 2, 1, 0, "pw"));  // private users have no limit
  UserList before;
  before.push_back(User("admin", 0, 0, "a"));  // the public login user counts
  const std::string login = "admin";
  const UserImport imported = ImportUserRecords(file.Vector(), &login, before, kRoom);
  // admin is the public login user and takes one of the 10 public places, so only pub0 to pub8
  // fit. pub9 and pub10 join the three unusable records as skipped.
  EXPECT_EQ(imported.skipped, 5u);  // 3 unusable, pub9 and pub10
  const UserList& page = imported.users;
  // admin, nine public users and private make 11. page[9] is pub8, because admin sits at index 0.
  EXPECT_EQ(page.size(), 11u);
  EXPECT_EQ(page.back()->GetName(), "private");
  EXPECT_EQ(page[9]->GetName(), "pub8");
  EXPECT_EQ(SkippedUsersText(5),
            "5 users were not imported:\nno name or password, an unknown type,\nor more than 10 public users.");
}

TEST_F(UserDatabaseFileTest, ReadingAFile) {
  // Starting from one byte shows that a successful read of an empty file replaces the vector's
  // contents rather than adding to them.
  std::vector<uint8_t> bytes{1};
  std::ofstream(Path("empty.krtu")).close();
  EXPECT_EQ(ReadUserDatabase(Path("empty.krtu"), bytes).status, FileReadStatus::kRead);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ImportQuestion(nullptr),
            "Do you really want to import user database?\nAll existing users will be deleted.");
  const std::string login = "bob";
  EXPECT_EQ(ImportQuestion(&login),
            "Do you really want to import user database?\nAll existing users (except bob) will be deleted.");
}

// Only a regular file is read, and nothing waits: a FIFO without a writer,
// a device or a folder is refused with a message, as is a file that is not
// there or may not be read.
TEST_F(UserDatabaseFileTest, WhatCannotBeReadIsToldAndNeverWaitedFor) {
  ASSERT_EQ(mkfifo(Path("fifo.krtu").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder.krtu").c_str(), 0700), 0);
  // A link to /dev/null reaches a device without creating one. The status check then shows that
  // the link is followed and the device is refused.
  ASSERT_EQ(symlink("/dev/null", Path("device.krtu").c_str()), 0);
  std::ofstream(Path("locked.krtu")) << "x";
  chmod(Path("locked.krtu").c_str(), 0);
  // A process with effective user id 0 can read a file whose mode is 0, so the permission case
  // cannot fail there and is skipped.
  const bool privileged = geteuid() == 0;  // reads what it may not
  const struct {
    const char* name;
    FileReadStatus status;
    const char* reason;
  } cases[] = {
      {"fifo.krtu", FileReadStatus::kNotRegular, "it is not a regular file."},
      {"folder.krtu", FileReadStatus::kNotRegular, "it is not a regular file."},
      {"device.krtu", FileReadStatus::kNotRegular, "it is not a regular file."},
      {"missing.krtu", FileReadStatus::kUnreadable, "No such file or directory"},
      {"locked.krtu", FileReadStatus::kUnreadable, "Permission denied"},
  };
  for (const auto& c : cases) {
    if (privileged && c.status == FileReadStatus::kUnreadable && std::string(c.name) == "locked.krtu") continue;
    // Pre-filled so each failing read must be seen to leave the vector empty.
    std::vector<uint8_t> bytes{1};
    const FileReadResult read = ReadUserDatabase(Path(c.name), bytes);
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_TRUE(bytes.empty()) << c.name;
    EXPECT_EQ(UserFileUnreadText(Path(c.name), read),
              "'" + Path(c.name) + "'\ncould not be read:\n" + c.reason + "\n\nThe user list has not been changed.")
        << c.name;
  }
}

// A file far beyond what one settings message carries (1.25 million users,
// 105 MB) is refused by its size: not a byte is read or held. One at the
// limit is read.
TEST_F(UserDatabaseFileTest, AHugeFileIsRefusedUnread) {
  const std::vector<uint8_t> record = golden::User("u", 1, 1, 0, "pw").Vector();
  std::vector<uint8_t> chunk;
  // 10,000 records per chunk times 125 writes gives 1,250,000 records of 84 bytes: 105,000,000
  // bytes.
  for (int i = 0; i < 10000; ++i) chunk.insert(chunk.end(), record.begin(), record.end());
  {
    std::ofstream huge(Path("huge.krtu"), std::ios::binary);
    for (int i = 0; i < 125; ++i)
      huge.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
  }
  std::vector<uint8_t> bytes;
  const FileReadResult read = ReadUserDatabase(Path("huge.krtu"), bytes);
  EXPECT_EQ(read.status, FileReadStatus::kTooLarge);
  // Zero capacity shows that no buffer was reserved for the file, not just that it was emptied
  // afterwards.
  EXPECT_EQ(bytes.capacity(), 0u);
  EXPECT_EQ(
      UserFileUnreadText(Path("huge.krtu"), read),
      "'" + Path("huge.krtu") +
          "'\nis too large for a user database\n(more than 131072 bytes).\n\nThe user list has not been changed.");

  // Writes the first kUserFileLimit bytes of the chunk, so the file's size equals the limit
  // exactly; the read must accept it whole.
  std::ofstream(Path("limit.krtu"), std::ios::binary)
      .write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(kUserFileLimit));
  EXPECT_EQ(ReadUserDatabase(Path("limit.krtu"), bytes).status, FileReadStatus::kRead);
  EXPECT_EQ(bytes.size(), kUserFileLimit);
}

// A file without a user to import changes nothing and says why: records of
// another kind (a configuration file picked in error), users that all had
// to be skipped, or nothing at all.
TEST_F(UserDatabaseFileTest, NothingToImportIsTold) {
  const std::string path = Path("x.krtu");
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {"records of another kind", Bytes(golden::IPv4(10, 0, 0, 1))(golden::IPv4(10, 0, 0, 2)).Vector(),
       "'" + path + "'\nis no user database:\nit holds records of another kind."},
      {"only unusable users", Bytes(golden::User("", 1, 1, 0, "pw"))(golden::User("x", 1, 1, 0, "")).Vector(),
       "'" + path +
           "'\nholds no user that could be imported:\n2 users were skipped (no name or password,\nan unknown "
           "type, or more than 10 public users)."},
      {"random bytes", Bytes({0x13, 0x7F, 0x00, 0x42, 0x99}).Vector(), "'" + path + "'\nholds no user record."},
      {"an empty file", {}, "'" + path + "'\nholds no user record."},
  };
  for (const auto& c : cases) {
    // The kept user in `before` is not counted in `read`, which counts only users taken from the
    // file.
    const UserImport imported = ImportUserRecords(c.bytes, nullptr, {User("kept", 0, 0, "pw")}, kRoom);
    EXPECT_EQ(imported.read, 0u) << c.what;
    EXPECT_EQ(NothingImportedText(path, imported), c.text + "\n\nThe user list has not been changed.") << c.what;
  }
}

// The list never holds more users than the settings message carries: the
// rest of the file is counted and told.
TEST_F(UserDatabaseFileTest, ImportStopsAtTheRoomOfTheSettingsMessage) {
  Bytes file;
  for (int i = 0; i < 10; ++i) file(golden::User(("p" + std::to_string(i)).c_str(), 1, 1, 0, "pw"));
  file(golden::User("", 1, 1, 0, "pw"));  // skipped before the room counts
  const std::string login = "admin";
  // The room is 5 and admin, the login user, takes one place, so p0 to p3 fill it. p4 to p9 are
  // six users beyond the room, and the nameless record is counted as skipped rather than beyond
  // the room.
  const UserImport imported = ImportUserRecords(file.Vector(), &login, {User("admin", 0, 1, "a")}, 5);
  EXPECT_EQ(Names(imported.users), (std::vector<std::string>{"admin", "p0", "p1", "p2", "p3"}));
  EXPECT_EQ(imported.beyondRoom, 6u);
  EXPECT_EQ(ImportNotesText(imported, 5),
            "1 user was not imported:\nno name or password, an unknown type,\nor more than 10 public users."
            "\n\n6 users were not imported:\nat most 5 users fit into\nthe service's settings.");
  // With the large room nothing is beyond it, so the notes reduce to the skipped-user text alone.
  EXPECT_EQ(ImportNotesText(ImportUserRecords(file.Vector(), &login, {}, kRoom), kRoom), SkippedUsersText(1));
}

TEST_F(UserDatabaseFileTest, AFailedExportKeepsTheOldFile) {
  const std::string path = Path("users.krtu");
  std::ofstream(path, std::ios::binary) << "old";
  UserList users;
  for (int i = 0; i < 3; ++i) users.push_back(User(("u" + std::to_string(i)).c_str(), 1, 0, "pw"));

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it makes
  // the write fail with an error instead, which WriteUserDatabase must report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 100 bytes is short of the 252 that three records need, so the export runs out partway.
  small.rlim_cur = 100;  // less than three records
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteUserDatabase(path, EncodeUserRecords(users));
  // The limit and the handler are restored before any expectation runs, so a failing check cannot
  // leave the test process capped.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  // The old bytes survive, so the export does not truncate the target before its own write has
  // succeeded.
  EXPECT_EQ(Contents(path), "old");
}

}  // namespace
}  // namespace user_database_file_test
