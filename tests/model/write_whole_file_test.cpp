#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

using Writer = bool (*)(const std::string&, const void*, size_t, mode_t);

// The unnamed-file way and the named way of filesystems without it keep the
// same promises.
const struct {
  const char* name;
  Writer write;
} kWriters[] = {{"unnamed temporary", WriteWholeFile}, {"named temporary", WriteWholeFileThroughNamedTemporary}};

TEST(WriteWholeFile, CreatesAndReplacesWithTheGivenMode) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const std::string path = home.Path() + "/file";
    ASSERT_TRUE(write(path, "first, longer text", 18, 0600));
    EXPECT_EQ(Contents(path), "first, longer text");
    EXPECT_EQ(Mode(path), 0600u);

    ASSERT_TRUE(write(path, "second", 6, 0600));
    EXPECT_EQ(Contents(path), "second");     // replaced whole, no tail of the old text
    EXPECT_EQ(EntryCount(home.Path()), 1u);  // no temporary left beside it

    mode_t old = umask(022);
    ASSERT_TRUE(write(path, "third", 5, 0666));
    umask(old);
    EXPECT_EQ(Mode(path), 0644u);
  }
}

TEST(WriteWholeFile, FailureLeavesTheOldFileAndNoTemporary) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const std::string path = home.Path() + "/file";
    ASSERT_TRUE(write(path, "kept", 4, 0600));

    // A folder that cannot be written: a plain file stands where it should be.
    errno = 0;
    EXPECT_FALSE(write(path + "/inside", "x", 1, 0600));
    EXPECT_EQ(errno, ENOTDIR);

    // A write that stops half way: the file size limit cuts it short.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 3;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = write(path, "too long for the limit", 22, 0600);
    int error = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);

    EXPECT_EQ(Contents(path), "kept");
    EXPECT_EQ(EntryCount(home.Path()), 1u);

    // A folder where the file should be: the temporary copy goes too.
    const std::string folder = home.Path() + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(write(folder, "x", 1, 0600));
    EXPECT_EQ(EntryCount(home.Path()), 2u);
  }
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
  struct stat st {};
  EXPECT_EQ(lstat((folder + link).c_str(), &st), 0) << "a link is no file of ours";
  EXPECT_EQ(lstat((folder + directory).c_str(), &st), 0);
  RemoveLeftoverTemporaryFiles(home.Path() + "/missing/", {"a.krtc"});  // nothing to do, no harm
}

// Whether `pid` holds a file of `folder` open that has no name yet.
bool HoldsUnnamedFileIn(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    char target[4096];
    const ssize_t length = readlink(entry.path().c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    const std::string link(target, size_t(length));
    if (link.rfind(folder + "/", 0) == 0 && link.size() > 10 && link.compare(link.size() - 10, 10, " (deleted)") == 0)
      return true;
  }
  return false;
}

// A save killed while its file is written leaves nothing beside the old
// file. The writer is stopped first, and killed only when it is seen
// between the creation of its file and the naming of it.
TEST(WriteWholeFile, AKillWhileWritingLeavesNoFileBehind) {
  TempHome home;
  const std::string path = home.Path() + "/users.krtu";
  ASSERT_TRUE(WriteWholeFile(path, "old", 3, 0600));
  const std::vector<char> large(16 << 20, 'n');
  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteWholeFile(path, large.data(), large.size(), 0600);
    }
    bool killedWhileUnnamed = false;
    for (int attempt = 0; attempt < 20000 && !killedWhileUnnamed; ++attempt) {
      if (!HoldsUnnamedFileIn(child, home.Path())) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      kill(child, SIGSTOP);
      int status = 0;
      waitpid(child, &status, WUNTRACED);
      if (HoldsUnnamedFileIn(child, home.Path())) {
        kill(child, SIGKILL);
        killedWhileUnnamed = true;
      } else {
        kill(child, SIGCONT);
      }
    }
    if (!killedWhileUnnamed) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(killedWhileUnnamed);
    EXPECT_EQ(EntryCount(home.Path()), 1u) << "round " << round;
    const std::string contents = Contents(path);
    EXPECT_TRUE(contents == "old" || contents.size() == large.size()) << "round " << round;
  }
}

// What a kill before the rename leaves (a whole copy under the temporary
// name, or on filesystems without unnamed files a part of one) goes with the
// next save of that file, which spares a save of this process that may be
// under way and the leftovers of other files.
TEST(WriteWholeFile, TheNextSaveRemovesWhatAKillBeforeTheRenameLeft) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string folder = home.Path() + "/", path = folder + "users.krtu";
    const std::string gone = "users.krtu.tmp." + std::to_string(child) + ".0";
    const std::string own = "users.krtu.tmp." + std::to_string(getpid()) + ".99";
    const std::string other = "keys.txt.tmp." + std::to_string(child) + ".0";
    for (const std::string& name : {gone, own, other}) std::ofstream(folder + name) << "x";
    ASSERT_TRUE(write(path, "old", 3, 0600));
    ASSERT_TRUE(write(path, "new", 3, 0600));
    EXPECT_NE(access((folder + gone).c_str(), F_OK), 0);
    EXPECT_EQ(access((folder + own).c_str(), F_OK), 0);
    EXPECT_EQ(access((folder + other).c_str(), F_OK), 0);
    EXPECT_EQ(Contents(path), "new");
  }
}

}  // namespace
