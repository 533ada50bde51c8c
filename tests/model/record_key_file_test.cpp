// record.key: whether it is used, and if not, why, in words that never quote
// the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "model/RecordCipher.h"
#include "model/RecordKeyFile.h"
#include "support/ModelFileSeams.h"
#include "support/TempHome.h"

namespace {

// 32 hexadecimal digits; the cases below shorten, lengthen or spoil this text.
const char kKey[] = "000102030405060708090A0B0C0D0E0F";

class RecordKeyFileTest : public testing::Test {
 protected:
  // The key is read once until reloaded, so each test starts and ends with a fresh read rather
  // than one left by another test.
  void SetUp() override { ModelFileTestAccess::ReloadRecordKey(); }
  void TearDown() override { ModelFileTestAccess::ReloadRecordKey(); }

  RecordKeyCheck Write(const std::string& text, mode_t mode) {
    unlink(path.c_str());  // the last one may be read-only
    std::ofstream(path, std::ios::binary) << text;
    // The mode is set after writing, so the file is first created with the default mode and only
    // then given the case's mode.
    chmod(path.c_str(), mode);
    return CheckRecordKeyFile(path, key);
  }

  // Declared before path so the temporary home already exists when RecordKeyFilePath() is called
  // to initialise path.
  TempHome home;
  const std::string path = RecordKeyFilePath();
  // Filled by CheckRecordKeyFile when a file is checked.
  uint8_t key[16] = {};
};

TEST_F(RecordKeyFileTest, StateByContentsAndMode) {
  struct Case {
    std::string text;
    mode_t mode;
    RecordKeyState state;
    const char* reason;  // a part of it
  };
  const std::string key = kKey;
  // A trailing space with CR LF, and the read-only mode 0400, are still accepted. Any group or
  // other permission bit gives kOpenToOthers. 31, 33 or no digits give kWrongLength, and 32
  // characters with a non-hex digit give kNotHex.
  const Case cases[] = {
      {key + "\n", 0600, RecordKeyState::kUsed, ""},
      {key + " \r\n", 0400, RecordKeyState::kUsed, ""},
      {key + "\n", 0644, RecordKeyState::kOpenToOthers, "its mode is 0644, it must be 0600"},
      {key + "\n", 0620, RecordKeyState::kOpenToOthers, "its mode is 0620"},
      {key.substr(0, 31) + "\n", 0600, RecordKeyState::kWrongLength, "not 32 hexadecimal digits long"},
      {key + "0\n", 0600, RecordKeyState::kWrongLength, "not 32 hexadecimal digits long"},
      {"", 0600, RecordKeyState::kWrongLength, "not 32 hexadecimal digits long"},
      {key.substr(0, 30) + "0g\n", 0600, RecordKeyState::kNotHex, "not hexadecimal digits"},
  };
  for (const Case& c : cases) {
    const RecordKeyCheck check = Write(c.text, c.mode);
    EXPECT_EQ(check.state, c.state) << c.text;
    const std::string reason = RecordKeyIgnoredReason(check);
    // c.reason is only a part of the reason; the empty part given for kUsed always matches, and
    // the next check requires the whole reason to be empty then.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.empty(), c.state == RecordKeyState::kUsed) << c.text;
    // The test key contains 0A0B0C, so finding it would mean the reason quotes the file.
    EXPECT_EQ(reason.find("0A0B0C"), std::string::npos) << "the key stays out: " << reason;
  }
}

TEST_F(RecordKeyFileTest, ALinkAFolderAndNoFile) {
  EXPECT_EQ(CheckRecordKeyFile(path, key).state, RecordKeyState::kAbsent);
  // A missing file is not reported as ignored.
  EXPECT_EQ(RecordKeyIgnoredReason(CheckRecordKeyFile(path, key)), "");

  const std::string target = path + ".real";
  std::ofstream(target) << kKey << "\n";
  chmod(target.c_str(), 0600);
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  // The link points at a valid 0600 key file and is still refused.
  EXPECT_EQ(CheckRecordKeyFile(path, key).state, RecordKeyState::kLink);
  EXPECT_EQ(RecordKeyIgnoredReason(CheckRecordKeyFile(path, key)), "it is a symbolic link");

  // unlink removes the link itself and leaves the target, so a folder can take the link's place.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(CheckRecordKeyFile(path, key).state, RecordKeyState::kNotAFile);
}

// What the cipher uses is what the program reports, read once until reloaded.
TEST_F(RecordKeyFileTest, CurrentCheckFollowsTheKeyInUse) {
  Write(std::string(kKey) + "\n", 0644);
  EXPECT_EQ(CurrentRecordKeyCheck().state, RecordKeyState::kOpenToOthers);
  // The check also records the mode it found.
  EXPECT_EQ(CurrentRecordKeyCheck().mode, 0644u);
  chmod(path.c_str(), 0600);
  // The change of mode is not seen until the key is reloaded.
  EXPECT_EQ(CurrentRecordKeyCheck().state, RecordKeyState::kOpenToOthers) << "read once";
  ModelFileTestAccess::ReloadRecordKey();
  EXPECT_EQ(CurrentRecordKeyCheck().state, RecordKeyState::kUsed);
}

}  // namespace
