#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/AppFolders.h"
#include "model/WriteWholeFile.h"
#include "support/TempHome.h"

namespace {

std::string Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

size_t EntryCount(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

mode_t Mode(const std::string& path) {
  struct stat st{};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(WriteWholeFile, CreatesAndReplacesWithTheGivenMode) {
  TempHome home;
  const std::string path = home.Path() + "/file";
  ASSERT_TRUE(WriteWholeFile(path, "first, longer text", 18, 0600));
  EXPECT_EQ(Contents(path), "first, longer text");
  EXPECT_EQ(Mode(path), 0600u);

  ASSERT_TRUE(WriteWholeFile(path, "second", 6, 0600));
  EXPECT_EQ(Contents(path), "second");  // replaced whole, no tail of the old text
  EXPECT_EQ(EntryCount(home.Path()), 1u);  // no temporary left beside it

  mode_t old = umask(022);
  ASSERT_TRUE(WriteWholeFile(path, "third", 5, 0666));
  umask(old);
  EXPECT_EQ(Mode(path), 0644u);
}

TEST(WriteWholeFile, FailureLeavesTheOldFileAndNoTemporary) {
  TempHome home;
  const std::string path = home.Path() + "/file";
  ASSERT_TRUE(WriteWholeFile(path, "kept", 4, 0600));

  // A folder that cannot be written: a plain file stands where it should be.
  errno = 0;
  EXPECT_FALSE(WriteWholeFile(path + "/inside", "x", 1, 0600));
  EXPECT_EQ(errno, ENOTDIR);

  // A write that stops half way: the file size limit cuts it short.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 3;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = WriteWholeFile(path, "too long for the limit", 22, 0600);
  int error = errno;
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);

  EXPECT_EQ(Contents(path), "kept");
  EXPECT_EQ(EntryCount(home.Path()), 1u);
}

// What a save cut short by a crash leaves goes at the next start; what is
// not exactly such a leftover of ours stays.
TEST(WriteWholeFile, LeftoverTemporaryFilesOfOurNamesAreRemoved) {
  TempHome home;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), self = std::to_string(getpid());
  const std::string folder = home.Path() + "/";
  struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"a.krtc.tmp." + gone + ".0", true},
      {"b.krtc.tmp." + gone + ".17", true},
      {"a.krtc.tmp." + self + ".3", true},  // this process saves nothing at its start
      {"a.krtc.tmp.1.0", false},            // a running process's save may be under way
      {"a.krtc", false},
      {"c.krtc.tmp." + gone + ".0", false},  // not a name we were asked about
      {"a.krtc.tmp." + gone, false},
      {"a.krtc.tmp." + gone + ".x", false},
      {"a.krtc.tmp.." + gone, false},
      {"xa.krtc.tmp." + gone + ".0", false},
  };
  for (const auto& c : cases) std::ofstream(folder + c.name) << "x";
  const std::string link = "a.krtc.tmp." + gone + ".1", directory = "a.krtc.tmp." + gone + ".2";
  ASSERT_EQ(symlink((folder + "a.krtc").c_str(), (folder + link).c_str()), 0);
  ASSERT_EQ(mkdir((folder + directory).c_str(), 0700), 0);

  RemoveLeftoverTemporaryFiles(folder, {"a.krtc", "b.krtc"});
  for (const auto& c : cases) EXPECT_EQ(access((folder + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  struct stat st{};
  EXPECT_EQ(lstat((folder + link).c_str(), &st), 0) << "a link is no file of ours";
  EXPECT_EQ(lstat((folder + directory).c_str(), &st), 0);
  RemoveLeftoverTemporaryFiles(home.Path() + "/missing/", {"a.krtc"});  // nothing to do, no harm
}

}  // namespace
