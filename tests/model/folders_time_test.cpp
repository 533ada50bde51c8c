/*
 * Exercises folder lookup, file reading and the time helpers against a temporary home directory
 * and a manual clock. GetAppFolder maps a numeric kind to a path that ends in a slash and creates
 * the folders as it goes. Data kinds land under the data home and document kinds under the user's
 * documents folder. The file readers are checked on empty, missing, directory, FIFO, device and
 * linked paths. The clock tests switch to manual time and back to the system clock at their end,
 * so later tests see real time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "model/AppFolders.h"
#include "model/TimeOfDay.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

namespace {

// True only when stat succeeds and the path is a directory. Because stat follows links, a link to
// a directory also passes.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(AppFolders, KindsUnderTemporaryHome) {
  TempHome home;
  const std::string data = home.Path() + "/.local/share/";
  const std::string docs = home.Path() + "/Documents/";
  struct {
    int kind;
    std::string path;
  } cases[] = {
      {0, data}, {1, data + "Tallwick/"}, {2, data + "Tallwick/krtd/"}, {3, data + "Tallwick/krtrc/"},
      {4, data + "Tallwick/"}, {5, docs}, {7, docs + "Tallwick/krtrc/"},
      {8, docs + "Tallwick/krtrc/Savefiles/"}, {9, docs + "Tallwick/krtrc/Statistics/"},
      {-1, data}, {42, docs},
  };
  // Each kind must map to its expected path and also leave that path existing as a directory.
  // Kinds outside the table, such as -1 and 42, fall back to the data root and the documents root.
  for (const auto& c : cases) {
    EXPECT_EQ(GetAppFolder(c.kind), c.path) << c.kind;
    EXPECT_TRUE(IsDirectory(c.path)) << c.path;
  }
  struct stat st;
  ASSERT_EQ(stat((data + "Tallwick/krtrc").c_str(), &st), 0);
  // Only the permission bits are compared: the krtrc folder must be open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(GetAppFolder(8), docs + "Tallwick/krtrc/Savefiles/");  // second call: same, nothing new
}

TEST(AppFolders, XdgOverridesAndFallback) {
  TempHome home;
  // An absolute XDG_DATA_HOME replaces the default data root. The relative value set next is
  // ignored, and the default under HOME comes back.
  setenv("XDG_DATA_HOME", (home.Path() + "/data").c_str(), 1);
  EXPECT_EQ(GetAppFolder(3), home.Path() + "/data/Tallwick/krtrc/");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(GetAppFolder(0), home.Path() + "/.local/share/");
  std::string config = home.Path() + "/cfg";
  CreateDirectoryIfMissing(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The documents folder is read from user-dirs.dirs under XDG_CONFIG_HOME. The comment line is
  // skipped and $HOME in the quoted value is expanded.
  std::ofstream(config + "/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  EXPECT_EQ(GetAppFolder(9), home.Path() + "/Docs/Tallwick/krtrc/Statistics/");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  // With neither HOME nor XDG_DATA_HOME set, the data root falls back to the current directory.
  EXPECT_EQ(GetAppFolder(0), "./");
}

TEST(ReadWholeFile, EmptyMissingAndWhole) {
  TempHome home;
  std::vector<uint8_t> bytes{1, 2, 3};
  std::string empty = home.Path() + "/empty", full = home.Path() + "/full";
  std::ofstream(empty).close();
  // The embedded zero byte checks that the file is read whole as binary and not cut at the NUL.
  std::ofstream(full, std::ios::binary) << std::string("ab\0c", 4);
  // An empty file counts as a failed read, and the output vector is cleared instead of keeping its
  // old three bytes.
  EXPECT_FALSE(ReadWholeFile(empty, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadWholeFile(home.Path() + "/missing", bytes));
  EXPECT_FALSE(ReadWholeFile("", bytes));
  EXPECT_FALSE(ReadWholeFile(home.Path(), bytes));  // a folder is no file
  ASSERT_TRUE(ReadWholeFile(full, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
}

// Nothing but a regular file is read, and the open never waits: a FIFO with
// no writer would otherwise hold the start for ever. The controller's own
// files are not read through a link, and only as far as they are used.
TEST(ReadWholeFile, OnlyRegularFilesAndOwnFilesNotThroughALink) {
  TempHome home;
  const std::string file = home.Path() + "/file", link = home.Path() + "/link", fifo = home.Path() + "/fifo";
  std::ofstream(file, std::ios::binary) << "0123456789";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ReadWholeFile(fifo, bytes));
  // ReadOwnFile takes a byte limit, and like the other readers it refuses a FIFO.
  EXPECT_FALSE(ReadOwnFile(fifo, 100, bytes));
  EXPECT_FALSE(ReadWholeFile("/dev/null", bytes));
  EXPECT_TRUE(ReadWholeFile(link, bytes));  // a file the user picked may be a link
  EXPECT_EQ(bytes.size(), 10u);
  // Unlike ReadWholeFile, the own-file reader refuses a link, and the refused read leaves the
  // vector empty.
  EXPECT_FALSE(ReadOwnFile(link, 100, bytes));
  EXPECT_TRUE(bytes.empty());
  // A limit of 4 cuts the ten-byte file to its first four bytes, while a limit above the size
  // returns all ten.
  ASSERT_TRUE(ReadOwnFile(file, 4, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
  ASSERT_TRUE(ReadOwnFile(file, 100, bytes));
  EXPECT_EQ(bytes.size(), 10u);
  ASSERT_TRUE(ReadFileStart(link, 4, bytes));  // a desktop's file may be a link
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
  EXPECT_FALSE(ReadFileStart(fifo, 4, bytes));
}

TEST(TimeOfDay, NextQuarterStart) {
  struct {
    int64_t at, next;
  } cases[] = {
      {1582977600, 1585699200},  // 2020-02-29 12:00:00 -> 2020-04-01
      {1601510400, 1609459200},  // 2020-10-01 00:00:00 -> 2021-01-01
      {1609459199, 1609459200},  // 2020-12-31 23:59:59 -> 2021-01-01
      {1593561600, 1601510400},  // 2020-07-01 00:00:00 -> 2020-10-01
      {4102444800, 4110220800},  // 2100-01-01 -> 2100-04-01: past 2038
  };
  // Each instant maps to the first second of the next calendar quarter, always strictly later. So
  // an instant exactly at a quarter's start moves on to the following quarter, and the last second
  // of a year moves one second ahead.
  for (const auto& c : cases) EXPECT_EQ(GetNextQuarterStart(c.at), c.next) << c.at;
}

// Before 1970 the seconds round down and the microseconds stay positive.
TEST(TimeOfDay, MicrosecondsBothWays) {
  struct {
    int64_t micros, seconds;
    int32_t microseconds;
  } cases[] = {{1700000000123456, 1700000000, 123456}, {0, 0, 0}, {-1, -1, 999999}, {-1000000, -1, 0}};
  for (const auto& c : cases) {
    KRTTimeOfDay time = FromMicroseconds(c.micros);
    EXPECT_EQ(time.seconds, c.seconds) << c.micros;
    EXPECT_EQ(time.microseconds, c.microseconds) << c.micros;
    // Converting back must give the original count, so the split into seconds and microseconds is
    // exact in both directions.
    EXPECT_EQ(ToMicroseconds(time), c.micros);
  }
  // Seconds from outside may be anything: the wide form does not overflow.
  EXPECT_EQ(ToWideMicroseconds({INT64_MAX, 1}), KRTWideMicros(INT64_MAX) * 1000000 + 1);
  KRTClockTestAccess::UseManual(1700000000123456);
  // The manual clock is set in microseconds, but reads drop the sub-millisecond part:
  // 1700000000123456 reads back as 1700000000123000.
  EXPECT_EQ(GetCurrentTimeOfDayMicros(), 1700000000123000);  // millisecond resolution
  KRTClockTestAccess::UseSystem();
}

TEST(TimeOfDay, ManualClockAndElapsed) {
  KRTClockTestAccess::UseManual(1700000000123456);
  KRTTimeOfDay now;
  GetCurrentTimeOfDay(&now);
  EXPECT_EQ(now.seconds, 1700000000);
  EXPECT_EQ(now.microseconds, 123000);  // millisecond resolution
  KRTTimeOfDay stamp = now;
  // Advance moves the manual clock forward by 2.5 s, which is exactly the elapsed time reported
  // next.
  KRTClockTestAccess::Advance(2500000);
  EXPECT_EQ(GetElapsedMicroseconds(&stamp), 2500000);
  EXPECT_EQ(GetElapsedMicroseconds(&stamp), 0);  // the stamp moved to now
  // A null stamp gives zero.
  EXPECT_EQ(GetElapsedMicroseconds(nullptr), 0);
  KRTClockTestAccess::UseSystem();
  GetCurrentTimeOfDay(&now);
  // Back on the system clock, the same millisecond truncation holds, so the microseconds are a
  // multiple of 1000.
  EXPECT_EQ(now.microseconds % 1000, 0);
  EXPECT_GT(now.seconds, 1700000000);
}

}  // namespace
