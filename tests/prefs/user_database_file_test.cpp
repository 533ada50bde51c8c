// The user database file: the exact bytes of an export, reading back, and
// the hostile files an import meets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "model/KRTDaemon.h"
#include "model/RecordCipher.h"
#include "prefs/UserDatabaseFile.h"
#include "support/GoldenFrames.h"
#include "support/TempHome.h"

namespace {

using UserRef = KRTRef<KRTRemoteUser>;

UserRef User(const char* name, int32_t role, uint8_t isPrivate, const char* password, uint8_t inUse = 0) {
  return UserRef::Adopt(new KRTRemoteUser(name, role, isPrivate, password, inUse));
}

std::vector<uint8_t> Records(std::initializer_list<Bytes> users) {
  Bytes all;
  for (const Bytes& user : users) all(user);
  return all.Vector();
}

std::vector<std::string> Names(const UserList& users) {
  std::vector<std::string> names;
  for (const UserRef& user : users) names.push_back(user->GetName());
  return names;
}

class UserDatabaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ReloadRecordKey(); }  // no key file here: the built-in key
  std::string Path(const char* name) const { return home.Path() + "/" + name; }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempHome home;
};

TEST_F(UserDatabaseFileTest, ExportWritesTheModelsUsersSortedBackToBack) {
  KRTRef<KRTDaemon> model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  EXPECT_TRUE(GatherUserRecords(*model).empty());
  model->AddUser(new KRTRemoteUser("zoe", 2, 1, "zpw", 0));
  model->AddUser(new KRTRemoteUser("amy", 0, 0, "apw", 0));
  model->AddUser(new KRTRemoteUser("bob", 2, 0, "bpw", 0));

  const std::vector<uint8_t> records = GatherUserRecords(*model);
  EXPECT_EQ(records, Records({golden::User("amy", 0, 0, 0, "apw"), golden::User("bob", 2, 0, 0, "bpw"),
                              golden::User("zoe", 2, 1, 0, "zpw")}));
  EXPECT_EQ(model->GetUser(0)->GetName(), "amy");  // the model's list is sorted too

  const std::string path = Path("users.krtu");
  ASSERT_TRUE(WriteUserDatabase(path, records));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 3 * 84);
}

TEST_F(UserDatabaseFileTest, RoundTripKeepsEveryFieldAndTheFileOrder) {
  UserList exported;
  exported.push_back(User("b-admin", 0, 0, "p1"));
  exported.push_back(User("a-guest", 3, 1, "p2", 1));  // in use: comes back so
  std::vector<uint8_t> bytes = EncodeUserRecords(exported);
  ASSERT_EQ(bytes.size(), 168u);

  UserList page;
  page.push_back(User("old", 1, 0, "x"));
  EXPECT_EQ(ImportUserRecords(bytes, nullptr, page), 0u);
  ASSERT_EQ(Names(page), (std::vector<std::string>{"b-admin", "a-guest"}));
  EXPECT_EQ(page[1]->GetRole(), 3);
  EXPECT_EQ(page[1]->GetPrivate(), 1);
  EXPECT_EQ(page[1]->GetPassword(), "p2");
  EXPECT_EQ(page[1]->GetInUse(), 1);
}

TEST_F(UserDatabaseFileTest, TheLoginUserStaysAndWinsOverTheFile) {
  UserList page;
  page.push_back(User("bob", 2, 0, "mine"));
  page.push_back(User("amy", 0, 0, "old"));
  const std::vector<uint8_t> bytes =
      Records({golden::User("amy", 0, 0, 0, "apw"), golden::User("bob", 2, 0, 0, "file"),
               golden::User("amy", 1, 0, 0, "again"), golden::User("cy", 1, 1, 0, "cpw")});
  const std::string login = "bob";
  EXPECT_EQ(ImportUserRecords(bytes, &login, page), 0u);  // doubles are dropped, not counted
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
  for (const Case& c : cases) {
    UserList page;
    page.push_back(User("old", 1, 0, "x"));
    EXPECT_EQ(ImportUserRecords(c.bytes, nullptr, page), 0u) << c.what;
    EXPECT_EQ(Names(page), c.names) << c.what;
  }
}

TEST_F(UserDatabaseFileTest, UnusableUsersAreSkippedAndCounted) {
  Bytes file;
  file(golden::User("", 1, 1, 0, "pw"));       // no name
  file(golden::User("nopass", 1, 1, 0, ""));   // no password
  file(golden::User("role4", 4, 1, 0, "pw"));  // no such type
  for (int i = 0; i < 11; ++i) file(golden::User(("pub" + std::to_string(i)).c_str(), 2, 0, 0, "pw"));
  file(golden::User("private", 2, 1, 0, "pw"));  // private users have no limit
  UserList page;
  page.push_back(User("admin", 0, 0, "a"));  // the public login user counts
  const std::string login = "admin";
  EXPECT_EQ(ImportUserRecords(file.Vector(), &login, page), 5u);  // 3 unusable, pub9 and pub10
  EXPECT_EQ(page.size(), 11u);
  EXPECT_EQ(page.back()->GetName(), "private");
  EXPECT_EQ(page[9]->GetName(), "pub8");
  EXPECT_EQ(SkippedUsersText(5),
            "5 users were not imported:\nno name or password, an unknown type,\nor more than 10 public users.");
}

TEST_F(UserDatabaseFileTest, ReadingAFile) {
  std::vector<uint8_t> bytes{1};
  std::ofstream(Path("empty.krtu")).close();
  EXPECT_TRUE(ReadUserDatabase(Path("empty.krtu"), bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadUserDatabase(Path("missing.krtu"), bytes));
  EXPECT_FALSE(ReadUserDatabase(home.Path(), bytes));  // a folder
  EXPECT_EQ(ImportQuestion(nullptr),
            "Do you really want to import user database?\nAll existing users will be deleted.");
  const std::string login = "bob";
  EXPECT_EQ(ImportQuestion(&login),
            "Do you really want to import user database?\nAll existing users (except bob) will be deleted.");
}

TEST_F(UserDatabaseFileTest, AFailedExportKeepsTheOldFile) {
  const std::string path = Path("users.krtu");
  std::ofstream(path, std::ios::binary) << "old";
  UserList users;
  for (int i = 0; i < 3; ++i) users.push_back(User(("u" + std::to_string(i)).c_str(), 1, 0, "pw"));

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;  // less than three records
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteUserDatabase(path, EncodeUserRecords(users));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path), "old");
}

}  // namespace
