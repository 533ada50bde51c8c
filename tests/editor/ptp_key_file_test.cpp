/*
 * Tests the PTP key file text and the writing of it. FormatPtpKeyFile turns an SSP, four IDs and
 * four 64-digit hex keys into one "SSP; ID; key" line per key in lower case, or into a refusal
 * naming the first bad key. WritePtpKeyFile writes that text and leaves the existing file and its
 * folder unchanged on a refusal or a failed write. The write tests run in a temporary home and
 * list the folder afterwards to show that no temporary file remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/PtpKeyFile.h"
#include "model/AppFolders.h"
#include "support/TempHome.h"

namespace {

// Four valid 64-digit keys; kKey2 and kKey4 hold upper-case digits, which the text gives in lower
// case.
const std::string kKey1 = std::string(62, '0') + "01";
const std::string kKey2 = "ABCDEF" + std::string(58, '9');
const std::string kKey3 = std::string(64, 'e');
const std::string kKey4 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

}  // namespace

TEST(PtpKeyFile, GoldenTexts) {
  struct Row {
    const char* name;
    std::string ssp;
    std::array<std::string, 4> ids;
    std::string expected;
  };
  const Row rows[] = {
      {"plain",
       "0",
       {"1", "2", "3", "4"},
       "0; 1; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "0; 2; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "0; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "0; 4; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
      {"empty SSP and ID, leading zeros kept",
       "",
       {"", "007", "3", "4294967295"},
       "; ; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "; 007; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "; 4294967295; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
      {"pasted separators and lines",
       "25\n5",
       {"1; 9", "2\r\n", " 3", "4"},
       "255; 19; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "255; 2; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "255; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "255; 4; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Line breaks, semicolons and spaces pasted into the SSP or an ID are dropped, while leading
    // zeros and empty values stay as typed.
    const PtpKeyFileText file = FormatPtpKeyFile(row.ssp, row.ids, {kKey1, kKey2, kKey3, kKey4});
    EXPECT_FALSE(file.refusal);
    EXPECT_EQ(file.text, row.expected);
  }
}

TEST(PtpKeyFile, KeysTheDialogWouldRefuseGiveNoText) {
  // Key 3 is too short and key 4 is empty; the refusal names only the first, with the label the
  // dialog shows.
  const PtpKeyFileText file = FormatPtpKeyFile("0", {"1", "2", "3", "4"}, {kKey1, kKey2, "abc", ""});
  ASSERT_TRUE(file.refusal);
  EXPECT_EQ(file.refusal->kind, FailureKind::kInvalidValue);
  EXPECT_EQ(file.refusal->label, "Key #3:");
  EXPECT_EQ(file.refusal->value, "abc");
  EXPECT_TRUE(file.text.empty());
}

// Writes into a TempHome and compares the file contents and the folder listing afterwards.
class PtpKeyFileWriteTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return home.Path() + "/" + name; }

  static std::string Contents(const std::string& path) {
    std::vector<uint8_t> data;
    ReadWholeFile(path, data);
    return std::string(data.begin(), data.end());
  }

  // The names in a folder, so that a left-over temporary shows.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempHome home;
  const std::array<std::string, 4> ids{"1", "2", "3", "4"};
  const std::array<std::string, 4> keys{kKey1, kKey2, kKey3, kKey4};
};

TEST_F(PtpKeyFileWriteTest, WrittenWholeForItsOwnerOnly) {
  const std::string path = Path("keys.txt");
  // An existing, world-readable file is replaced: its whole contents change and its mode narrows
  // to 0600.
  std::ofstream(path) << "old";
  chmod(path.c_str(), 0644);
  const PtpKeyFileSave save = WritePtpKeyFile(path, "0", ids, keys);
  EXPECT_FALSE(save.refusal);
  EXPECT_EQ(save.error, "");
  EXPECT_EQ(Contents(path), FormatPtpKeyFile("0", ids, keys).text);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(home.Path()), std::vector<std::string>{"keys.txt"});
}

TEST_F(PtpKeyFileWriteTest, AShortKeyWritesNothing) {
  const std::string path = Path("keys.txt");
  std::ofstream(path) << "old";
  // Key 2 without its first digit is refused before anything is written, so the old text stays.
  const PtpKeyFileSave save = WritePtpKeyFile(path, "0", ids, {kKey1, kKey2.substr(1), kKey3, kKey4});
  ASSERT_TRUE(save.refusal);
  EXPECT_EQ(save.refusal->label, "Key #2:");
  EXPECT_EQ(Contents(path), "old");
  // A refused key creates no new file either, as the listing shows.
  EXPECT_TRUE(WritePtpKeyFile(Path("new.txt"), "0", ids, {"", kKey2, kKey3, kKey4}).refusal);
  EXPECT_EQ(Names(home.Path()), std::vector<std::string>{"keys.txt"});
}

TEST_F(PtpKeyFileWriteTest, AFailedWriteKeepsWhatWasThere) {
  // A folder in the file's place cannot be replaced: the write fails at its
  // last step, after the temporary file was written.
  const std::string folder = Path("keys.txt");
  mkdir(folder.c_str(), 0700);
  std::ofstream(folder + "/old") << "old";
  PtpKeyFileSave save = WritePtpKeyFile(folder, "0", ids, keys);
  // The message begins with the path and says the file is unchanged; the listing shows no
  // temporary left beside it.
  EXPECT_EQ(save.error.rfind("Could not write\n'" + folder + "':\n", 0), 0u) << save.error;
  EXPECT_NE(save.error.find("The file has not been changed."), std::string::npos);
  EXPECT_EQ(Names(home.Path()), std::vector<std::string>{"keys.txt"});
  EXPECT_EQ(Contents(folder + "/old"), "old");

  if (geteuid() != 0) {  // the superuser writes anywhere
    const std::string locked = Path("locked");
    mkdir(locked.c_str(), 0700);
    std::ofstream(locked + "/keys.txt") << "old";
    // A read-only folder keeps the write from creating anything in it, even though the file itself
    // stays writable.
    chmod(locked.c_str(), 0500);
    save = WritePtpKeyFile(locked + "/keys.txt", "0", ids, keys);
    EXPECT_FALSE(save.error.empty());
    EXPECT_EQ(Contents(locked + "/keys.txt"), "old");
    EXPECT_EQ(Names(locked), std::vector<std::string>{"keys.txt"});
    // Restores the folder's write permission after the checks.
    chmod(locked.c_str(), 0700);
  }
}
